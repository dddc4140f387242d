// FlowLayout against the flow pass it is built on: the same places for the same sizes over
// every style and setting, measuring, mirroring, hidden and bounded items, nesting, and a
// same-size re-layout that moves nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "flow/pass.h"
#include "qtflow/flowlayout.h"
#include "qtflow/flowwidget.h"
#include "tests/qtflow/qt_print.h"

namespace flow {
namespace {

constexpr QSize kRoom(40, 40);

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A layout without margins, with one spacing along and across.
template <class L>
L* Bare(L* layout, int spacing) {
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return layout;
}

// A widget of a fixed size.
QWidget* Fixed(int width, int height) {
  auto* w = new QWidget;
  w->setFixedSize(width, height);
  return w;
}

QRect FromItem(const FlowItem& it, TFlowStyle style = fsLeftRightTopBottom) {
  return {it.left, it.top, it.PlacedWidth(style), it.PlacedHeight(style)};
}

// Counts the move and resize events of the widgets it watches.
class EventCounter : public QObject {
 public:
  int moves = 0, resizes = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Move) ++moves;
    if (e->type() == QEvent::Resize) ++resizes;
    return false;
  }
};

// A shown window holding a FlowLayout of plain widgets at the sizes given, each able to grow
// by up to 40 both ways.
class Flow {
 public:
  explicit Flow(const std::vector<QSize>& sizes) {
    window_ = std::make_unique<QWidget>();
    layout_ = new FlowLayout(window_.get());
    layout_->setSizeConstraint(QLayout::SetNoConstraint);
    for (const QSize& s : sizes) {
      auto* w = new QWidget;
      w->setMinimumSize(s);
      w->setMaximumSize(s + kRoom);
      layout_->addWidget(w);
      widgets_.push_back(w);
    }
    window_->resize(400, 300);
    window_->show();
    Settle();
  }
  QWidget& Window() { return *window_; }
  FlowLayout& Layout() { return *layout_; }
  const std::vector<QWidget*>& Widgets() const { return widgets_; }
  std::vector<QRect> Geometries() const {
    std::vector<QRect> out;
    for (const QWidget* w : widgets_) out.push_back(w->geometry());
    return out;
  }

 private:
  std::unique_ptr<QWidget> window_;
  FlowLayout* layout_ = nullptr;
  std::vector<QWidget*> widgets_;
};

const std::vector<QSize> kSizes = {{40, 20}, {75, 25}, {30, 40}, {60, 18}, {80, 30}, {45, 22},
                                   {50, 35}, {35, 15}, {70, 28}, {55, 24}, {65, 20}, {38, 33}};

// One set of settings, applied alike to the layout and to the pass.
struct SettingsCase {
  std::string name;
  FlowParams params;  // area and style come from the test
  std::vector<std::pair<size_t, TWrapAfter>> wraps;
  std::vector<std::pair<size_t, uint16_t>> grows;
};

void Configure(FlowLayout& l, const FlowParams& p, const SettingsCase& c) {
  l.setFlowStyle(static_cast<FlowLayout::Style>(p.style));
  l.setRowAlignment(static_cast<FlowLayout::RowAlignment>(p.layout));
  l.setJustify(static_cast<FlowLayout::Justify>(p.justify));
  l.setRowDistribution(static_cast<FlowLayout::RowDistribution>(p.distribution));
  l.setControlGap(p.controlGap);
  l.setRowGap(p.rowGap);
  l.setMaxPerRow(p.maxPerRow);
  l.setBalancedRows(p.balanced);
  l.setAutoWrap(p.autoWrap);
  for (const auto& [i, rule] : c.wraps)
    l.setWrapAfter(static_cast<int>(i), static_cast<FlowLayout::WrapRule>(rule));
  for (const auto& [i, grow] : c.grows) l.setStretch(static_cast<int>(i), grow);
}

std::vector<SettingsCase> Cases() {
  std::vector<SettingsCase> out;
  auto add = [&](std::string name, auto change) {
    SettingsCase c{std::move(name), {}, {}, {}};
    change(c);
    out.push_back(std::move(c));
  };
  add("classic", [](SettingsCase&) {});
  add("gaps", [](SettingsCase& c) { c.params.controlGap = 6, c.params.rowGap = 4; });
  add("centred", [](SettingsCase& c) { c.params.layout = tlCenter; });
  add("bottom", [](SettingsCase& c) { c.params.layout = tlBottom; });
  add("justifyCenter", [](SettingsCase& c) { c.params.justify = fjCenter; });
  add("justifyEnd", [](SettingsCase& c) { c.params.justify = fjEnd; });
  add("spaceBetween", [](SettingsCase& c) { c.params.justify = fjSpaceBetween; });
  add("spaceAround", [](SettingsCase& c) { c.params.justify = fjSpaceAround; });
  add("spaceEvenly", [](SettingsCase& c) { c.params.justify = fjSpaceEvenly; });
  add("rowsCenter", [](SettingsCase& c) { c.params.distribution = rdCenter; });
  add("rowsEnd", [](SettingsCase& c) { c.params.distribution = rdEnd; });
  add("rowsBetween", [](SettingsCase& c) { c.params.distribution = rdSpaceBetween; });
  add("rowsEvenly", [](SettingsCase& c) { c.params.distribution = rdSpaceEvenly; });
  add("limit3", [](SettingsCase& c) { c.params.maxPerRow = 3; });
  add("balanced", [](SettingsCase& c) { c.params.balanced = true, c.params.controlGap = 3; });
  add("wrapRules", [](SettingsCase& c) {
    c.wraps = {{1, waForce}, {3, waForbid}, {4, waForbid}, {6, waAvoid}, {9, waForce}};
  });
  add("noWrap", [](SettingsCase& c) { c.params.autoWrap = false; });
  add("grow", [](SettingsCase& c) { c.grows = {{0, 1}, {3, 2}, {4, 1}, {8, 5}, {11, 1}}; });
  add("growJustified", [](SettingsCase& c) {
    c.params.justify = fjSpaceBetween, c.params.controlGap = 4;
    c.grows = {{1, 1}, {6, 3}};
  });
  add("everything", [](SettingsCase& c) {
    c.params.controlGap = 5, c.params.rowGap = 3, c.params.layout = tlCenter;
    c.params.justify = fjSpaceAround, c.params.distribution = rdSpaceBetween;
    c.params.maxPerRow = 4, c.params.balanced = true;
    c.wraps = {{2, waForbid}, {7, waForce}};
    c.grows = {{5, 2}, {9, 1}};
  });
  return out;
}

class Placements : public ::testing::TestWithParam<std::tuple<int, SettingsCase>> {};

TEST_P(Placements, MatchThePassOnTheSameSizes) {
  const auto& [style, c] = GetParam();
  Flow f(kSizes);
  FlowParams p = c.params;
  p.style = static_cast<TFlowStyle>(style);
  p.exactFit = true;  // the Qt layout's rule
  Configure(f.Layout(), p, c);
  f.Layout().setContentsMargins(4, 6, 8, 10);
  // Far from the parent's top left: Qt's widget items cut what would stand left of or above
  // it, and rows that overflow do.
  const QRect rect(703, 502, 260, 210);
  f.Layout().setGeometry(rect);

  std::vector<FlowItem> items(kSizes.size());
  for (size_t i = 0; i < kSizes.size(); ++i) {
    items[i].width = kSizes[i].width();
    items[i].height = kSizes[i].height();
    items[i].kind = ItemKind::kPlaced;
  }
  for (const auto& [i, rule] : c.wraps) items[i].wrapAfter = rule;
  for (const auto& [i, grow] : c.grows) {
    items[i].grow = grow;
    items[i].maxMain =
        style < 4 ? kSizes[i].width() + kRoom.width() : kSizes[i].height() + kRoom.height();
  }
  p.area = {rect.x() + 4, rect.y() + 6, rect.x() + rect.width() - 8, rect.y() + rect.height() - 10};
  LayOutFlow(p, items);
  const std::vector<QRect> got = f.Geometries();
  for (size_t i = 0; i < items.size(); ++i)
    EXPECT_EQ(got[i], FromItem(items[i], p.style)) << "item " << i;
}

INSTANTIATE_TEST_SUITE_P(StylesAndSettings, Placements,
                         ::testing::Combine(::testing::Range(0, 8), ::testing::ValuesIn(Cases())),
                         [](const auto& test) {
                           return "style" + std::to_string(std::get<0>(test.param)) + "_" +
                                  std::get<1>(test.param).name;
                         });

// A run of geometries that keep the main size, so that the layout reuses its items and looks
// only at what the pass moved: every place still equals a fresh pass's.
TEST(FlowLayoutPlaces, RepeatedGeometriesAgreeWithAFreshPass) {
  for (int style = 0; style < 8; ++style)
    for (bool rtl : {false, true})
      for (TRowDistribution distribution : {rdStart, rdCenter}) {
        Flow f(kSizes);
        FlowLayout& l = f.Layout();
        l.setFlowStyle(static_cast<FlowLayout::Style>(style));
        l.setRowDistribution(static_cast<FlowLayout::RowDistribution>(distribution));
        l.setSpacing(2);
        l.setContentsMargins(0, 0, 0, 0);
        if (rtl) f.Window().setLayoutDirection(Qt::RightToLeft);
        const bool rows = style < 4;
        for (const QRect& r :
             {QRect(500, 500, 250, 200), QRect(500, 500, 250, 260), QRect(510, 495, 250, 260),
              QRect(510, 495, 250, 260), QRect(500, 500, 250, 200)}) {
          const QRect rect = rows ? r : QRect(r.x(), r.y(), r.height(), r.width());
          l.setGeometry(rect);
          std::vector<FlowItem> items(kSizes.size());
          for (size_t i = 0; i < kSizes.size(); ++i)
            items[i] = {.width = kSizes[i].width(),
                        .height = kSizes[i].height(),
                        .kind = ItemKind::kPlaced};
          FlowParams p;
          p.exactFit = true;
          p.style = static_cast<TFlowStyle>(style);
          p.distribution = distribution;
          p.controlGap = p.rowGap = 2;
          p.area = {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
          LayOutFlow(p, items);
          const std::vector<QRect> got = f.Geometries();
          for (size_t i = 0; i < items.size(); ++i) {
            QRect want = FromItem(items[i]);
            if (rtl) want.moveLeft(2 * rect.x() + rect.width() - want.x() - want.width());
            EXPECT_EQ(got[i], want) << "style " << style << (rtl ? " rtl" : "") << " item " << i;
          }
        }
      }
}

// Height for width: the pass's measure at that width, and where a placement ends.
TEST(FlowLayoutMeasure, HeightForWidthIsTheMeasuringPass) {
  Flow f(kSizes);
  FlowLayout& l = f.Layout();
  l.setContentsMargins(4, 6, 8, 10);
  l.setControlGap(5);
  l.setRowGap(3);
  l.setMaxPerRow(5);
  ASSERT_TRUE(l.hasHeightForWidth());
  for (int width : {90, 150, 233, 400, 1000}) {
    std::vector<FlowItem> items(kSizes.size());
    for (size_t i = 0; i < kSizes.size(); ++i)
      items[i] = {
          .width = kSizes[i].width(), .height = kSizes[i].height(), .kind = ItemKind::kPlaced};
    FlowParams p;
    p.area = {0, 0, width - 12, 0};
    p.controlGap = 5, p.rowGap = 3, p.maxPerRow = 5, p.measureOnly = true, p.exactFit = true;
    const int expected = static_cast<int>(LayOutFlow(p, items).crossExtent) + 16;
    EXPECT_EQ(l.heightForWidth(width), expected) << "width " << width;
    // Placed at that size, the lowest item ends on the bottom margin.
    l.setGeometry(QRect(0, 0, width, expected));
    int bottom = 0;
    for (const QRect& r : f.Geometries()) bottom = std::max(bottom, r.y() + r.height());
    EXPECT_EQ(bottom + 10, expected) << "width " << width;
  }
}

// An item whose height follows its width, counting how often it is asked.
class HeightForWidthItem : public QSpacerItem {
 public:
  HeightForWidthItem() : QSpacerItem(100, 10, QSizePolicy::Preferred, QSizePolicy::Preferred) {}
  mutable int asked = 0;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override {
    ++asked;
    return 2000 / std::max(1, w);
  }
  bool isEmpty() const override { return false; }
};

TEST(FlowLayoutMeasure, ItemsWiderThanTheAreaShrinkToItAndAreMeasuredOncePerWidth) {
  QWidget window;
  auto* l = new FlowLayout(&window);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  auto* item = new HeightForWidthItem;
  l->addItem(item);
  // 100 wide at its hint, 50 in an area of 50, so 40 tall.
  EXPECT_EQ(l->heightForWidth(200), 20);
  EXPECT_EQ(l->heightForWidth(50), 40);
  const int asked = item->asked;
  EXPECT_EQ(l->heightForWidth(200), 20);
  EXPECT_EQ(l->heightForWidth(50), 40);
  EXPECT_EQ(item->asked, asked) << "a width measured before is cached";
  l->setGeometry(QRect(0, 0, 50, 40));
  EXPECT_EQ(item->geometry(), QRect(0, 0, 50, 40));
}

// A nested layout is given its rectangle on every pass, as Qt's layouts do, so a change inside
// it is laid out even where its rectangle stays: a flow of a line edit and a box of Prev and
// Next with stretch 1; hiding Prev moves Next to the box's start, and a longer caption on Prev
// is not clipped.
TEST(FlowLayoutPlaces, ANestedLayoutIsLaidOutWhenItsInsideChanges) {
  QWidget window;
  auto* flowLayout = Bare(new FlowLayout(&window), 0);
  flowLayout->addWidget(Fixed(100, 20));
  auto* box = Bare(new QHBoxLayout, 0);
  auto* prev = new QPushButton("Prev");
  auto* next = new QPushButton("Next");
  prev->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  next->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  box->addWidget(prev);
  box->addWidget(next);
  box->addStretch();  // the box takes the rest of the row, whatever it holds
  flowLayout->addLayout(box);
  flowLayout->setStretchFactor(box, 1);
  window.resize(400, 100);
  window.show();
  Settle();
  const QRect boxRect = box->geometry();
  ASSERT_EQ(prev->x(), boxRect.x());
  prev->hide();
  Settle();
  EXPECT_EQ(box->geometry(), boxRect) << "the box keeps its rectangle";
  EXPECT_EQ(next->x(), boxRect.x()) << "Next moves to where Prev stood";
  prev->show();
  prev->setText("A much longer caption for Prev");
  Settle();
  EXPECT_GE(prev->width(), prev->sizeHint().width()) << "the longer caption is not clipped";
  EXPECT_EQ(next->x(), prev->geometry().right() + 1);
}

// A grown word-wrapped label is measured at the width it is given, in its place and in the
// layout's height for width.
TEST(FlowLayoutMeasure, AGrownLabelIsMeasuredAtItsGrownWidth) {
  QWidget window;
  auto* l = Bare(new FlowLayout(&window), 0);
  auto* label = new QLabel(QString("word ").repeated(40).trimmed());
  label->setWordWrap(true);
  l->addWidget(label);
  l->setStretchFactor(label, 1);
  const int hintWidth = label->sizeHint().width();
  ASSERT_LT(hintWidth, 900);
  const int at900 = label->heightForWidth(900);
  ASSERT_LT(at900, label->heightForWidth(hintWidth)) << "the label is lower when wider";
  EXPECT_EQ(l->heightForWidth(900), at900);
  l->setGeometry(QRect(0, 0, 900, 400));
  EXPECT_EQ(label->geometry(), QRect(0, 0, 900, at900));
  EXPECT_EQ(l->rowRect(0).height(), at900);
}

// The rows as the layout placed them, and a notice when they change.
TEST(FlowLayoutPlaces, RowsAreQueriedAndTheirChangesNoticed) {
  Flow f({{100, 20}, {100, 30}, {100, 20}, {100, 20}});
  FlowLayout& l = f.Layout();
  l.setSpacing(0);
  l.setContentsMargins(0, 0, 0, 0);
  int notices = 0;
  QObject::connect(&l, &FlowLayout::flowChanged, [&] { ++notices; });
  l.setGeometry(QRect(0, 0, 250, 200));  // 2 + 2
  EXPECT_GE(notices, 1);
  ASSERT_EQ(l.rowCount(), 2);
  EXPECT_EQ(l.rowRect(0), QRect(0, 0, 200, 30));
  EXPECT_EQ(l.rowRect(1), QRect(0, 30, 200, 20));
  EXPECT_EQ(l.rowOf(f.Widgets()[1]), 0);
  EXPECT_EQ(l.rowOf(f.Widgets()[2]), 1);
  EXPECT_EQ(l.rowOf(static_cast<QWidget*>(nullptr)), -1);
  notices = 0;
  l.setGeometry(QRect(0, 0, 250, 200));
  EXPECT_EQ(notices, 0) << "the same rectangle changes no row";
  l.setGeometry(QRect(0, 0, 350, 200));  // 3 + 1
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(l.rowCount(), 2);
  EXPECT_EQ(l.rowOf(f.Widgets()[2]), 0);
  f.Window().setLayoutDirection(Qt::RightToLeft);
  l.setGeometry(QRect(0, 0, 350, 200));
  EXPECT_EQ(l.rowRect(0), QRect(50, 0, 300, 30)) << "mirrored as the items are";
}

TEST(FlowLayoutMeasure, SizeHintsMarginsAndTheStyleSpacing) {
  Flow f({{40, 20}, {75, 25}, {30, 40}});
  FlowLayout& l = f.Layout();
  l.setContentsMargins(1, 2, 3, 4);
  l.setSpacing(5);
  // One row: the widest row (an item that ends at the edge fits).
  EXPECT_EQ(l.sizeHint(), QSize(40 + 5 + 75 + 5 + 30 + 4, 40 + 6));
  EXPECT_EQ(l.minimumSize(), QSize(75 + 4, 40 + 6));
  l.setFlowStyle(FlowLayout::TopBottomLeftRight);
  EXPECT_FALSE(l.hasHeightForWidth());
  EXPECT_EQ(l.sizeHint(), QSize(75 + 4, 20 + 5 + 25 + 5 + 40 + 6));
  EXPECT_EQ(l.expandingDirections(), Qt::Orientations());

  // Unset gaps take the style's layout spacing, along and across the rows.
  l.setSpacing(-1);
  l.setFlowStyle(FlowLayout::LeftRightTopBottom);
  QStyle* style = f.Window().style();
  const int h = style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &f.Window());
  const int v = style->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, &f.Window());
  EXPECT_EQ(l.controlGap(), -1);
  EXPECT_EQ(l.effectiveControlGap(), h >= 0 ? h : l.effectiveControlGap());
  EXPECT_EQ(l.effectiveRowGap(), v >= 0 ? v : l.effectiveRowGap());
  EXPECT_GE(l.effectiveControlGap(), 0);
  l.setFlowStyle(FlowLayout::TopBottomLeftRight);
  EXPECT_EQ(l.effectiveControlGap(), v >= 0 ? v : l.effectiveControlGap());
}

// Right to left mirrors every place inside the contents rectangle.
TEST(FlowLayoutPlaces, RightToLeftMirrors) {
  for (FlowLayout::Style style : {FlowLayout::LeftRightTopBottom, FlowLayout::RightLeftBottomTop,
                                  FlowLayout::TopBottomLeftRight}) {
    Flow f(kSizes);
    FlowLayout& l = f.Layout();
    l.setFlowStyle(style);
    l.setContentsMargins(4, 6, 8, 10);
    l.setSpacing(3);
    const QRect rect(0, 0, 250, 200);
    l.setGeometry(rect);
    const std::vector<QRect> ltr = f.Geometries();
    f.Window().setLayoutDirection(Qt::RightToLeft);
    l.setGeometry(rect);
    const std::vector<QRect> rtl = f.Geometries();
    const QRect inner = rect.adjusted(4, 6, -8, -10);
    for (size_t i = 0; i < ltr.size(); ++i) {
      const QRect mirrored(2 * inner.x() + inner.width() - ltr[i].x() - ltr[i].width(), ltr[i].y(),
                           ltr[i].width(), ltr[i].height());
      EXPECT_EQ(rtl[i], mirrored) << "style " << style << " item " << i;
    }
  }
}

TEST(FlowLayoutPlaces, HiddenWidgetsTakeNoPlace) {
  Flow all(kSizes);
  std::vector<QSize> without = kSizes;
  without.erase(without.begin() + 4);
  Flow reference(without);
  for (Flow* f : {&all, &reference}) f->Layout().setSpacing(2);
  const QRect before = all.Widgets()[4]->geometry();
  all.Widgets()[4]->hide();
  Settle();
  const QRect rect(0, 0, 200, 300);
  all.Layout().setGeometry(rect);
  reference.Layout().setGeometry(rect);
  std::vector<QRect> got = all.Geometries();
  EXPECT_EQ(got[4], before) << "a hidden widget is left where it was";
  got.erase(got.begin() + 4);
  EXPECT_EQ(got, reference.Geometries());
}

TEST(FlowLayoutPlaces, ItemsKeepToTheirMinimumAndMaximumSizes) {
  QWidget window;
  auto* l = new FlowLayout(&window);
  l->setSizeConstraint(QLayout::SetNoConstraint);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  auto* capped = new QPushButton("A button with a rather long caption");
  capped->setMaximumSize(60, 15);
  auto* raised = new QPushButton("B");
  raised->setMinimumSize(90, 44);
  auto* wide = new QWidget;
  wide->setMinimumSize(120, 10);
  wide->setMaximumSize(400, 10);
  wide->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* wideHint = new QLabel(QString(60, QChar('x')));
  wideHint->setMinimumWidth(150);
  for (QWidget* w : std::initializer_list<QWidget*>{capped, raised, wide, wideHint})
    l->addWidget(w);
  window.show();
  Settle();
  l->setGeometry(QRect(0, 0, 200, 400));
  EXPECT_EQ(capped->size(), QSize(60, 15));
  EXPECT_EQ(raised->size().expandedTo(QSize(90, 44)), raised->size());
  EXPECT_GE(raised->width(), 90);
  EXPECT_EQ(wide->size(), QSize(120, 10));
  // A label wider than the area gets the area's width, never less than its minimum.
  EXPECT_EQ(wideHint->width(), 200);
  l->setGeometry(QRect(0, 0, 100, 400));
  EXPECT_EQ(wideHint->width(), 150);
  EXPECT_EQ(l->minimumSize().width(), 150);
}

TEST(FlowLayoutPlaces, NestedLayoutsAndSpacersAreItems) {
  QWidget window;
  auto* l = Bare(new FlowLayout(&window), 4);
  l->setSizeConstraint(QLayout::SetNoConstraint);
  QWidget* first = Fixed(50, 20);
  l->addWidget(first);
  auto* row = Bare(new QHBoxLayout, 2);
  auto* a = new QWidget;
  auto* b = new QWidget;
  a->setFixedSize(30, 30);
  b->setFixedSize(40, 30);
  row->addWidget(a);
  row->addWidget(b);
  l->addLayout(row);
  l->addItem(new QSpacerItem(25, 5, QSizePolicy::Fixed, QSizePolicy::Fixed));
  auto* last = new QWidget;
  last->setFixedSize(50, 20);
  l->addWidget(last);
  EXPECT_EQ(l->count(), 4);
  EXPECT_EQ(l->itemAt(1)->layout(), row);
  EXPECT_TRUE(l->setWrapAfter(row, FlowLayout::WrapForce));
  window.show();
  Settle();
  l->setGeometry(QRect(0, 0, 300, 100));
  EXPECT_EQ(first->geometry(), QRect(0, 0, 50, 20));
  EXPECT_EQ(row->geometry(), QRect(54, 0, 72, 30));
  EXPECT_EQ(a->geometry(), QRect(54, 0, 30, 30));
  EXPECT_EQ(b->geometry(), QRect(86, 0, 40, 30));
  EXPECT_EQ(l->itemAt(2)->geometry(), QRect(0, 34, 25, 5));
  // No gap after the spacer, as in Qt's box layouts.
  EXPECT_EQ(last->geometry(), QRect(25, 34, 50, 20));

  // Taken out, an item leaves its place to the next.
  QLayoutItem* spacer = l->takeAt(2);
  ASSERT_NE(spacer, nullptr);
  EXPECT_NE(spacer->spacerItem(), nullptr);
  delete spacer;
  EXPECT_EQ(l->takeAt(7), nullptr);
  EXPECT_EQ(l->itemAt(-1), nullptr);
  l->setGeometry(QRect(0, 0, 300, 101));
  EXPECT_EQ(last->geometry(), QRect(0, 34, 50, 20));
}

// Deleted with its widget, the layout deletes its nested layouts, which take themselves out of
// it as they go: every item goes exactly once (ASan checks it), widgets of nested layouts
// included, in a plain widget and in the container that adopts its children.
TEST(FlowLayoutPlaces, NestedLayoutsGoWithTheLayout) {
  for (const bool container : {false, true}) {
    SCOPED_TRACE(container ? "in a FlowWidget" : "in a QWidget");
    QPointer<QWidget> window = container ? new FlowWidget : new QWidget;
    auto* l =
        container ? static_cast<FlowWidget*>(window.data())->flowLayout() : new FlowLayout(window);
    std::vector<QPointer<QObject>> gone;
    for (int i = 0; i < 4; ++i) {
      QLayout* nested = i % 2 ? static_cast<QLayout*>(new QHBoxLayout) : new FlowLayout;
      l->addLayout(nested);
      for (int j = 0; j < 3; ++j) {
        auto* w = new QLabel(QString::number(j));
        nested->addWidget(w);
        gone.emplace_back(w);
      }
      l->addWidget(new QLabel(QStringLiteral("between")));
      gone.emplace_back(nested);
    }
    window->resize(200, 120);
    l->activate();
    Settle();
    delete window.data();
    EXPECT_TRUE(window.isNull());
    for (const QPointer<QObject>& object : gone) EXPECT_TRUE(object.isNull());
  }
}

// A flow in an ordinary vertical layout gets the height its width needs.
TEST(FlowLayoutPlaces, NestedInAQtLayout) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* flowBox = new FlowWidget;
  flowBox->flowLayout()->setContentsMargins(0, 0, 0, 0);
  flowBox->setControlGap(0);
  flowBox->setRowGap(0);
  for (int i = 0; i < 10; ++i) {
    auto* w = new QWidget(flowBox);
    w->setFixedSize(50, 20);
  }
  auto* below = new QWidget;
  below->setFixedHeight(30);
  column->addWidget(flowBox);
  column->addWidget(below);
  column->addStretch();
  window.resize(175, 400);
  window.show();
  Settle();
  // Three in a row (a fourth would reach 200 > 175): four rows of 20.
  EXPECT_EQ(flowBox->geometry(), QRect(0, 0, 175, 80));
  EXPECT_EQ(below->geometry().top(), 80);
  window.resize(260, 400);
  Settle();
  EXPECT_EQ(flowBox->geometry(), QRect(0, 0, 260, 40));
}

// Stretch factors share a row's free space, bounded by the items' maximum sizes.
TEST(FlowLayoutPlaces, StretchSharesTheFreeSpace) {
  Flow f({{40, 20}, {40, 20}, {40, 20}});
  FlowLayout& l = f.Layout();
  l.setContentsMargins(0, 0, 0, 0);
  l.setSpacing(0);
  f.Widgets()[1]->setMaximumWidth(400);
  EXPECT_TRUE(l.setStretch(0, 1));
  EXPECT_TRUE(l.setStretchFactor(f.Widgets()[1], 3));
  EXPECT_EQ(l.stretch(1), 3);
  // 80 free: 20 and 60.
  l.setGeometry(QRect(0, 0, 200, 100));
  EXPECT_EQ(f.Geometries(),
            (std::vector<QRect>{{0, 0, 60, 20}, {60, 0, 100, 20}, {160, 0, 40, 20}}));
  // 280 free: the first stops at its maximum of 80, the second takes the rest.
  l.setGeometry(QRect(0, 0, 400, 100));
  EXPECT_EQ(f.Widgets()[0]->width(), 80);
  EXPECT_EQ(f.Widgets()[0]->width() + f.Widgets()[1]->width() + 40, 400);
  // The size hint is the row before growing.
  EXPECT_EQ(l.sizeHint().width(), 120);
  EXPECT_FALSE(l.setStretch(0, -1));
  EXPECT_FALSE(l.setStretch(0, 70000));
  EXPECT_FALSE(l.setStretch(3, 1));
  EXPECT_EQ(l.stretch(0), 1);
}

TEST(FlowLayoutPlaces, ASameSizeReLayoutMovesNothing) {
  Flow f(kSizes);
  FlowLayout& l = f.Layout();
  l.setSpacing(3);
  f.Window().resize(250, 200);
  Settle();
  EventCounter counter;
  for (QWidget* w : f.Widgets()) w->installEventFilter(&counter);
  l.setGeometry(QRect(0, 0, 250, 200));
  l.invalidate();
  l.activate();
  Settle();
  // Rows that run downward do not depend on the area's height.
  f.Window().resize(250, 260);
  Settle();
  EXPECT_EQ(counter.moves, 0);
  EXPECT_EQ(counter.resizes, 0);

  // A change moves only what it must: a wider area that breaks the rows later moves items.
  f.Window().resize(330, 260);
  Settle();
  EXPECT_GT(counter.moves, 0);
  EXPECT_LT(counter.moves, static_cast<int>(kSizes.size()));
  EXPECT_EQ(counter.resizes, 0);
  const int moves = counter.moves;
  l.setGeometry(QRect(0, 0, 330, 260));
  Settle();
  EXPECT_EQ(counter.moves, moves);
}

// In a resizable scroll area the scroll range is the height the flow needs at the width shown.
TEST(FlowLayoutPlaces, ScrollAreaRangeFollowsHeightForWidth) {
  QScrollArea area;
  area.setWidgetResizable(true);
  area.setFrameShape(QFrame::NoFrame);
  area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* box = new FlowWidget;
  box->setControlGap(4);
  box->setRowGap(4);
  for (int i = 0; i < 40; ++i) {
    auto* b = new QPushButton(QStringLiteral("Button %1").arg(i), box);
    b->setFixedSize(70 + (i % 3) * 10, 24);
  }
  area.setWidget(box);
  area.show();
  for (int width : {220, 420, 650, 1400}) {
    area.resize(width, 200);
    Settle();
    const int viewportWidth = area.viewport()->width();
    const int needed = box->flowLayout()->heightForWidth(viewportWidth);
    const int viewportHeight = area.viewport()->height();
    EXPECT_EQ(box->size(), QSize(viewportWidth, std::max(needed, viewportHeight)))
        << "width " << width;
    EXPECT_EQ(area.verticalScrollBar()->maximum(), std::max(0, needed - viewportHeight))
        << "width " << width;
  }
}

// Columns report the width they need at their height, so a scroll area scrolls sideways.
TEST(FlowLayoutPlaces, ColumnsReportTheirWidthAtTheirHeight) {
  QScrollArea area;
  area.setWidgetResizable(true);
  area.setFrameShape(QFrame::NoFrame);
  area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* box = new FlowWidget;
  box->setFlowStyle(FlowLayout::TopBottomLeftRight);
  box->flowLayout()->setContentsMargins(0, 0, 0, 0);
  box->setControlGap(0);
  box->setRowGap(0);
  for (int i = 0; i < 30; ++i) (new QWidget(box))->setFixedSize(60, 20);
  area.setWidget(box);
  area.show();
  area.resize(200, 150);
  Settle();
  // Seven to a column of 150 (eight would reach 160): five columns of 60.
  EXPECT_EQ(area.viewport()->height(), 150 - area.horizontalScrollBar()->height());
  const int perColumn = (area.viewport()->height() - 1) / 20;
  const int columns = (30 + perColumn - 1) / perColumn;
  EXPECT_EQ(box->width(), columns * 60);
  EXPECT_EQ(area.horizontalScrollBar()->maximum(), columns * 60 - area.viewport()->width());
}

// Sizes at Qt's limit and areas smaller than the margins: hints saturate, nothing overflows.
TEST(FlowLayoutMeasure, ExtremeSizesAndAreasStayInRange) {
  QWidget window;
  auto* l = new FlowLayout(&window);
  l->setSizeConstraint(QLayout::SetNoConstraint);
  l->setContentsMargins(10, 10, 10, 10);
  l->setSpacing(QWIDGETSIZE_MAX);
  for (int i = 0; i < 300; ++i) {
    l->addItem(
        new QSpacerItem(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX, QSizePolicy::Fixed, QSizePolicy::Fixed));
    l->setStretch(i, 65535);
  }
  EXPECT_EQ(l->sizeHint(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  EXPECT_EQ(l->heightForWidth(100), QWIDGETSIZE_MAX);
  EXPECT_EQ(l->heightForWidth(-50), QWIDGETSIZE_MAX);
  for (const QRect& r : {QRect(0, 0, 5, 5), QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)}) {
    l->setGeometry(r);
    window.setLayoutDirection(Qt::RightToLeft);
    l->setGeometry(r);
    window.setLayoutDirection(Qt::LeftToRight);
  }
  l->setFlowStyle(FlowLayout::BottomTopRightLeft);
  EXPECT_EQ(l->sizeHint(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  l->setGeometry(QRect(0, 0, 5, 5));
  EXPECT_EQ(l->itemAt(0)->geometry().size(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST(FlowLayoutSettings, RefusesWhatIsNotASetting) {
  Flow f({{10, 10}, {10, 10}});
  FlowLayout& l = f.Layout();
  EXPECT_FALSE(l.setWrapAfter(2, FlowLayout::WrapForce));
  EXPECT_FALSE(l.setWrapAfter(-1, FlowLayout::WrapForce));
  EXPECT_FALSE(l.setWrapAfter(0, static_cast<FlowLayout::WrapRule>(9)));
  QWidget stranger;
  EXPECT_FALSE(l.setWrapAfter(&stranger, FlowLayout::WrapForce));
  EXPECT_FALSE(l.setWrapAfter(static_cast<QWidget*>(nullptr), FlowLayout::WrapForce));
  // A layout not held (null, or one inside a held layout) is refused the same way.
  auto* held = new QHBoxLayout;
  auto* inside = new QHBoxLayout;
  held->addLayout(inside);
  l.addLayout(held);
  for (QLayout* notHeld : {static_cast<QLayout*>(nullptr), static_cast<QLayout*>(inside)}) {
    EXPECT_FALSE(l.setWrapAfter(notHeld, FlowLayout::WrapForce));
    EXPECT_FALSE(l.setStretchFactor(notHeld, 1));
    EXPECT_EQ(l.stretch(notHeld), 0);
  }
  EXPECT_TRUE(l.setStretchFactor(held, 2));
  EXPECT_EQ(l.stretch(2), 2);
  EXPECT_TRUE(l.setWrapAfter(held, FlowLayout::WrapForce));
  EXPECT_EQ(l.wrapAfter(2), FlowLayout::WrapForce);
  delete l.takeAt(2);
  EXPECT_TRUE(l.setWrapAfter(f.Widgets()[0], FlowLayout::WrapForbid));
  EXPECT_EQ(l.wrapAfter(f.Widgets()[0]), FlowLayout::WrapForbid);
  EXPECT_EQ(l.wrapAfter(5), FlowLayout::WrapAuto);
  l.setMaxPerRow(3);
  l.setMaxPerRow(-2);
  EXPECT_EQ(l.maxPerRow(), 3);
  l.setFlowStyle(static_cast<FlowLayout::Style>(8));
  EXPECT_EQ(l.flowStyle(), FlowLayout::LeftRightTopBottom);
  l.setControlGap(-7);
  EXPECT_EQ(l.controlGap(), -1);
  l.addItem(nullptr);
  l.insertWidget(0, nullptr);
  EXPECT_EQ(l.count(), 2);
}

}  // namespace
}  // namespace flow
