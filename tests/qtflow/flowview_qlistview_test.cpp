// The model view against QListView as a wrapping flow (list mode, left to right, wrapping):
// each case runs the same steps on both views and the flow view must answer as the list view
// does, where both lay out the same places.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "qtflow/flowview.h"
#include "tests/qtflow/qt_messages.h"

namespace {

using flow::FlowView;

// Puts a QListView and a FlowView through the same steps and expects the same outcome. A test
// builds each view with Make, gives it a model filled by Fill, brings it up with Show where it
// must be on screen, and stores what it saw in a two-element array indexed by the Peer value. The
// comparison comes after both views have run, so the list view's answer serves as the expected
// value. Two tests use the flow view alone: one for keys where it differs on purpose, and one for
// its row queries, which QListView does not have.
enum class Peer { kList, kFlow };
// The order matches the enumerators' values: slot 0 of a result array is the list view's, slot 1
// the flow view's. Some checks read one slot alone, so renumbering Peer would point them at the
// wrong view.
constexpr Peer kPeers[] = {Peer::kList, Peer::kFlow};

// Both views alike: no frame, no scroll bars taking room, scrolling by pixels, no spacing;
// the list view as a wrapping flow.
std::unique_ptr<QAbstractItemView> Make(Peer peer, bool uniform = false) {
  std::unique_ptr<QAbstractItemView> view;
  if (peer == Peer::kList) {
    auto list = std::make_unique<QListView>();
    list->setViewMode(QListView::ListMode);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    // QListView's default is to keep its layout when resized. With Adjust it wraps again for the
    // new width, which the tests that resize the view depend on.
    list->setResizeMode(QListView::Adjust);
    list->setSpacing(0);
    list->setUniformItemSizes(uniform);
    view = std::move(list);
  } else {
    // Nothing but uniform sizes is set here, so the comparison also rests on FlowView's defaults
    // giving a left to right, wrapping flow without gaps.
    auto flowView = std::make_unique<FlowView>();
    flowView->setUniformItemSizes(uniform);
    view = std::move(flowView);
  }
  // Without a frame and with the bars off, the viewport is as large as the widget: a width of 260
  // holds five items of 50, with 10 px left over.
  view->setFrameShape(QFrame::NoFrame);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // In pixel mode a scroll bar's value is a distance, so an offset of 50 means one row of 50 px
  // items. The tests set and compare values on that footing.
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  return view;
}

// rows x columns items of 50 x 50 named "row,column".
void Fill(QStandardItemModel& model, int rows, int columns = 1, QSize size = QSize(50, 50)) {
  // Clearing also resets the model, so a second Fill on a model in use reaches the view as a
  // reset, not as single row removals.
  model.clear();
  model.setRowCount(rows);
  model.setColumnCount(columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      auto* item = new QStandardItem(QStringLiteral("%1,%2").arg(r).arg(c));
      // The default delegate returns this role as the item's size hint. A delegate with its own
      // sizeHint, such as SizedDelegate, ignores it.
      item->setData(size, Qt::SizeHintRole);
      // The model takes ownership of the item, so nothing here deletes it.
      model.setItem(r, c, item);
    }
}

// Handling one event can queue another, such as a delayed layout that asks for a repaint. Three
// passes let such follow-up work finish before a test reads the view.
void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Returns void because ASSERT_TRUE needs that. A failed wait is recorded and leaves this function,
// while the calling test goes on.
void Show(QAbstractItemView& view, QSize size) {
  // Resizing before the show makes the first layout on screen already one for this size.
  view.resize(size);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  Settle();
}

// Collects the rects of column 0 in viewport coordinates, so they shift with the scroll offset:
// two views compare equal when both their layouts and their offsets agree. A row without a place
// gives an invalid rect, which keeps the list index equal to the model row.
std::vector<QRect> Rects(const QAbstractItemView& view) {
  std::vector<QRect> out;
  const QAbstractItemModel* m = view.model();
  for (int i = 0; i < m->rowCount(view.rootIndex()); ++i)
    out.push_back(view.visualRect(m->index(i, 0, view.rootIndex())));
  return out;
}

// ---- keys

struct KeyCase {
  const char* name;
  std::set<int> disabled;
  int current;  // -1: none
  Qt::Key key;
};

// 15 items, five a row in three rows: 0-4, 5-9, 10-14.
TEST(FlowViewAsQListView, KeysPassDisabledItems) {
  // No target row is written here: wherever the list view lands is the answer expected of the flow
  // view.
  const KeyCase cases[] = {
      {"right over one", {3}, 2, Qt::Key_Right},
      {"left over one", {3}, 4, Qt::Key_Left},
      {"right over the row's end", {3, 4}, 2, Qt::Key_Right},
      {"left over the row's start", {5, 6}, 7, Qt::Key_Left},
      {"right at the last usable", {13, 14}, 12, Qt::Key_Right},
      {"down over a row", {5, 6, 7, 8, 9}, 2, Qt::Key_Down},
      {"up over a row", {5, 6, 7, 8, 9}, 12, Qt::Key_Up},
      {"down to nothing usable", {10, 11, 12, 13, 14}, 7, Qt::Key_Down},
      {"first key, the first disabled", {0}, -1, Qt::Key_Right},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    int landed[2] = {};
    for (Peer peer : kPeers) {
      // Declared before the view in each pass, so the view is destroyed first and does not outlive
      // its model.
      QStandardItemModel model;
      Fill(model, 15);
      for (int r : c.disabled) model.item(r)->setEnabled(false);
      auto view = Make(peer);
      view->setModel(&model);
      // Three rows of 50 px take 150 of the 200 px height, so all 15 items are visible and no key
      // press has to scroll.
      Show(*view, QSize(260, 200));
      // A view that receives the focus may make an item current by itself. The case without a
      // current item therefore clears it after Show, right before the key.
      if (c.current >= 0)
        view->setCurrentIndex(model.index(c.current, 0));
      else
        view->selectionModel()->clearCurrentIndex();
      QTest::keyClick(view.get(), c.key);
      // The row is -1 if no item is current, so a key that selects nothing can be compared as
      // well.
      landed[static_cast<int>(peer)] = view->currentIndex().row();
    }
    EXPECT_EQ(landed[1], landed[0]) << "FlowView lands where QListView does";
  }
}

// Where the flow view parts from QListView on purpose. QListView's Home and End offer the first
// and last row even when disabled, so the key does nothing; the flow view's go to the first and
// last usable item. Where the item straight below is disabled, QListView looks further down
// the same strip; the flow view's Down goes to the neighbouring row's usable item nearest the
// current one, as it does where rows differ in length.
TEST(FlowViewAsQListView, KeysPassDisabledItemsAtTheEnds) {
  struct Case {
    const char* name;
    std::set<int> disabled;
    int current;
    Qt::Key key;
    int to;
  };
  // The rows are 0-4, 5-9 and 10-14. For Down from 2 with 7 disabled, item 2 has its centre at x =
  // 125, and 6 and 8 have theirs at 75 and 175. Both are 50 px away, and the expected 6 says that
  // a tie goes to the earlier item.
  const Case cases[] = {
      {"home on a disabled first", {0, 1}, 3, Qt::Key_Home, 2},
      {"end on a disabled last", {14}, 2, Qt::Key_End, 13},
      {"down onto a disabled one", {7}, 2, Qt::Key_Down, 6},
      {"up onto a disabled one", {7}, 12, Qt::Key_Up, 6},
      {"page down onto a disabled row", {10, 11, 12, 13, 14}, 2, Qt::Key_PageDown, 7},
      {"page up onto a disabled row", {0, 1, 2, 3, 4}, 12, Qt::Key_PageUp, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStandardItemModel model;
    Fill(model, 15);
    for (int r : c.disabled) model.item(r)->setEnabled(false);
    auto view = Make(Peer::kFlow);
    view->setModel(&model);
    Show(*view, QSize(260, 200));
    view->setCurrentIndex(model.index(c.current, 0));
    QTest::keyClick(view.get(), c.key);
    EXPECT_EQ(view->currentIndex().row(), c.to);
  }
}

// ---- the model column

int SetColumn(QAbstractItemView& view, int column) {
  // The cast tells the two kinds of view apart; whatever is not a QListView is taken to be a
  // FlowView, so pass only views from Make. The result is read back from the view, which shows the
  // column it kept after a refusal.
  if (auto* list = qobject_cast<QListView*>(&view)) {
    list->setModelColumn(column);
    return list->modelColumn();
  }
  auto& flowView = static_cast<FlowView&>(view);
  flowView.setModelColumn(column);
  return flowView.modelColumn();
}

TEST(FlowViewAsQListView, RefusesAColumnTheModelLacks) {
  struct Case {
    const char* name;
    int columns;  // 0: no model yet
    std::vector<int> set;
    bool refusedLast;
  };
  // Several cases set a valid column first, so a refusal has something to preserve: after 1 and
  // then INT_MAX the two views must agree on what is left. With two columns the valid ones are 0
  // and 1, which makes 2 the nearest value out of range.
  const Case cases[] = {
      {"in range", 3, {2}, false},    {"INT_MAX of 3", 3, {1, INT_MAX}, true},
      {"7 of 2", 2, {1, 7}, true},    {"one past the last", 2, {2}, true},
      {"negative", 2, {1, -1}, true}, {"before a model", 0, {1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct Outcome {
      int column = 0;
      bool shown = false;
      bool operator==(const Outcome&) const = default;
    } outcome[2];
    for (Peer peer : kPeers) {
      QStandardItemModel model;
      // The case without a model has 0 columns, yet the model attached later needs at least one
      // for its items to have a place.
      Fill(model, 6, std::max(c.columns, 1));
      auto view = Make(peer);
      if (c.columns > 0) view->setModel(&model);
      Show(*view, QSize(260, 200));
      WarningLog log;
      int column = 0;
      // Only the column read after the last call is kept, matching refusedLast, which speaks of
      // the last value.
      for (int k : c.set) column = SetColumn(*view, k);
      if (peer == Peer::kFlow) {
        // Checked both ways: a refused column must warn, and an accepted one must not.
        EXPECT_EQ(log.Contains("setModelColumn"), c.refusedLast) << "a refusal says why";
      }
      // For the case that set its column before any model, this is where the model arrives and the
      // column kept meets real items.
      view->setModel(&model);
      Settle();
      outcome[static_cast<int>(peer)] = {column,
                                         view->visualRect(model.index(0, column)).isValid()};
    }
    EXPECT_EQ(outcome[1].column, outcome[0].column) << "the column kept";
    EXPECT_EQ(outcome[1].shown, outcome[0].shown) << "its items shown";
  }
}

// ---- hidden rows

void HideRow(QAbstractItemView& view, int row) {
  if (auto* list = qobject_cast<QListView*>(&view))
    list->setRowHidden(row, true);
  else
    static_cast<FlowView&>(view).setRowHidden(row, true);
}

TEST(FlowViewAsQListView, SelectsAllButHiddenRows) {
  using Mode = QAbstractItemView::SelectionMode;
  struct Case {
    std::set<int> hidden;
    Mode mode;
    QAbstractItemView::SelectionBehavior behavior = QAbstractItemView::SelectItems;
  };
  const Case cases[] = {
      {{0}, QAbstractItemView::ExtendedSelection},
      {{0, 3, 5}, QAbstractItemView::MultiSelection},
      {{2, 3}, QAbstractItemView::ExtendedSelection, QAbstractItemView::SelectRows},
      {{0}, QAbstractItemView::ContiguousSelection},
      {{1}, QAbstractItemView::SingleSelection},
      {{}, QAbstractItemView::ExtendedSelection},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.hidden.size() << " hidden");
    // Pairs of row and column in a set: the order in which a view reports its selection does not
    // matter, but a second column chosen by SelectRows does.
    std::set<std::pair<int, int>> selected[2];
    for (Peer peer : kPeers) {
      QStandardItemModel model;
      Fill(model, 6, 2);
      auto view = Make(peer);
      view->setModel(&model);
      view->setSelectionMode(c.mode);
      view->setSelectionBehavior(c.behavior);
      // Hiding comes after setModel, since the row numbers refer to the model the view already
      // has.
      for (int r : c.hidden) HideRow(*view, r);
      Show(*view, QSize(260, 200));
      view->selectAll();
      for (const QModelIndex& i : view->selectionModel()->selectedIndexes())
        selected[static_cast<int>(peer)].insert({i.row(), i.column()});
    }
    EXPECT_EQ(selected[1], selected[0]);
  }
}

TEST(FlowViewAsQListView, ShowsEveryRowAgainAfterAReset) {
  for (const bool uniform : {false, true}) {
    SCOPED_TRACE(uniform ? "uniform sizes" : "sizes asked");
    struct Outcome {
      std::vector<bool> shown;
      std::set<int> selected;
      bool operator==(const Outcome&) const = default;
    } outcome[2];
    for (Peer peer : kPeers) {
      QStandardItemModel model;
      Fill(model, 8);
      auto view = Make(peer, uniform);
      view->setModel(&model);
      view->setSelectionMode(QAbstractItemView::ExtendedSelection);
      Show(*view, QSize(260, 200));
      // Hidden through the view, not the model, so the reset below has to drop state that the view
      // itself holds.
      HideRow(*view, 2);
      HideRow(*view, 5);
      Settle();
      Fill(model, 8);  // a reset
      Settle();
      Outcome& o = outcome[static_cast<int>(peer)];
      for (const QRect& r : Rects(*view)) o.shown.push_back(r.isValid());
      // A range selected from the first item to the last.
      view->setCurrentIndex(model.index(0, 0));
      // Shift extends the selection from item 0 to item 7. The range crosses rows 2 and 5, so a
      // row still treated as hidden would be missing from the selection even if its rect were
      // valid.
      QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                        view->visualRect(model.index(7, 0)).center());
      for (const QModelIndex& i : view->selectionModel()->selectedIndexes())
        o.selected.insert(i.row());
    }
    EXPECT_EQ(outcome[1].shown, outcome[0].shown);
    EXPECT_EQ(outcome[1].selected, outcome[0].selected);
  }
}

TEST(FlowViewAsQListView, FlowsForItsSizeBeforeTheFirstShow) {
  struct Case {
    const char* name;
    QSize item, view;
    bool uniform;
    bool resizeAgain;  // resized once more after the first query
  };
  // Hiding the even rows leaves 20 items: 1, 3, 5 and so on. One a row at 25 px each, offset 50
  // passes two rows and puts row 5 at the top. Five a row at 50 px, it passes one row and puts row
  // 11 there.
  const Case cases[] = {
      {"one a row, uniform", {50, 25}, {60, 100}, true, false},
      {"one a row, each asked", {50, 25}, {60, 100}, false, false},
      {"five a row, uniform", {50, 50}, {260, 100}, true, false},
      {"resized again", {50, 50}, {260, 100}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct Outcome {
      int first = -1, atOffset = -1, range = -1;
      bool operator==(const Outcome&) const = default;
    } outcome[2];
    for (Peer peer : kPeers) {
      QStandardItemModel model;
      Fill(model, 40, 1, c.item);
      auto view = Make(peer, c.uniform);
      view->setModel(&model);
      for (int r = 0; r < 40; r += 2) HideRow(*view, r);
      // Qt holds back the resize event of a widget that is not visible until it is shown, so the
      // layout has to work from the widget's size without waiting for that event.
      view->resize(c.resizeAgain ? QSize(400, 300) : c.view);
      Outcome& o = outcome[static_cast<int>(peer)];
      // The query brings the layout about. It also has to precede setValue below, because a scroll
      // bar clamps its value to the range it has at that moment.
      o.first = view->indexAt(QPoint(0, 0)).row();
      if (c.resizeAgain) {
        view->resize(c.view);
        model.setData(model.index(1, 0), "again");  // the list view lays out again on a change
        o.first = view->indexAt(QPoint(0, 0)).row();
      }
      view->verticalScrollBar()->setValue(50);
      o.atOffset = view->indexAt(QPoint(0, 0)).row();
      o.range = view->verticalScrollBar()->maximum();
      // Guards the premise: had the view become visible, the case would no longer test a layout
      // before the first show.
      ASSERT_FALSE(view->isVisible());
    }
    EXPECT_EQ(outcome[1].first, outcome[0].first) << "the first item";
    EXPECT_EQ(outcome[1].atOffset, outcome[0].atOffset) << "the item at the top at offset 50";
    EXPECT_EQ(outcome[1].range, outcome[0].range) << "the scroll range";
  }
}

// ---- scrolling

TEST(FlowViewAsQListView, KeepsTheSingleStepAProgramSets) {
  struct Outcome {
    int viewSet = 0, kept = 0, keptAgain = 0, otherBar = 0, handedBack = 0;
  } outcome[2];
  for (Peer peer : kPeers) {
    QStandardItemModel model;
    // 300 items at five a row make 60 rows, 3000 px in all, so there is plenty to scroll at each
    // size used here.
    Fill(model, 300);
    auto view = Make(peer);
    view->setModel(&model);
    Show(*view, QSize(260, 200));
    QScrollBar* v = view->verticalScrollBar();
    Outcome& o = outcome[static_cast<int>(peer)];
    o.viewSet = v->singleStep();
    v->setSingleStep(1);
    // A resize updates the view's geometry, the moment at which it could overwrite the step with
    // its own. A second value and a second resize follow, to show that the latest setting is the
    // one kept.
    view->resize(310, 250);
    Settle();
    o.kept = v->singleStep();
    v->setSingleStep(5);
    view->resize(200, 150);
    Settle();
    o.keptAgain = v->singleStep();
    o.otherBar = view->horizontalScrollBar()->singleStep();
    // A change of scroll mode hands the step back to the view.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->resize(260, 200);
    Settle();
    o.handedBack = v->singleStep();
  }
  // The steps the views choose for themselves are not compared with each other, only required to
  // exceed 1, the value set by the program above. The kept values must match exactly.
  EXPECT_GT(outcome[1].viewSet, 1) << "the view steps by more than a pixel";
  EXPECT_EQ(outcome[1].kept, outcome[0].kept);
  EXPECT_EQ(outcome[1].keptAgain, outcome[0].keptAgain);
  EXPECT_GT(outcome[1].otherBar, 1) << "the other bar stays the view's";
  EXPECT_GT(outcome[0].handedBack, 1);
  EXPECT_GT(outcome[1].handedBack, 1);
}

// ---- models that change under the view

// Keeps the source rows a predicate accepts.
class Filter : public QSortFilterProxyModel {
 public:
  void Keep(std::function<bool(int)> keep) {
    keep_ = std::move(keep);
    invalidateFilter();
  }

 protected:
  // An empty keep_ accepts each row, so the proxy passes the whole source through until Keep is
  // called. The predicate gets source row numbers, not the proxy's.
  bool filterAcceptsRow(int row, const QModelIndex&) const override { return !keep_ || keep_(row); }

 private:
  std::function<bool(int)> keep_;
};

TEST(FlowViewAsQListView, AFilterLeavingLessThanAViewportScrollsToTheStart) {
  struct Case {
    const char* name;
    std::function<bool(int)> keep;
    int offset;  // -1: the end
  };
  // Each predicate keeps 15 of 300 rows, for example 7, 27, up to 287 for the remainder 7. With
  // the bars off that shrinks the content from 3000 px to 150, less than the 200 px viewport, so
  // no offset but 0 remains. Offset 1350 is the top of row 27, which starts with item 135.
  const Case cases[] = {
      {"the first rows, scrolled a little", [](int r) { return r < 15; }, 270},
      {"every 20th, scrolled a little", [](int r) { return r % 20 == 0; }, 270},
      {"the last rows, at the end", [](int r) { return r >= 285; }, -1},
      {"every 20th, at the end", [](int r) { return r % 20 == 7; }, -1},
      {"a run in the middle, scrolled a little", [](int r) { return r >= 135 && r < 150; }, 270},
      {"a run in the middle, scrolled to it", [](int r) { return r >= 135 && r < 150; }, 1350},
      {"a run in the middle, at the end", [](int r) { return r >= 135 && r < 150; }, -1},
  };
  for (const Case& c : cases)
    for (int variant = 0; variant < 8; ++variant) {
      // Each bit of the variant switches one option, so the eight values cover all combinations: 5
      // is binary 101, uniform sizes with bars as needed but no current item.
      const bool uniform = variant & 1, current = variant & 2, bars = variant & 4;
      SCOPED_TRACE(testing::Message()
                   << c.name << (uniform ? ", uniform" : "") << (current ? ", current" : "")
                   << (bars ? ", bar as needed" : ""));
      std::vector<QRect> rects[2];
      int offset[2] = {};
      for (Peer peer : kPeers) {
        QStandardItemModel model;
        Fill(model, 300);
        Filter proxy;
        proxy.setSourceModel(&model);
        auto view = Make(peer, uniform);
        if (bars) {
          view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
          view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        }
        view->setModel(&proxy);
        Show(*view, QSize(260, 200));
        QScrollBar* v = view->verticalScrollBar();
        v->setValue(c.offset < 0 ? v->maximum() : c.offset);
        Settle();
        // The current item may or may not survive the filter. With the bars off, offset 270 makes
        // item 25 current, which the first two predicates drop, while offset 1350 makes it 135,
        // which the middle run keeps.
        if (current) view->setCurrentIndex(view->indexAt(QPoint(10, 10)));
        proxy.Keep(c.keep);
        ASSERT_EQ(proxy.rowCount(), 15);
        // Read before the event loop runs again, so the view must answer for the filtered model
        // immediately. The offset is read only after Settle.
        rects[static_cast<int>(peer)] = Rects(*view);
        Settle();
        offset[static_cast<int>(peer)] = v->value();
      }
      EXPECT_EQ(rects[1], rects[0]) << "at once";
      EXPECT_EQ(offset[1], offset[0]);
    }
}

// ---- delegates

// A delegate whose items are all of one size the test changes.
class SizedDelegate : public QStyledItemDelegate {
 public:
  // Changing this tells the view nothing; the test must emit sizeHintChanged or install another
  // delegate for the new size to be noticed.
  QSize size{30, 20};
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return size; }
};

TEST(FlowViewAsQListView, TakesTheSizeADelegateSaysChanged) {
  enum class Change { kSignal, kSignalForNoItem, kNewDelegate };
  struct Case {
    const char* name;
    bool uniform;
    bool perColumn;  // the delegate serves the view's column only
    Change change;
  };
  const Case cases[] = {
      {"each item asked", false, false, Change::kSignal},
      {"uniform sizes", true, false, Change::kSignal},
      {"the column's delegate", false, true, Change::kSignal},
      {"for no item", false, false, Change::kSignalForNoItem},
      {"a new delegate", false, false, Change::kNewDelegate},
      {"a new delegate of the column", false, true, Change::kNewDelegate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<QRect> rects[2];
    for (Peer peer : kPeers) {
      QStandardItemModel model;
      Fill(model, 12);
      // Views do not own their delegates, so both are declared before the view and outlive it.
      SizedDelegate delegate, another;
      another.size = QSize(50, 50);
      auto view = Make(peer, c.uniform);
      auto use = [&](SizedDelegate* d) {
        if (c.perColumn)
          view->setItemDelegateForColumn(0, d);
        else
          view->setItemDelegate(d);
      };
      use(&delegate);
      view->setModel(&model);
      Show(*view, QSize(260, 200));
      // Makes sure the old size is in use first, as otherwise matching rects at the end would not
      // prove that a change was followed.
      ASSERT_EQ(view->visualRect(model.index(0, 0)).size(), QSize(30, 20));
      delegate.size = QSize(50, 50);
      // By now both delegates answer 50 x 50. The 12 items go from eight a row at 30 px to rows of
      // 5, 5 and 2. The signal names item 0 or no item at all, though the size of all items has
      // changed.
      if (c.change == Change::kNewDelegate)
        use(&another);
      else
        emit delegate.sizeHintChanged(c.change == Change::kSignal ? model.index(0, 0)
                                                                  : QModelIndex());
      Settle();
      rects[static_cast<int>(peer)] = Rects(*view);
      view->setModel(nullptr);
    }
    EXPECT_EQ(rects[1], rects[0]);
  }
}

// ---- the rows, as FlowLayout answers for its own

TEST(FlowView, AnswersForItsRowsAsTheLayoutDoes) {
  for (const bool uniform : {false, true}) {
    SCOPED_TRACE(uniform ? "uniform sizes" : "sizes asked");
    QStandardItemModel model, other;
    // The second column makes index (1, 1) valid, so rowOf is tested with a real index of a column
    // the view does not show.
    Fill(model, 15, 2);
    Fill(other, 15);
    FlowView view;
    view.setUniformItemSizes(uniform);
    view.setFrameShape(QFrame::NoFrame);
    view.setModel(&model);
    // The 12 items left stand as 1-5, then 6 and 8-11, then 12 and 13, so the rows' first items
    // are 1, 6 and 12 and their last ones 5, 11 and 13.
    for (int r : {0, 7, 14}) view.setRowHidden(r, true);
    Show(view, QSize(260, 200));
    // The rows as the items stand on screen: each shown item's row by its top.
    std::map<int, std::vector<int>> byTop;
    for (int i = 0; i < 15; ++i)
      if (!view.isRowHidden(i)) byTop[view.visualRect(model.index(i, 0)).top()].push_back(i);
    // An assertion that stops the test, because the loop below numbers the rows by counting
    // through byTop. The map sorts by top edge, which is the row order in a flow that runs
    // downwards.
    ASSERT_EQ(view.rowCount(), static_cast<int>(byTop.size()));
    int row = 0;
    for (const auto& [top, items] : byTop) {
      EXPECT_EQ(view.firstInRow(row), items.front()) << "row " << row;
      EXPECT_EQ(view.lastInRow(row), items.back()) << "row " << row;
      for (int i : items) EXPECT_EQ(view.rowOf(model.index(i, 0)), row) << "item " << i;
      ++row;
    }
    struct NotInARow {
      const char* name;
      QModelIndex index;
    };
    const NotInARow none[] = {
        {"a hidden first item", model.index(0, 0)}, {"a hidden item inside", model.index(7, 0)},
        {"a hidden last item", model.index(14, 0)}, {"another column", model.index(1, 1)},
        {"another model", other.index(1, 0)},       {"no index", QModelIndex()},
    };
    for (const NotInARow& n : none) EXPECT_EQ(view.rowOf(n.index), -1) << n.name;
    // Valid rows run from 0 to rowCount() - 1, so rowCount() itself is the first value past the
    // end.
    for (int r : {-1, view.rowCount(), INT_MAX}) {
      EXPECT_EQ(view.firstInRow(r), -1) << "row " << r;
      EXPECT_EQ(view.lastInRow(r), -1) << "row " << r;
    }
  }
}

}  // namespace
