// The faults flow layouts of other toolkits are known for, each tried on FlowLayout: size
// negotiation against the real layout, exact fit and rounding (also at fractional scale
// factors, QT_SCALE_FACTOR), visibility and mutation, reversed styles and right to left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "qtflow/flowlayout.h"
#include "qtflow/flowwidget.h"
#include "tests/qtflow/qt_print.h"

namespace flow {
namespace {

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

const std::vector<QSize> kMixed = {{40, 20}, {75, 25}, {30, 40}, {60, 18}, {80, 30},
                                   {45, 22}, {50, 35}, {35, 15}, {70, 28}, {55, 24}};

// A window whose FlowLayout holds fixed-size widgets.
struct Fixed {
  explicit Fixed(const std::vector<QSize>& sizes, int gap = 6) {
    layout = new FlowLayout(&window);
    layout->setContentsMargins(3, 5, 7, 9);
    layout->setControlGap(gap);
    layout->setRowGap(gap / 2 + 1);
    for (const QSize& s : sizes) {
      auto* w = new QWidget;
      w->setFixedSize(s);
      layout->addWidget(w);
      widgets.push_back(w);
    }
  }
  // The bottom edge of the lowest visible widget plus the bottom margin.
  int Bottom() const {
    int bottom = 0;
    for (QWidget* w : widgets)
      if (!w->isHidden()) bottom = std::max(bottom, w->geometry().bottom() + 1);
    return bottom + layout->contentsMargins().bottom();
  }
  std::vector<QRect> Places() const {
    std::vector<QRect> out;
    for (QWidget* w : widgets)
      if (!w->isHidden()) out.push_back(w->geometry());
    return out;
  }
  QWidget window;
  FlowLayout* layout;
  std::vector<QWidget*> widgets;
};

TEST(FlowPeers, HeightForWidthIsTheRealBottomEdgeOverAWidthSweep) {
  for (const auto justify : {FlowLayout::JustifyStart, FlowLayout::JustifySpaceBetween})
    for (const auto align : {FlowLayout::RowStart, FlowLayout::RowCenter}) {
      Fixed f(kMixed);
      f.layout->setJustify(justify);
      f.layout->setRowAlignment(align);
      for (int width = 60; width <= 600; width += 7) {
        const int h = f.layout->heightForWidth(width);
        f.layout->setGeometry(QRect(0, 0, width, h));
        EXPECT_EQ(h, f.Bottom()) << "width " << width;
      }
    }
}

TEST(FlowPeers, MinimumSizeCoversTheWidestItem) {
  Fixed f(kMixed);
  const QMargins m = f.layout->contentsMargins();
  EXPECT_EQ(f.layout->minimumSize().width(), 80 + m.left() + m.right());
  // At its minimum width every item stands inside it.
  const int width = f.layout->minimumSize().width();
  f.layout->setGeometry(QRect(0, 0, width, f.layout->heightForWidth(width)));
  for (const QRect& r : f.Places()) EXPECT_LE(r.right() + 1 + m.right(), width);
}

TEST(FlowPeers, ABoxLayoutAndAScrollAreaShrinkWhenTheFlowCan) {
  // A window with the flow in a box layout shrinks back after growing.
  QWidget window;
  auto* box = new QVBoxLayout(&window);
  auto* flow = new FlowWidget;
  box->addWidget(flow);
  for (const QSize& s : kMixed) (new QWidget(flow))->setFixedSize(s);
  window.resize(700, 200);
  window.show();
  Settle();
  window.resize(200, 400);
  Settle();
  EXPECT_EQ(window.width(), 200) << "the flow's minimum lets the window shrink";
  EXPECT_LE(flow->width(), 200);
  // In a scroll area that resizes its content, narrowing wraps rather than scrolls sideways,
  // and the vertical range is the height the flow needs.
  QScrollArea area;
  area.setWidgetResizable(true);
  auto* content = new FlowWidget;
  for (int i = 0; i < 40; ++i) (new QWidget(content))->setFixedSize(60, 30);
  area.setWidget(content);
  area.resize(500, 200);
  area.show();
  Settle();
  area.resize(250, 200);
  Settle();
  EXPECT_EQ(area.horizontalScrollBar()->maximum(), 0);
  EXPECT_LE(content->width(), area.viewport()->width());
  EXPECT_EQ(content->height(), content->flowLayout()->heightForWidth(content->width()));
}

TEST(FlowPeers, TheFirstShowAfterBeingHiddenIsLaidOut) {
  FlowWidget box;
  box.flowLayout()->setContentsMargins(0, 0, 0, 0);
  box.setControlGap(0);
  box.resize(200, 100);
  box.show();
  Settle();
  box.hide();
  std::vector<QWidget*> added;
  for (int i = 0; i < 5; ++i) {
    auto* w = new QWidget(&box);
    w->setFixedSize(75, 20);
    added.push_back(w);
  }
  box.resize(160, 100);
  box.show();
  Settle();
  EXPECT_EQ(added[1]->geometry(), QRect(75, 0, 75, 20));
  EXPECT_EQ(added[2]->pos(), QPoint(0, 20 + box.flowLayout()->effectiveRowGap()));
}

TEST(FlowPeers, ARowThatFillsTheWidthExactlyAndOnePixelEitherWay) {
  for (const int gap : {0, 6}) {
    Fixed f(std::vector<QSize>(4, QSize(75, 20)), gap);
    f.layout->setContentsMargins(0, 0, 0, 0);
    const int exact = 4 * 75 + 3 * gap;
    const auto rows = [&](int width) {
      f.layout->setGeometry(QRect(0, 0, width, 200));
      return f.widgets[3]->y() == 0 ? 1 : 2;
    };
    EXPECT_EQ(rows(exact), 1) << gap;
    EXPECT_EQ(rows(exact - 1), 2) << gap;
    EXPECT_EQ(rows(exact + 1), 1) << gap;
    EXPECT_EQ(f.layout->sizeHint().width(), exact) << "no extra pixel";
    EXPECT_EQ(f.layout->heightForWidth(exact), 20);
    EXPECT_EQ(f.layout->heightForWidth(exact - 1), 40 + gap / 2 + 1);
  }
  // Empty and single-item flows.
  Fixed none({});
  EXPECT_EQ(none.layout->heightForWidth(100), 5 + 9);
  Fixed one({{50, 20}});
  EXPECT_EQ(one.layout->heightForWidth(10), 5 + 20 + 9);
}

// Run with QT_SCALE_FACTOR 1.25, 1.5 and 1.75 too (see CMakeLists.txt): sizes are in device
// independent pixels, so every rule holds as at 1.
TEST(FlowPeers, FractionalScaleFactorsKeepTheRules) {
  FlowWidget box;
  box.flowLayout()->setContentsMargins(2, 2, 2, 2);
  box.setControlGap(5);
  box.setRowGap(3);
  std::vector<QWidget*> ws;
  for (const QSize& s : kMixed) {
    auto* w = new QLabel("x", &box);
    w->setFixedSize(s);
    ws.push_back(w);
  }
  for (const int width : {93, 150, 211, 304}) {
    box.resize(width, box.flowLayout()->heightForWidth(width));
    box.show();
    Settle();
    int bottom = 0;
    for (size_t i = 0; i < ws.size(); ++i) {
      bottom = std::max(bottom, ws[i]->geometry().bottom() + 1);
      EXPECT_LE(ws[i]->geometry().right() + 1, width - 2) << "inside, at width " << width;
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(ws[i]->geometry().intersects(ws[j]->geometry())) << i << " and " << j;
    }
    EXPECT_EQ(bottom + 2, box.height()) << "width " << width;
  }
  // The factor asked for is the one in force.
  const double factor = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                            ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                            : 1.0;
  EXPECT_DOUBLE_EQ(box.devicePixelRatioF(), factor);
  EXPECT_EQ(box.grab().toImage().width(), static_cast<int>(std::lround(box.width() * factor)));
}

TEST(FlowPeers, HidingAndShowingTheFirstMiddleAndLastKeepsNoGap) {
  for (const size_t hidden : {size_t{0}, size_t{4}, size_t{9}}) {
    Fixed f(kMixed);
    f.window.resize(260, 200);
    f.window.show();
    Settle();
    const std::vector<QRect> before = f.Places();
    // The same flow without that item, for comparison.
    std::vector<QSize> without = kMixed;
    without.erase(without.begin() + static_cast<ptrdiff_t>(hidden));
    Fixed g(without);
    g.window.resize(260, 200);
    g.window.show();
    Settle();
    f.widgets[hidden]->hide();
    Settle();
    EXPECT_EQ(f.Places(), g.Places()) << "hidden " << hidden;
    f.widgets[hidden]->show();
    Settle();
    EXPECT_EQ(f.Places(), before) << "shown again " << hidden;
  }
}

TEST(FlowPeers, ClearingAndReAddingGivesTheSameFlow) {
  Fixed f(kMixed);
  f.window.resize(260, 200);
  f.window.show();
  Settle();
  const std::vector<QRect> first = f.Places();
  const QSize hint = f.layout->sizeHint();
  while (QLayoutItem* item = f.layout->takeAt(0)) delete item;
  Settle();
  EXPECT_EQ(f.layout->count(), 0);
  EXPECT_EQ(f.layout->heightForWidth(260), 5 + 9);
  for (QWidget* w : f.widgets) f.layout->addWidget(w);
  Settle();
  EXPECT_EQ(f.Places(), first);
  EXPECT_EQ(f.layout->sizeHint(), hint);
}

TEST(FlowPeers, ReversedStylesReverseEachRowNotTheSequence) {
  Fixed f(std::vector<QSize>(5, QSize(40, 20)), 10);
  f.layout->setContentsMargins(0, 0, 0, 0);
  f.layout->setFlowStyle(FlowLayout::RightLeftTopBottom);
  f.layout->setGeometry(QRect(0, 0, 141, 100));
  // Row one: 0, 1, 2 from the right; row two: 3 at the right again, then 4.
  std::vector<QPoint> at;
  for (QWidget* w : f.widgets) at.push_back(w->pos());
  EXPECT_EQ(at, (std::vector<QPoint>{{101, 0}, {51, 0}, {1, 0}, {101, 26}, {51, 26}}));
  f.layout->setFlowStyle(FlowLayout::BottomTopLeftRight);
  f.layout->setGeometry(QRect(0, 0, 100, 81));
  at.clear();
  for (QWidget* w : f.widgets) at.push_back(w->pos());
  EXPECT_EQ(at, (std::vector<QPoint>{{0, 61}, {0, 31}, {0, 1}, {46, 61}, {46, 31}}));
}

TEST(FlowPeers, RightToLeftMirrorsTheGapsToo) {
  FlowWidget box;
  box.setLayoutDirection(Qt::RightToLeft);
  box.flowLayout()->setContentsMargins(4, 0, 9, 0);
  box.setControlGap(10);
  std::vector<QWidget*> ws;
  for (const int w : {40, 30, 50}) {
    auto* c = new QWidget(&box);
    c->setFixedSize(w, 20);
    ws.push_back(c);
  }
  box.resize(300, 40);
  box.show();
  Settle();
  // From the right: the right margin (margins stay where they are set, as in Qt's box
  // layouts), then the gaps.
  EXPECT_EQ(ws[0]->geometry().right() + 1, 300 - 9);
  EXPECT_EQ(ws[0]->x() - (ws[1]->geometry().right() + 1), 10);
  EXPECT_EQ(ws[1]->x() - (ws[2]->geometry().right() + 1), 10);
}

}  // namespace
}  // namespace flow
