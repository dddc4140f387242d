// The generic QLayout behaviour Qt's own layout tests check, run on FlowLayout and, side by
// side, on QHBoxLayout: every expectation is the box layout's, on cases where a flow that
// holds its items in one row means the same.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSpacerItem>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "qtflow/flowlayout.h"
#include "tests/qtflow/qt_messages.h"
#include "tests/qtflow/qt_print.h"
#include "tests/qtflow/qt_widgets.h"

namespace flow {
namespace {

// A layout of the type under test that counts its placings.
template <class L>
class Counted : public L {
 public:
  using L::L;
  // A test sets this to zero before the step it measures, since showing the window already places
  // the layout.
  int placed = 0;
  void setGeometry(const QRect& r) override {
    ++placed;
    // The base class still does the placing, so counting changes nothing in how the layout
    // behaves.
    L::setGeometry(r);
  }
};

// Counts the layout requests a widget receives.
class RequestCounter : public QObject {
 public:
  int requests = 0;
  // Returning false lets the request go on to the window. Were it swallowed here, the layout would
  // not be activated and nothing would be placed.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::LayoutRequest) ++requests;
    return false;
  }
};

// A window whose layout of the type under test holds three widgets of 30 x 20, with
// margins of 3 and gaps of 4.
template <class L>
struct Three {
  // Built on the window, the layout makes each added widget a child of it, so the raw pointers
  // below need no deletion: they go with the window. One row measures 3 + 30 + 4 + 30 + 4 + 30 + 3
  // = 104 wide and 3 + 20 + 3 = 26 high, the numbers behind the positions expected in the tests.
  Three() {
    layout = new Counted<L>(&window);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(4);
    for (QWidget*& w : widgets) {
      w = FixedWidget();
      layout->addWidget(w);
    }
  }
  void Show() {
    window.show();
    Settle();
  }
  QWidget window;
  Counted<L>* layout;
  QWidget* widgets[3];
};

// The fixture holds no state. Tests build their own window, because several change it before
// showing it or need a fresh one in a loop.
template <class L>
class LayoutContract : public ::testing::Test {};

using Layouts = ::testing::Types<QHBoxLayout, FlowLayout>;
class LayoutNames {
 public:
  // googletest calls this with the type's index and puts the result in the test name, in place of
  // the bare index it would use otherwise.
  template <class L>
  static std::string GetName(int) {
    return std::is_same_v<L, QHBoxLayout> ? "QHBoxLayout" : "FlowLayout";
  }
};
TYPED_TEST_SUITE(LayoutContract, Layouts, LayoutNames);

// ---- setLayout and re-parenting

TYPED_TEST(LayoutContract, SetLayoutAdoptsTheWidgetsOfTheLayoutAndItsNestedLayouts) {
  auto* l = new TypeParam;
  auto* a = FixedWidget();
  l->addWidget(a);
  EXPECT_EQ(a->parentWidget(), nullptr) << "a layout without a widget keeps its widgets";
  auto* nested = new TypeParam;
  auto* b = FixedWidget();
  nested->addWidget(b);
  l->addLayout(nested);
  EXPECT_EQ(nested->parent(), l);
  QWidget window;
  // Until here neither layout knows a widget. setLayout walks the items, nested layouts included,
  // and makes their widgets children of the window.
  window.setLayout(l);
  EXPECT_EQ(window.layout(), l);
  EXPECT_EQ(l->parentWidget(), &window);
  // A nested layout has a layout as its parent, so parentWidget() climbs the chain until it
  // reaches the window.
  EXPECT_EQ(nested->parentWidget(), &window);
  EXPECT_EQ(a->parentWidget(), &window);
  EXPECT_EQ(b->parentWidget(), &window);

  // A second layout is refused; the first stays.
  auto* second = new TypeParam;
  {
    WarningLog log;
    window.setLayout(second);
    EXPECT_TRUE(log.Contains("already has a layout"));
  }
  EXPECT_EQ(window.layout(), l);
  // The refused layout never got a parent, so the test still owns it.
  delete second;

  // A widget added to a layout of a window becomes the window's child.
  auto* c = FixedWidget();
  nested->addWidget(c);
  EXPECT_EQ(c->parentWidget(), &window);
}

TYPED_TEST(LayoutContract, AWidgetAddedToAnotherLayoutOfItsWindowMoves) {
  Three<TypeParam> t;
  auto* nested = new TypeParam;
  t.layout->addLayout(nested);
  // The widget is already held by the outer layout. Adding it elsewhere must drop the old entry
  // first, or two layouts would place the same widget. The outer layout goes from four items to
  // three, and the third widget moves from index 2 to 1.
  nested->addWidget(t.widgets[1]);
  EXPECT_EQ(t.layout->indexOf(t.widgets[1]), -1);
  EXPECT_EQ(nested->indexOf(t.widgets[1]), 0);
  EXPECT_EQ(t.layout->count(), 3) << "two widgets and the nested layout";
  EXPECT_EQ(t.layout->indexOf(t.widgets[2]), 1);
}

// ---- take, remove, replace, delete

TYPED_TEST(LayoutContract, TakeAndRemoveLeaveTheWidgetAChild) {
  Three<TypeParam> t;
  auto* spacer = new QSpacerItem(10, 10);
  t.layout->addItem(spacer);
  t.Show();
  // takeAt() hands the item to the caller, who deletes it. Deleting a widget's item does not
  // delete the widget.
  QLayoutItem* item = t.layout->takeAt(0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->widget(), t.widgets[0]);
  delete item;
  EXPECT_EQ(t.layout->count(), 3);
  EXPECT_EQ(t.widgets[0]->parentWidget(), &t.window);
  EXPECT_TRUE(t.widgets[0]->isVisible());
  t.layout->removeWidget(t.widgets[1]);
  EXPECT_EQ(t.layout->count(), 2);
  EXPECT_EQ(t.widgets[1]->parentWidget(), &t.window);
  // Unlike removeWidget(), which disposes of the item it made for the widget, removeItem() leaves
  // the item to the caller, hence the delete that follows.
  t.layout->removeItem(spacer);
  delete spacer;
  EXPECT_EQ(t.layout->count(), 1);
  EXPECT_EQ(t.layout->itemAt(0)->widget(), t.widgets[2]);
  // One item is left, so index 1 is just past the end and -1 just before the start. Both give null
  // instead of reading out of range.
  EXPECT_EQ(t.layout->takeAt(1), nullptr);
  EXPECT_EQ(t.layout->takeAt(-1), nullptr);
  EXPECT_EQ(t.layout->itemAt(1), nullptr);
}

TYPED_TEST(LayoutContract, ReplaceWidgetPutsTheNewWidgetInTheOldOnesPlace) {
  Three<TypeParam> t;
  auto* nested = new TypeParam;
  auto* deep = FixedWidget();
  nested->addWidget(deep);
  t.layout->addLayout(nested);
  t.Show();
  const QRect place = t.widgets[1]->geometry();

  auto* to = FixedWidget();
  // The caller owns the returned item, which still points to the old widget. The unique_ptr frees
  // the item and leaves the widget alone.
  std::unique_ptr<QLayoutItem> old(t.layout->replaceWidget(t.widgets[1], to));
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->widget(), t.widgets[1]);
  EXPECT_EQ(t.layout->indexOf(to), 1);
  EXPECT_EQ(t.layout->indexOf(t.widgets[1]), -1);
  EXPECT_EQ(t.layout->count(), 4);
  EXPECT_EQ(to->parentWidget(), &t.window);
  EXPECT_EQ(t.widgets[1]->parentWidget(), &t.window) << "the old widget stays a child";
  Settle();
  // The new widget has the old one's fixed size, so once laid out it must cover exactly the same
  // rectangle.
  EXPECT_EQ(to->geometry(), place);

  // In a nested layout, unless asked not to look there.
  auto* deeper = FixedWidget();
  // The default search goes into nested layouts; this option stops it at the direct items. The
  // failed call must leave both widgets as they were, because the next line uses them again.
  EXPECT_EQ(t.layout->replaceWidget(deep, deeper, Qt::FindDirectChildrenOnly), nullptr);
  std::unique_ptr<QLayoutItem> nestedOld(t.layout->replaceWidget(deep, deeper));
  ASSERT_NE(nestedOld, nullptr);
  EXPECT_EQ(nestedOld->widget(), deep);
  EXPECT_EQ(nested->indexOf(deeper), 0);

  // Nothing to replace: no item, and the new widget is left alone.
  QWidget stranger;
  auto* unused = FixedWidget();
  EXPECT_EQ(t.layout->replaceWidget(&stranger, unused), nullptr);
  EXPECT_EQ(unused->parentWidget(), nullptr);
  EXPECT_EQ(t.layout->replaceWidget(to, to), nullptr);
  EXPECT_EQ(t.layout->replaceWidget(nullptr, unused), nullptr);
  EXPECT_EQ(t.layout->replaceWidget(to, nullptr), nullptr);
  EXPECT_EQ(t.layout->indexOf(to), 1);
  // No layout took this widget and it has no parent, so it has to be deleted by hand.
  delete unused;
}

TYPED_TEST(LayoutContract, DeletedWidgetsAndLayoutsLeaveTheLayout) {
  // Held by pointer so that the window can be destroyed in mid-test, while the QPointer at the end
  // watches its layout.
  auto t = std::make_unique<Three<TypeParam>>();
  auto* nested = new TypeParam;
  t->layout->addLayout(nested);
  t->Show();
  // The entry goes during the delete, with no event loop run in between: four items become three,
  // and the last widget moves up to index 1.
  delete t->widgets[1];
  EXPECT_EQ(t->layout->count(), 3);
  EXPECT_EQ(t->layout->indexOf(t->widgets[2]), 1);
  delete nested;
  EXPECT_EQ(t->layout->count(), 2);
  Settle();
  // Deleting the layout leaves the widgets; deleting the window deletes its layout.
  delete t->window.layout();
  EXPECT_EQ(t->window.layout(), nullptr);
  EXPECT_EQ(t->widgets[0]->parentWidget(), &t->window);
  auto* again = new TypeParam(&t->window);
  again->addWidget(t->widgets[0]);
  QPointer<QLayout> watch(again);
  t.reset();
  EXPECT_TRUE(watch.isNull());
}

// ---- refusals

TYPED_TEST(LayoutContract, RefusesWhatCannotBeAnItem) {
  // The layout under test is nested and empty. Its parent widget is therefore the window and its
  // parent layout is t.layout, which is what makes adding either of them a cycle.
  Three<TypeParam> t;
  auto* l = new TypeParam;
  t.layout->addLayout(l);
  QWidget other;
  auto* otherLayout = new TypeParam(&other);
  auto* claimed = new TypeParam;
  otherLayout->addLayout(claimed);
  struct Refusal {
    const char* name;
    std::function<void()> call;
  };
  const std::vector<Refusal> refusals = {
      {"addWidget(nullptr)", [&] { l->addWidget(nullptr); }},
      {"insertWidget(0, nullptr)", [&] { l->insertWidget(0, nullptr); }},
      {"addWidget(parent)", [&] { l->addWidget(&t.window); }},
      {"insertWidget(0, parent)", [&] { l->insertWidget(0, &t.window); }},
      {"addLayout(itself)", [&] { l->addLayout(l); }},
      {"addLayout(a layout of another)", [&] { l->addLayout(claimed); }},
      {"addLayout(a widget's layout)", [&] { l->addLayout(otherLayout); }},
      {"addLayout(its parent layout)", [&] { l->addLayout(t.layout); }},
  };
  for (const Refusal& r : refusals) {
    // A new log for each call, so that a warning from one refusal cannot satisfy the check of the
    // next.
    WarningLog log;
    r.call();
    EXPECT_EQ(l->count(), 0) << r.name;
    EXPECT_GE(log.Count(), 1) << r.name;
  }
  EXPECT_EQ(claimed->parent(), otherLayout);
  t.Show();
  // The claimed layout goes with its own; nothing here refers to it.
  delete otherLayout;
}

// ---- size constraints, adjustSize, closestAcceptableSize

TYPED_TEST(LayoutContract, SizeConstraintsBoundTheParent) {
  for (QLayout::SizeConstraint c :
       {QLayout::SetDefaultConstraint, QLayout::SetNoConstraint, QLayout::SetMinimumSize,
        QLayout::SetFixedSize, QLayout::SetMaximumSize, QLayout::SetMinAndMaxSize}) {
    // A fresh window for each constraint, since the bounds one constraint sets on the window would
    // carry over to the next.
    Three<TypeParam> t;
    t.layout->setSizeConstraint(c);
    t.window.resize(300, 200);
    t.Show();
    const QSize min = t.layout->totalMinimumSize(), max = t.layout->totalMaximumSize();
    const bool setsMin = c == QLayout::SetDefaultConstraint || c == QLayout::SetMinimumSize ||
                         c == QLayout::SetMinAndMaxSize;
    const bool setsMax = c == QLayout::SetMaximumSize || c == QLayout::SetMinAndMaxSize;
    if (c == QLayout::SetFixedSize) {
      // Both bounds equal the hint, so the size of 300 x 200 asked for above gives way to it.
      EXPECT_EQ(t.window.minimumSize(), t.layout->totalSizeHint()) << c;
      EXPECT_EQ(t.window.maximumSize(), t.layout->totalSizeHint()) << c;
      EXPECT_EQ(t.window.size(), t.layout->totalSizeHint()) << c;
    } else {
      // Where the constraint sets no bound, the window keeps Qt's defaults: a minimum of 0 x 0 and
      // a maximum of QWIDGETSIZE_MAX each way.
      EXPECT_EQ(t.window.minimumSize(), setsMin ? min : QSize(0, 0)) << c;
      EXPECT_EQ(t.window.maximumSize(), setsMax ? max : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
          << c;
    }
    // The widgets' sizes are theirs in every case.
    for (QWidget* w : t.widgets) EXPECT_EQ(w->size(), QSize(30, 20)) << c;
  }
}

TYPED_TEST(LayoutContract, AdjustSizeTakesTheSizeHint) {
  Three<TypeParam> t;
  // Without a constraint the window stays at 500 x 400 when shown, so it is adjustSize() that
  // brings it to the hint.
  t.layout->setSizeConstraint(QLayout::SetNoConstraint);
  t.window.resize(500, 400);
  t.Show();
  t.window.adjustSize();
  Settle();
  EXPECT_EQ(t.window.size(), t.layout->totalSizeHint());
  // One row: the widgets side by side from the left margin, a gap apart.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(t.widgets[i]->geometry(), QRect(3 + 34 * i, 3, 30, 20)) << "widget " << i;
}

TYPED_TEST(LayoutContract, ClosestAcceptableSizeKeepsToTheLayout) {
  Three<TypeParam> t;
  t.Show();
  const QSize min = t.layout->totalMinimumSize();
  // Too small both ways, wide but flat, narrow but tall, and ample.
  for (const QSize& asked : {QSize(1, 1), QSize(500, 1), QSize(60, 300), QSize(2000, 2000)}) {
    const QSize got = QLayout::closestAcceptableSize(&t.window, asked);
    EXPECT_GE(got.width(), std::min(asked.width(), min.width())) << asked.width();
    EXPECT_GE(got.width(), min.width()) << asked.width();
    EXPECT_GE(got.height(), min.height()) << asked.width();
    // Where height depends on width, the plain minimum height is not enough: at the width granted,
    // the content may need more.
    if (t.layout->hasHeightForWidth()) {
      EXPECT_GE(got.height(), t.layout->minimumHeightForWidth(got.width())) << asked.width();
    }
    // True when the request is at least the minimum both ways. The width must then come back
    // unchanged, while the height may still grow to fit it.
    if (asked.expandedTo(min) == asked) {
      EXPECT_EQ(got.width(), asked.width());
    }
  }
}

// ---- layout requests, invalidation, hidden items

TYPED_TEST(LayoutContract, ChangesCoalesceIntoOneLayoutRequest) {
  Three<TypeParam> t;
  // Keeps the layout from changing the window's bounds, which could resize the window and place
  // the items a further time.
  t.layout->setSizeConstraint(QLayout::SetNoConstraint);
  t.window.resize(400, 100);
  t.Show();
  RequestCounter counter;
  // Installed after showing, so the requests that showing causes are not counted.
  t.window.installEventFilter(&counter);
  t.layout->placed = 0;
  for (int i = 0; i < 10; ++i) {
    QWidget* w = FixedWidget();
    // Hidden explicitly, a widget stays hidden when added to a visible window's layout, so these
    // ten take no room in the row.
    w->hide();
    t.layout->addWidget(w);
  }
  t.layout->addItem(new QSpacerItem(10, 10));
  t.layout->setSpacing(2);
  t.layout->setContentsMargins(1, 1, 1, 1);
  t.widgets[0]->setFixedSize(35, 20);
  t.layout->invalidate();
  EXPECT_EQ(t.layout->placed, 0) << "nothing is placed before the event loop runs";
  Settle();
  // Each change posts a request, but Qt merges those still waiting for the same widget. One event
  // arrives and leads to one placing.
  EXPECT_EQ(counter.requests, 1);
  EXPECT_EQ(t.layout->placed, 1);
  EXPECT_EQ(t.widgets[0]->size(), QSize(35, 20));
}

TYPED_TEST(LayoutContract, InvalidateTakesNewSizesIntoAccount) {
  Three<TypeParam> t;
  // The window follows the hint exactly, so no spare width can shift the items and their positions
  // can be computed.
  t.layout->setSizeConstraint(QLayout::SetFixedSize);
  t.Show();
  const int before = t.layout->sizeHint().width();
  t.widgets[1]->setFixedSize(60, 20);
  Settle();
  EXPECT_EQ(t.layout->sizeHint().width(), before + 30);
  // QRect::right() is the last pixel inside, hence the 1 before the gap of 4. The second widget
  // starts at 37 and is 60 wide, so right() is 96 and the third starts at 101.
  EXPECT_EQ(t.widgets[2]->x(), t.widgets[1]->geometry().right() + 1 + 4);
  // A change the layout is not told about shows once the layout is invalidated.
  auto* spacer = new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Fixed);
  t.layout->addItem(spacer);
  const int withSpacer = t.layout->sizeHint().width();
  // changeSize() does not notify the layout, which may go on using the hint it has stored. After
  // invalidate() the growth from 10 to 50 shows as 40.
  spacer->changeSize(50, 20, QSizePolicy::Fixed, QSizePolicy::Fixed);
  t.layout->invalidate();
  EXPECT_EQ(t.layout->sizeHint().width(), withSpacer + 40);
}

TYPED_TEST(LayoutContract, HiddenWidgetsTakeNoPlaceUnlessTheyKeepIt) {
  Three<TypeParam> t;
  t.layout->setSizeConstraint(QLayout::SetFixedSize);
  t.Show();
  const QSize all = t.layout->totalSizeHint();
  t.widgets[1]->hide();
  Settle();
  // The hidden widget takes its gap along: 30 + 4 = 34 less width, and the third widget moves from
  // 71 to 37.
  EXPECT_EQ(t.window.size(), all - QSize(34, 0));
  EXPECT_EQ(t.widgets[2]->x(), 3 + 34);
  t.widgets[1]->show();
  Settle();
  EXPECT_EQ(t.window.size(), all);
  EXPECT_EQ(t.widgets[2]->x(), 3 + 2 * 34);

  QSizePolicy keep = t.widgets[1]->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  t.widgets[1]->setSizePolicy(keep);
  t.widgets[1]->hide();
  Settle();
  EXPECT_EQ(t.window.size(), all);
  EXPECT_EQ(t.widgets[2]->x(), 3 + 2 * 34);

  for (QWidget* w : t.widgets) {
    // A new policy also clears the retain flag set above; with it, the second widget would still
    // take room and the layout would not be empty.
    w->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    w->hide();
  }
  Settle();
  EXPECT_TRUE(t.layout->isEmpty());
  // With nothing to place, the margins of 3 on each side are all that remains, with no gaps.
  EXPECT_EQ(t.layout->sizeHint(), QSize(6, 6));
}

// ---- height for width

TYPED_TEST(LayoutContract, ATopLevelFollowsItsLayoutsHeightForWidth) {
  QWidget window;
  auto* l = new TypeParam(&window);
  l->setContentsMargins(3, 3, 3, 3);
  auto* label = new QLabel(QString("word ").repeated(40));
  label->setWordWrap(true);
  l->addWidget(label);
  // An assertion, because the comparisons below mean nothing if the layout does not report a
  // height for width.
  ASSERT_TRUE(l->hasHeightForWidth());
  EXPECT_TRUE(window.hasHeightForWidth());
  for (int width : {80, 200, 400})
    EXPECT_EQ(window.heightForWidth(width), l->totalHeightForWidth(width)) << width;
  EXPECT_GT(window.heightForWidth(80), window.heightForWidth(400));
  // A height of 10 is too low for the wrapped text, so adjustSize() has to take the height from
  // the width.
  window.resize(200, 10);
  window.show();
  Settle();
  window.adjustSize();
  Settle();
  EXPECT_EQ(window.height(), l->totalHeightForWidth(window.width()));
  // bottom() is the last row of pixels inside the label. Adding 1 and the margin of 3 gives the
  // window's height, so the label fills it with nothing cut off or left over.
  EXPECT_EQ(label->geometry().bottom() + 1 + 3, window.height());
}

}  // namespace
}  // namespace flow
