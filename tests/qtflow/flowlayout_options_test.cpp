// The layout's options beyond placing in rows: an item's own alignment and the layout's,
// stretch across rows and of the rows, the last row, uniform cells, the minimum a row, and a
// maximum of rows with an overflow widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QToolButton>
#include <QWidget>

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

// A FlowLayout over widgets of the sizes given (their hints), each free to grow to 200 x 200.
struct Boxes {
  explicit Boxes(const std::vector<QSize>& sizes) {
    layout = new FlowLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (const QSize& s : sizes) {
      auto* w = new QLabel;
      w->setMinimumSize(s);
      w->setMaximumSize(200, 200);
      w->resize(s);
      layout->addWidget(w);
      widgets.push_back(w);
    }
  }
  void Place(int width, int height = 300) { layout->setGeometry(QRect(0, 0, width, height)); }
  QRect At(size_t i) const { return widgets[i]->geometry(); }
  QWidget window;
  FlowLayout* layout;
  std::vector<QWidget*> widgets;
};

TEST(FlowLayoutOptions, AnItemsAlignmentPlacesItAcrossItsRow) {
  Boxes b({{40, 40}, {40, 20}, {40, 20}, {40, 20}});
  b.layout->setAlignment(b.widgets[1], Qt::AlignBottom);
  b.layout->setAlignment(b.widgets[2], Qt::AlignVCenter);
  b.Place(300);
  EXPECT_EQ(b.At(1).y(), 20) << "at the bottom of its row";
  EXPECT_EQ(b.At(2).y(), 10);
  EXPECT_EQ(b.At(3).y(), 0) << "the row's alignment for the rest";
  // In a style whose rows run upward, the bottom is still the bottom.
  b.layout->setFlowStyle(FlowLayout::LeftRightBottomTop);
  b.Place(300, 100);
  EXPECT_EQ(b.At(1).bottom(), b.At(0).bottom());
  EXPECT_EQ(b.At(3).bottom(), b.At(0).bottom()) << "rows upward start at their bottom";
  // Columns: left and right on screen, also right to left.
  b.layout->setFlowStyle(FlowLayout::TopBottomLeftRight);
  b.layout->setAlignment(b.widgets[1], Qt::AlignRight);
  b.Place(300, 300);
  EXPECT_EQ(b.At(1).right(), b.At(0).right());
  b.window.setLayoutDirection(Qt::RightToLeft);
  b.Place(300, 300);
  EXPECT_EQ(b.At(1).right(), b.At(0).right());
}

TEST(FlowLayoutOptions, TheLayoutsAlignmentCentresTheRows) {
  Boxes b({{60, 20}, {60, 20}, {60, 20}});
  b.layout->setAlignment(Qt::AlignHCenter);
  b.layout->invalidate();
  b.Place(150);
  // Rows of two (130 wide, 10 free each side) and one.
  EXPECT_EQ(b.At(0).x(), 10);
  EXPECT_EQ(b.At(2).x(), 45);
  b.layout->setAlignment(Qt::AlignRight);
  b.layout->invalidate();
  b.Place(150);
  EXPECT_EQ(b.At(2).right() + 1, 150);
  // A justify rule set wins.
  b.layout->setJustify(FlowLayout::JustifySpaceBetween);
  b.Place(151);
  EXPECT_EQ(b.At(0).x(), 0);
}

TEST(FlowLayoutOptions, StretchAcrossTheRowAndOfTheRows) {
  Boxes b({{40, 40}, {40, 20}, {40, 10}});
  b.widgets[2]->setMaximumHeight(25);
  b.layout->setRowAlignment(FlowLayout::RowStretch);
  EXPECT_EQ(b.layout->rowAlignment(), FlowLayout::RowStretch);
  b.Place(300);
  EXPECT_EQ(b.At(1).height(), 40);
  EXPECT_EQ(b.At(2).height(), 25) << "bounded by its maximum";
  // Rows share the free height: one row of 40 in 100.
  b.layout->setRowDistribution(FlowLayout::RowsStretch);
  EXPECT_EQ(b.layout->rowDistribution(), FlowLayout::RowsStretch);
  b.Place(300, 100);
  EXPECT_EQ(b.At(0).height(), 100);
  EXPECT_EQ(b.At(1).height(), 100);
  EXPECT_EQ(b.At(2).height(), 25);
  EXPECT_EQ(b.layout->heightForWidth(300), 40) << "measuring is unchanged";
}

TEST(FlowLayoutOptions, TheLastRowKeepsTheGrid) {
  Boxes b(std::vector<QSize>(5, QSize(50, 20)));
  b.layout->setJustify(FlowLayout::JustifySpaceBetween);
  b.layout->setLastRow(FlowLayout::LastRowAligned);
  b.Place(180);
  EXPECT_EQ(b.At(3).x(), b.At(0).x());
  EXPECT_EQ(b.At(4).x(), b.At(1).x());
  EXPECT_TRUE(b.layout->setProperty("lastRow", QStringLiteral("LastRowJustified")));
  b.Place(181);
  EXPECT_EQ(b.At(4).right() + 1, 181);
}

TEST(FlowLayoutOptions, UniformCellsAndASetCellSize) {
  Boxes b({{30, 20}, {70, 25}, {40, 30}});
  b.layout->setUniformCells(true);
  b.Place(400);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(b.At(i).size(), QSize(70, 30)) << i;
  EXPECT_EQ(b.layout->sizeHint().width(), 3 * 70 + 2 * 10);
  b.layout->setUniformCells(false);
  b.layout->setCellSize(QSize(60, 0));  // the width set, the heights their own
  b.Place(400);
  EXPECT_EQ(b.At(0).size(), QSize(60, 20));
  EXPECT_EQ(b.At(1).size(), QSize(70, 25)) << "not below its minimum";
  EXPECT_EQ(b.At(2).x(), 60 + 10 + 70 + 10);
}

TEST(FlowLayoutOptions, AMinimumOfItemsARow) {
  Boxes b(std::vector<QSize>(4, QSize(60, 20)));
  b.layout->setMinPerRow(2);
  b.Place(100);
  EXPECT_EQ(b.At(1).y(), 0) << "two a row although one fits";
  EXPECT_EQ(b.At(2).y(), 30);
  EXPECT_EQ(b.layout->heightForWidth(100), 50);
}

TEST(FlowLayoutOptions, AMaximumOfRowsHidesTheRestBehindAnOverflowWidget) {
  FlowWidget box;
  box.flowLayout()->setContentsMargins(0, 0, 0, 0);
  box.setControlGap(10);
  box.setRowGap(10);
  std::vector<QWidget*> ws;
  for (int i = 0; i < 10; ++i) {
    auto* w = new QLabel(QString::number(i), &box);
    w->setFixedSize(40, 20);
    ws.push_back(w);
  }
  QSignalSpy changed(&box, &FlowWidget::overflowChanged);
  box.setMaxRows(2);
  auto* more = qobject_cast<QToolButton*>(box.flowLayout()->overflowWidget());
  ASSERT_NE(more, nullptr) << "a default +N button";
  more->setFixedSize(30, 20);
  box.resize(150, 200);  // three a row
  box.show();
  Settle();
  // Row two keeps room for the button (30 and a gap): two there; 5 hidden.
  EXPECT_EQ(box.overflowCount(), 5);
  EXPECT_EQ(box.flowLayout()->count(), 10) << "the button is not an item";
  EXPECT_TRUE(ws[4]->isVisible());
  EXPECT_FALSE(ws[5]->isVisible());
  EXPECT_FALSE(ws[9]->isVisible());
  EXPECT_TRUE(more->isVisible());
  EXPECT_EQ(more->text(), QStringLiteral("+5"));
  EXPECT_EQ(more->geometry(), QRect(ws[4]->geometry().right() + 11, 30, 30, 20));
  ASSERT_GE(changed.count(), 1);
  EXPECT_EQ(changed.last()[0].toInt(), 5);
  EXPECT_EQ(box.flowLayout()->heightForWidth(150), 50);
  // Wider, everything fits: all shown again, the button hidden.
  box.resize(600, 200);
  Settle();
  EXPECT_EQ(box.overflowCount(), 0);
  for (QWidget* w : ws) EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(more->isVisible());
  EXPECT_EQ(changed.last()[0].toInt(), 0);
  // Narrower again and then no limit.
  box.resize(150, 200);
  Settle();
  EXPECT_EQ(box.overflowCount(), 5);
  box.setMaxRows(0);
  Settle();
  EXPECT_EQ(box.overflowCount(), 0);
  for (QWidget* w : ws) EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(ws[9]->y(), 90);
}

TEST(FlowLayoutOptions, SpacersTakeNoGapAsInBoxLayouts) {
  // A widget, a 10 px spacer and a widget with spacing 6: as a QHBoxLayout, 50 + 10 + 6 + 50.
  QWidget flowWindow, boxWindow;
  auto* flowLayout = new FlowLayout(&flowWindow);
  auto* box = new QHBoxLayout(&boxWindow);
  std::vector<QWidget*> placed;
  for (QLayout* l : {static_cast<QLayout*>(flowLayout), static_cast<QLayout*>(box)}) {
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    auto* a = new QWidget;
    auto* b = new QWidget;
    a->setFixedSize(50, 20);
    b->setFixedSize(50, 20);
    l->addWidget(a);
    l->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Fixed));
    l->addWidget(b);
    placed.push_back(b);
  }
  EXPECT_EQ(flowLayout->sizeHint().width(), box->sizeHint().width());
  EXPECT_EQ(flowLayout->sizeHint().width(), 116);
  flowLayout->setGeometry(QRect(0, 0, 116, 20));
  box->setGeometry(QRect(0, 0, 116, 20));
  EXPECT_EQ(placed[0]->x(), placed[1]->x());
  // At a row's start a spacer still takes its own room only.
  EXPECT_EQ(flowLayout->heightForWidth(116), 20);
  EXPECT_EQ(flowLayout->heightForWidth(115), 46);
}

TEST(FlowLayoutOptions, BadValuesAreRefused) {
  FlowLayout l;
  l.setMaxRows(-1);
  l.setMinPerRow(-2);
  l.setLastRow(static_cast<FlowLayout::LastRow>(7));
  l.setRowAlignment(static_cast<FlowLayout::RowAlignment>(9));
  EXPECT_EQ(l.maxRows(), 0);
  EXPECT_EQ(l.minPerRow(), 0);
  EXPECT_EQ(l.lastRow(), FlowLayout::LastRowJustified);
  EXPECT_EQ(l.rowAlignment(), FlowLayout::RowStart);
}

}  // namespace
}  // namespace flow
