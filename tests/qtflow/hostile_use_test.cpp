// FlowLayout and FlowWidget used as a hostile but fair program would: deep nesting, a layout
// deleted under its container, callbacks that edit the layout while it places, many children,
// absurd margins.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qtflow/flowlayout.h"
#include "qtflow/flowwidget.h"
#include "tests/qtflow/qt_messages.h"
#include "tests/qtflow/qt_print.h"
#include "tests/qtflow/qt_widgets.h"

namespace flow {
namespace {

// The places of a layout's widgets do not change when it is laid out afresh.
void ExpectSettled(FlowLayout& l, const std::string& what) {
  std::vector<QRect> before;
  for (int i = 0; i < l.count(); ++i) before.push_back(l.itemAt(i)->geometry());
  const QRect rect = l.geometry();  // invalidate() forgets it
  l.invalidate();
  l.setGeometry(rect);
  for (int i = 0; i < l.count(); ++i)
    EXPECT_EQ(l.itemAt(i)->geometry(), before[static_cast<size_t>(i)]) << what << ", item " << i;
}

// No two widgets of the layout overlap, and each lies within the area's width.
void ExpectApart(const FlowLayout& l, const std::string& what) {
  const QRect area = l.contentsRect();
  std::vector<QRect> placed;
  for (int i = 0; i < l.count(); ++i) {
    QWidget* w = l.itemAt(i)->widget();
    if (w == nullptr || w->isHidden()) continue;
    const QRect r = w->geometry();
    EXPECT_GE(r.left(), area.left()) << what << ", item " << i;
    EXPECT_LE(r.right(), area.right()) << what << ", item " << i;
    for (const QRect& other : placed) EXPECT_FALSE(r.intersects(other)) << what << ", item " << i;
    placed.push_back(r);
  }
}

// ---- nesting

// A column counting how often its spacing is asked.
class CountingColumn : public QVBoxLayout {
 public:
  using QVBoxLayout::QVBoxLayout;
  mutable int asked = 0;
  int spacing() const override {
    ++asked;
    return QVBoxLayout::spacing();
  }
};

// A window whose column holds flows nested `depth` deep, each a button and the next flow,
// every gap left to the parent.
struct NestedFlows {
  explicit NestedFlows(int depth) {
    column = new CountingColumn(&window);
    QLayout* parent = column;
    for (int i = 0; i < depth; ++i) {
      auto* f = new FlowLayout;
      if (auto* p = qobject_cast<FlowLayout*>(parent))
        p->addLayout(f);
      else
        column->addLayout(f);
      auto* b = new QPushButton(QString::number(i));
      f->addWidget(b);
      flows.push_back(f);
      buttons.push_back(b);
      parent = f;
    }
  }
  QWidget window;
  CountingColumn* column;
  std::vector<FlowLayout*> flows;
  std::vector<QPushButton*> buttons;
};

TEST(HostileNesting, AGapOfADeepFlowAsksTheParentsOnce) {
  NestedFlows n(20);
  n.column->asked = 0;
  const int spacing = n.flows.back()->spacing();
  EXPECT_EQ(spacing, n.column->spacing());
  EXPECT_EQ(n.column->asked, 2) << "once by the deepest flow, once by the test";
  n.column->asked = 0;
  EXPECT_EQ(n.flows.back()->effectiveControlGap(), spacing);
  EXPECT_EQ(n.flows.back()->effectiveRowGap(), spacing);
  EXPECT_EQ(n.column->asked, 2);
  // A flow whose gaps are set asks nobody.
  n.flows[5]->setSpacing(3);
  n.column->asked = 0;
  EXPECT_EQ(n.flows.back()->spacing(), 3);
  EXPECT_EQ(n.column->asked, 0);
}

TEST(HostileNesting, FiftyNestedFlowsShow) {
  NestedFlows n(50);
  n.window.resize(400, 300);
  n.window.show();
  Settle();
  EXPECT_GT(n.flows.front()->sizeHint().height(), 0);
  for (QPushButton* b : n.buttons) {
    EXPECT_FALSE(b->geometry().isEmpty()) << b->text().toStdString();
    EXPECT_GE(b->x(), 0) << b->text().toStdString();
    EXPECT_LE(b->geometry().right(), 400) << b->text().toStdString();
  }
  // Each deeper flow, as wide as its row, starts below the button before it.
  EXPECT_LT(n.buttons[0]->y(), n.buttons[1]->y());
}

TEST(HostileNesting, FiftyNestedFlowWidgetsShow) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* outer = new FlowWidget;
  column->addWidget(outer);
  FlowWidget* parent = outer;
  std::vector<QPushButton*> buttons;
  for (int i = 0; i < 50; ++i) {
    buttons.push_back(new QPushButton(QString::number(i), parent));
    parent = new FlowWidget(parent);
  }
  window.resize(400, 300);
  window.show();
  Settle();
  for (QPushButton* b : buttons) EXPECT_FALSE(b->geometry().isEmpty()) << b->text().toStdString();
}

// ---- a layout changed while it places

// A widget that runs a callback, once, the next time it is resized.
class ResizeHook : public QWidget {
 public:
  std::function<void()> onResize;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (auto f = std::exchange(onResize, nullptr)) f();
  }
};

struct ReentrantCase {
  std::string name;
  std::function<void(FlowLayout&, ResizeHook&, std::vector<QWidget*>&)> change;
};

std::vector<ReentrantCase> ReentrantCases() {
  return {
      {"addsAtTheEnd",
       [](FlowLayout& l, ResizeHook&, std::vector<QWidget*>&) {
         for (int i = 0; i < 64; ++i) l.addWidget(FixedWidget());
       }},
      {"insertsAtTheFront",
       [](FlowLayout& l, ResizeHook&, std::vector<QWidget*>&) {
         for (int i = 0; i < 64; ++i) l.insertWidget(0, FixedWidget());
       }},
      {"deletesTheLaterWidgets",
       [](FlowLayout&, ResizeHook&, std::vector<QWidget*>& w) {
         for (size_t i = 4; i < w.size(); ++i) delete std::exchange(w[i], nullptr);
       }},
      {"deletesTheEarlierWidgets",
       [](FlowLayout&, ResizeHook&, std::vector<QWidget*>& w) {
         for (size_t i = 0; i < 3; ++i) delete std::exchange(w[i], nullptr);
       }},
      {"takesEverything",
       [](FlowLayout& l, ResizeHook&, std::vector<QWidget*>&) {
         while (QLayoutItem* item = l.takeAt(0)) delete item;
       }},
      {"removesItself",
       [](FlowLayout& l, ResizeHook& hook, std::vector<QWidget*>&) { l.removeWidget(&hook); }},
      {"deletesANestedLayout",
       [](FlowLayout& l, ResizeHook&, std::vector<QWidget*>&) {
         for (int i = 0; i < l.count(); ++i)
           if (QLayout* nested = l.itemAt(i)->layout()) {
             delete nested;
             break;
           }
       }},
      {"placesElsewhere", [](FlowLayout& l, ResizeHook&,
                             std::vector<QWidget*>&) { l.setGeometry(QRect(5, 5, 77, 300)); }},
      {"activates",
       [](FlowLayout& l, ResizeHook&, std::vector<QWidget*>&) {
         l.addWidget(FixedWidget());
         l.activate();
       }},
      {"changesTheStyle",
       [](FlowLayout& l, ResizeHook&, std::vector<QWidget*>&) {
         l.setFlowStyle(FlowLayout::RightLeftBottomTop);
         l.setSpacing(9);
       }},
  };
}

class Reentrancy : public ::testing::TestWithParam<ReentrantCase> {};

TEST_P(Reentrancy, TheLayoutSurvivesAndPlacesAgain) {
  QWidget window;
  auto* l = new FlowLayout(&window);
  l->setSizeConstraint(QLayout::SetNoConstraint);
  l->setSpacing(2);
  std::vector<QWidget*> widgets;
  auto* hook = new ResizeHook;
  hook->setMinimumSize(30, 20);
  hook->setMaximumSize(300, 20);
  for (int i = 0; i < 8; ++i) {
    QWidget* w = i == 3 ? hook : FixedWidget();
    l->addWidget(w);
    widgets.push_back(w);
  }
  l->setStretchFactor(hook, 1);
  auto* nested = new QHBoxLayout;
  nested->addWidget(FixedWidget());
  l->addLayout(nested);
  l->addWidget(FixedWidget());
  window.resize(200, 200);
  window.show();
  Settle();

  hook->onResize = [&] { GetParam().change(*l, *hook, widgets); };
  window.resize(260, 220);
  EXPECT_FALSE(hook->onResize) << "the hook ran";
  Settle();
  EXPECT_EQ(l->geometry(), window.rect());
  ExpectSettled(*l, GetParam().name);
  ExpectApart(*l, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Changes, Reentrancy, ::testing::ValuesIn(ReentrantCases()),
                         [](const auto& test) { return test.param.name; });

// A nested flow deleted by the item it is placing, and a slot of flowChanged that adds an
// item: the outer flow places what is left, and again what was added.
TEST(HostileReentrancy, AFlowDeletedByItsItemOrChangedByASlot) {
  QWidget window;
  auto* l = new FlowLayout(&window);
  l->setSizeConstraint(QLayout::SetNoConstraint);
  l->addWidget(FixedWidget());
  QPointer<FlowLayout> nested = new FlowLayout;
  l->addLayout(nested);
  auto* hook = new ResizeHook;
  hook->setMinimumSize(30, 20);
  hook->setMaximumSize(300, 20);
  nested->addWidget(hook);
  nested->setStretch(0, 1);
  l->setStretch(1, 1);
  l->addWidget(FixedWidget());
  window.resize(200, 100);
  window.show();
  Settle();

  hook->onResize = [&] { delete nested.data(); };
  window.resize(260, 120);
  EXPECT_TRUE(nested.isNull());
  EXPECT_EQ(l->count(), 2);
  Settle();
  ExpectSettled(*l, "nested flow deleted");
  ExpectApart(*l, "nested flow deleted");

  int added = 0;
  QObject::connect(l, &FlowLayout::flowChanged, [&] {
    if (added++ == 0) l->insertWidget(0, FixedWidget(40, 20));
  });
  window.resize(70, 120);  // the rows break elsewhere
  EXPECT_EQ(l->count(), 3);
  Settle();
  ExpectSettled(*l, "item added by a slot");
  ExpectApart(*l, "item added by a slot");
}

// ---- items Qt's layouts take but this one refuses, and replacing

TEST(HostileItems, RefusesALayoutTwiceOrInsideItself) {
  QWidget window;
  auto* l = new FlowLayout(&window);
  auto* nested = new FlowLayout;
  l->addLayout(nested);
  auto* deeper = new QHBoxLayout;
  nested->addLayout(deeper);
  QWidget other;
  auto* otherLayout = new QHBoxLayout(&other);
  WarningLog log;
  l->addItem(nested);  // held already: deleted twice at the end
  nested->addItem(l);  // its own parent
  nested->insertItem(0, nested);
  l->addItem(deeper);       // another layout's
  l->addItem(otherLayout);  // another widget's
  EXPECT_EQ(log.Count(), 5) << log.Messages().join('\n').toStdString();
  EXPECT_EQ(l->count(), 1);
  EXPECT_EQ(nested->count(), 1);
  // Taken out, a layout may be added again.
  QLayoutItem* taken = l->takeAt(0);
  ASSERT_EQ(taken, nested);
  l->addItem(nested);
  EXPECT_EQ(l->count(), 1);
}

TEST(HostileItems, ReplaceWidgetKeepsTheRuleAndStretch) {
  QWidget window;
  auto* l = new FlowLayout(&window);
  QWidget* a = FixedWidget();
  QWidget* b = FixedWidget();
  QWidget* c = FixedWidget();
  for (QWidget* w : {a, b, c}) l->addWidget(w);
  l->setWrapAfter(b, FlowLayout::WrapForce);
  l->setStretchFactor(b, 3);
  l->itemAt(1)->setAlignment(Qt::AlignBottom);
  auto* to = FixedWidget();
  std::unique_ptr<QLayoutItem> old(l->replaceWidget(b, to));
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(l->indexOf(to), 1);
  EXPECT_EQ(l->wrapAfter(1), FlowLayout::WrapForce);
  EXPECT_EQ(l->stretch(1), 3);
  EXPECT_EQ(l->itemAt(1)->alignment(), Qt::AlignBottom);
  EXPECT_EQ(l->indexOf(b), -1);
  // A widget of the same layout moves into the place: its own entry goes.
  std::unique_ptr<QLayoutItem> second(l->replaceWidget(to, c));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(l->count(), 2);
  EXPECT_EQ(l->indexOf(c), 1);
  EXPECT_EQ(l->wrapAfter(c), FlowLayout::WrapForce);
  // Its parent widget is refused.
  WarningLog log;
  EXPECT_EQ(l->replaceWidget(a, &window), nullptr);
  EXPECT_TRUE(log.Contains("parent widget"));
  EXPECT_EQ(l->indexOf(a), 0);
}

// An item reporting sizes no widget has, as a QHBoxLayout does whose huge spacing overflows.
class AbsurdItem : public QSpacerItem {
 public:
  AbsurdItem() : QSpacerItem(0, 0) {}
  QSize sizeHint() const override { return {-196082971, 11}; }
  QSize minimumSize() const override { return {-5, INT_MIN}; }
  QSize maximumSize() const override { return {-1, INT_MAX}; }
  bool isEmpty() const override { return false; }
};

TEST(HostileItems, SizesOutOfRangeAreTakenWithinIt) {
  QWidget window;
  auto* l = new FlowLayout(&window);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(4);
  l->addWidget(FixedWidget());
  auto* absurd = new AbsurdItem;
  l->addItem(absurd);
  l->addWidget(FixedWidget());
  const QSize hint = l->sizeHint();
  EXPECT_TRUE(hint.width() >= 0 && hint.width() <= QWIDGETSIZE_MAX);
  EXPECT_TRUE(hint.height() >= 0 && hint.height() <= QWIDGETSIZE_MAX);
  l->setGeometry(QRect(0, 0, 200, 100));
  EXPECT_EQ(absurd->geometry(), QRect(34, 0, 0, 11));
  EXPECT_EQ(l->itemAt(2)->geometry(), QRect(38, 0, 30, 20));
}

// ---- margins beyond any size

struct MarginCase {
  const char* name;
  QMargins margins;
};

TEST(HostileMargins, SaturateTheHintsAndPlaceNothingOutOfRange) {
  for (const MarginCase& c :
       {MarginCase{"all INT_MAX", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
        MarginCase{"left", {INT_MAX, 0, 0, 0}}, MarginCase{"right", {0, 0, INT_MAX, 0}},
        MarginCase{"top and bottom", {0, INT_MAX, 0, INT_MAX}},
        MarginCase{"left and right", {INT_MAX, 0, INT_MAX, 0}},
        MarginCase{"widget size",
                   {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}}}) {
    for (FlowLayout::Style style :
         {FlowLayout::LeftRightTopBottom, FlowLayout::BottomTopRightLeft}) {
      SCOPED_TRACE(std::string(c.name) + (style == 0 ? ", rows" : ", columns"));
      QWidget window;
      auto* l = new FlowLayout(&window);
      l->setFlowStyle(style);
      for (int i = 0; i < 3; ++i) l->addWidget(FixedWidget());
      l->setContentsMargins(c.margins);
      const QMargins& m = c.margins;
      const bool rows = style == FlowLayout::LeftRightTopBottom;
      const int64_t along = rows ? int64_t{m.left()} + m.right() : int64_t{m.top()} + m.bottom();
      const int64_t across = rows ? int64_t{m.top()} + m.bottom() : int64_t{m.left()} + m.right();
      const QSize hint = l->sizeHint();
      const int hintAlong = rows ? hint.width() : hint.height();
      const int hintAcross = rows ? hint.height() : hint.width();
      EXPECT_EQ(hintAlong, along >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : hintAlong);
      EXPECT_EQ(hintAcross, across >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : hintAcross);
      EXPECT_LE(hintAlong, QWIDGETSIZE_MAX);
      EXPECT_LE(hintAcross, QWIDGETSIZE_MAX);
      const QSize minimum = l->minimumSize();
      EXPECT_TRUE(minimum.width() >= 0 && minimum.width() <= QWIDGETSIZE_MAX);
      EXPECT_TRUE(minimum.height() >= 0 && minimum.height() <= QWIDGETSIZE_MAX);
      if (rows)
        for (int width : {0, 100, QWIDGETSIZE_MAX, INT_MAX}) {
          const int h = l->heightForWidth(width);
          EXPECT_EQ(h, across >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : h) << "width " << width;
          EXPECT_TRUE(h >= 0 && h <= QWIDGETSIZE_MAX) << "width " << width;
        }
      for (const QRect& r : {QRect(0, 0, 300, 200), QRect(-1000, -1000, QWIDGETSIZE_MAX, 10),
                             QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)}) {
        l->setGeometry(r);
        for (int i = 0; i < l->count(); ++i) {
          const QRect g = l->itemAt(i)->geometry();
          EXPECT_EQ(g.size(), QSize(30, 20)) << "item " << i;
        }
      }
      window.setLayoutDirection(Qt::RightToLeft);
      l->setGeometry(QRect(0, 0, 300, 200));
      window.show();
      Settle();
    }
  }
}

// ---- the container

// Settings and children of a FlowWidget that no longer has a FlowLayout.
TEST(HostileFlowWidget, FollowsItsLayoutOnceTheLayoutIsDeleted) {
  FlowWidget box;
  auto* first = new QWidget(&box);
  first->setFixedSize(40, 20);
  ASSERT_NE(box.flowLayout(), nullptr);
  delete box.layout();
  EXPECT_EQ(box.flowLayout(), nullptr);

  // Without a layout, children stay out of any and every setter warns and changes nothing.
  auto* orphan = new QWidget(&box);
  orphan->setProperty("flowStretch", 2);
  box.resize(200, 100);
  box.show();
  Settle();
  WarningLog log;
  box.setFlowStyle(FlowLayout::TopBottomLeftRight);
  box.setRowAlignment(FlowLayout::RowCenter);
  box.setJustify(FlowLayout::JustifyEnd);
  box.setRowDistribution(FlowLayout::RowsEnd);
  box.setControlGap(4);
  box.setRowGap(4);
  box.setMaxPerRow(2);
  box.setBalancedRows(true);
  box.setAutoWrap(false);
  EXPECT_EQ(log.Count(), 9) << log.Messages().join('\n').toStdString();
  EXPECT_TRUE(log.Contains("has no FlowLayout"));
  EXPECT_EQ(box.flowStyle(), FlowLayout::LeftRightTopBottom);
  EXPECT_EQ(box.controlGap(), -1);
  EXPECT_TRUE(box.autoWrap());
  EXPECT_FALSE(box.setWrapAfter(first, FlowLayout::WrapForce));
  EXPECT_EQ(box.wrapAfter(first), FlowLayout::WrapAuto);
  EXPECT_FALSE(box.setStretchFactor(first, 1));
  orphan->setProperty("flowWrapAfter", "WrapForce");

  // A new FlowLayout is followed: its settings are the widget's, new children join it.
  auto* again = new FlowLayout(&box);
  EXPECT_EQ(box.flowLayout(), again);
  box.setJustify(FlowLayout::JustifyCenter);
  EXPECT_EQ(again->justify(), FlowLayout::JustifyCenter);
  auto* later = new QWidget(&box);
  later->setProperty("flowStretch", 3);
  Settle();
  EXPECT_EQ(again->indexOf(later), 0);
  EXPECT_EQ(again->stretch(0), 3);
  EXPECT_EQ(again->indexOf(orphan), -1) << "a child made without a layout stays out";
}

TEST(HostileFlowWidget, ChildrenStayOutOfAnotherKindOfLayout) {
  FlowWidget box;
  delete box.layout();
  auto* column = new QVBoxLayout(&box);
  auto* child = new QWidget(&box);
  Settle();
  EXPECT_EQ(box.flowLayout(), nullptr);
  EXPECT_EQ(column->count(), 0);
  EXPECT_EQ(column->indexOf(child), -1);
  WarningLog log;
  box.setMaxPerRow(3);
  EXPECT_TRUE(log.Contains("has no FlowLayout"));
  EXPECT_EQ(box.maxPerRow(), 0);
}

// A child put in a nested layout by hand before the container adopts it stays there.
TEST(HostileFlowWidget, AChildPlacedInANestedLayoutStaysThere) {
  FlowWidget box;
  auto* row = new QHBoxLayout;
  box.flowLayout()->addLayout(row);
  auto* inner = new QHBoxLayout;
  row->addLayout(inner);
  auto* button = new QPushButton("in the row", &box);
  auto* deep = new QPushButton("deeper", &box);
  row->addWidget(button);
  inner->addWidget(deep);
  auto* loose = new QPushButton("loose", &box);
  Settle();
  EXPECT_EQ(row->indexOf(button), 1);
  EXPECT_EQ(inner->indexOf(deep), 0);
  EXPECT_EQ(box.flowLayout()->indexOf(button), -1);
  EXPECT_EQ(box.flowLayout()->indexOf(loose), 1);
}

// A flow layout counting how often its items are looked at.
class CountingFlow : public FlowLayout {
 public:
  using FlowLayout::FlowLayout;
  mutable long long looked = 0;
  QLayoutItem* itemAt(int index) const override {
    ++looked;
    return FlowLayout::itemAt(index);
  }
};

// Adopting children looks at each at most a few times, whether they come all at once or
// the layout is asked for after each.
TEST(HostileFlowWidget, AdoptionLooksAtEachChildAFewTimes) {
  constexpr int kChildren = 3000;
  for (bool askEach : {false, true}) {
    FlowWidget box;
    delete box.layout();
    auto* l = new CountingFlow(&box);
    for (int i = 0; i < kChildren; ++i) {
      auto* w = new QWidget(&box);
      if (i % 7 == 0) w->setProperty("flowStretch", 1);
      if (askEach) box.flowLayout();
    }
    EXPECT_EQ(box.flowLayout()->count(), kChildren);
    EXPECT_EQ(l->stretch(7), 1);
    EXPECT_EQ(l->stretch(8), 0);
    EXPECT_LT(l->looked, 4LL * kChildren) << (askEach ? "asked after each" : "all at once");
  }
}

}  // namespace
}  // namespace flow
