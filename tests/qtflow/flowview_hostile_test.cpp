// The model view under use its happy paths miss: every row hidden, huge models met by the first
// focus, sizes and gaps at the int limit, items wider than the viewport, models that reset or
// filter while a drag runs, a plain proxy under a reorder, sizing to its rows in a layout, and
// icon-mode items as QListView draws them.
#include <gtest/gtest.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QDrag>
#include <QListView>
#include <QMimeData>
#include <QPixmap>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "qtflow/flowview.h"
#include "tests/qtflow/view_drop.h"

namespace {

using flow::FlowLayout;
using flow::FlowView;

// Rows of varied sizes that count how often the view asks for one.
class SizeCounter : public QAbstractListModel {
 public:
  // The default QSize is invalid (-1 by -1), and data() reads that as a request for varied sizes.
  // A valid size passed here makes every row that one size.
  explicit SizeCounter(int rows, QSize size = {}) : rows_(rows), size_(size) {}
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : rows_;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole) return QString::number(index.row());
    if (role != Qt::SizeHintRole) return {};
    // Only requests for the size hint reach this line, so asks measures layout work and not
    // painting or text lookups.
    ++asks;
    if (size_.isValid()) return size_;
    // The product is taken before the remainder: row 6 gives 30 + 42 % 41 = 31 wide and 16 + 30 %
    // 13 = 20 high. Widths stay within 30 to 70 and heights within 16 to 28, and they depend only
    // on the row, so two views of one model see the same sizes.
    return QSize(30 + index.row() * 7 % 41, 16 + index.row() * 5 % 13);
  }
  // Each role goes through data(), so a size fetched as part of a batch is counted in asks as
  // well.
  void multiData(const QModelIndex& index, QModelRoleDataSpan span) const override {
    for (QModelRoleData& d : span) d.setData(data(index, d.role()));
  }
  mutable long long asks = 0;

 private:
  int rows_;
  QSize size_;
};

// A shown view of the model at a size, laid out.
struct Shown {
  // The view keeps only a pointer to the model, so the model must outlive this struct. The tests
  // declare the model first for that reason.
  explicit Shown(QAbstractItemModel* model, QSize size = QSize(400, 300)) {
    view.setModel(model);
    view.resize(size);
    view.show();
    // Lays out at once instead of waiting for the event loop, so a test can ask for positions on
    // its next line.
    view.doItemsLayout();
  }
  FlowView view;
};

// ---- every row hidden

TEST(FlowViewHostile, ADropOverAViewOfHiddenRowsGoesAfterThem) {
  QStringListModel model(QStringList{"a", "b", "c"});
  QStringListModel other(QStringList{"x"});
  Shown shown(&model);
  FlowView& v = shown.view;
  v.setDragDropMode(QAbstractItemView::DragDrop);
  for (int r = 0; r < 3; ++r) v.setRowHidden(r, true);
  v.doItemsLayout();
  EXPECT_EQ(v.rowCount(), 0);
  // mimeData() hands a new object to its caller, so the test owns it and can offer the same data
  // in each of the three drops.
  std::unique_ptr<QMimeData> x(other.mimeData({other.index(0, 0)}));
  // One point near the corner, one in the middle and one outside the viewport: with no row
  // visible, none of them has an item to aim at, so all three must append.
  for (const QPoint at : {QPoint(5, 5), QPoint(200, 150), QPoint(-5, -5)}) {
    // Removes the x that the previous pass appended and starts again from three rows, which are
    // then hidden afresh before the drop.
    model.setStringList({"a", "b", "c"});
    for (int r = 0; r < 3; ++r) v.setRowHidden(r, true);
    ASSERT_TRUE(DropAt(v, x.get(), at));
    EXPECT_EQ(model.stringList().join(' ').toStdString(), "a b c x");
  }
}

// ---- huge models: what the first focus, the keys and the queries place

TEST(FlowViewHostile, TheFirstFocusAndTheKeysPlaceOnlyTheRowsTheyNeed) {
  constexpr int kRows = 1'000'000;
  SizeCounter model(kRows);
  Shown lazy(&model);
  // The same keys in a view that has placed every row answer the same.
  Shown full(&model);
  // Asking for the row count is what makes this view place every item. The lazy view is not asked
  // the same until the end, or the comparison would lose its point.
  ASSERT_GT(full.view.rowCount(), 1000);
  // Both views share the model and therefore its counter, so it is cleared right before the
  // action. The limit is 1,000,000 / 20 = 50,000 size requests for each action.
  auto asked = [&](const std::function<void()>& act) {
    model.asks = 0;
    act();
    EXPECT_LT(model.asks, kRows / 20) << "sizes asked";
  };
  for (FlowView* v : {&lazy.view, &full.view}) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    asked([&] { QApplication::sendEvent(v, &in); });
    EXPECT_EQ(v->currentIndex(), model.index(0, 0));
  }
  // Steps along and across the flow and whole pages both ways, so the current item moves away from
  // the start and Home has a distance to return.
  const std::vector<Qt::Key> keys = {Qt::Key_Right, Qt::Key_Down,     Qt::Key_Down,
                                     Qt::Key_Left,  Qt::Key_PageDown, Qt::Key_PageDown,
                                     Qt::Key_Up,    Qt::Key_PageUp,   Qt::Key_Home};
  for (Qt::Key key : keys) {
    SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << static_cast<int>(key));
    // Only the lazy view's key press is measured. The full view gets the same key outside the
    // counter, as a reference for where the current item should go.
    asked([&] { QTest::keyClick(&lazy.view, key); });
    QTest::keyClick(&full.view, key);
    EXPECT_EQ(lazy.view.currentIndex(), full.view.currentIndex());
  }
  // Two invalid indexes would also compare equal in the loop above, so this makes sure that there
  // is a current item at all.
  EXPECT_GT(lazy.view.currentIndex().row(), -1);
  asked([&] { EXPECT_EQ(lazy.view.rowRect(40), full.view.rowRect(40)); });
  // A drag that enters places nothing more.
  lazy.view.setDragDropMode(QAbstractItemView::DragDrop);
  QStringListModel other(QStringList{"x"});
  std::unique_ptr<QMimeData> x(other.mimeData({other.index(0, 0)}));
  asked([&] {
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, x.get(), Qt::LeftButton, {});
    QApplication::sendEvent(lazy.view.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragLeaveEvent leave;
    QApplication::sendEvent(lazy.view.viewport(), &leave);
  });
  // End goes to the last row, which needs them all.
  QTest::keyClick(&lazy.view, Qt::Key_End);
  EXPECT_EQ(lazy.view.currentIndex(), model.index(kRows - 1, 0));
}

// The questions that need every row count the rows a reset brought, asked before the event loop
// has run the refill.
TEST(FlowViewHostile, QuestionsOfEveryRowRightAfterAResetSeeTheNewRows) {
  QStringList few, many;
  for (int i = 0; i < 10; ++i) few << QString::number(i);
  for (int i = 0; i < 3000; ++i) many << QString::number(i);
  QStringListModel model(few);
  Shown shown(&model);
  FlowView& v = shown.view;
  // A second view with the same strings and the same size, laid out in full, supplies the expected
  // answers.
  FlowView settled;
  QStringListModel same(many);
  settled.setModel(&same);
  settled.resize(v.size());
  settled.show();
  settled.doItemsLayout();
  const int rows = settled.rowCount();
  ASSERT_GT(rows, 40);
  model.setStringList(many);
  EXPECT_EQ(v.rowCount(), rows) << "rowCount";
  // The question before may already have brought the view up to date with the long list. Going to
  // the short list and back leaves a fresh reset pending, so each question meets the stale state
  // by itself.
  model.setStringList(few);
  model.setStringList(many);
  EXPECT_EQ(v.rowRect(rows - 1), settled.rowRect(rows - 1)) << "rowRect";
  model.setStringList(few);
  model.setStringList(many);
  v.setCurrentIndex(model.index(0, 0));
  QTest::keyClick(&v, Qt::Key_End);
  // Row 2999 is the last of the 3000 new rows. An answer based on the short list would stop at row
  // 9.
  EXPECT_EQ(v.currentIndex(), model.index(2999, 0)) << "End";
}

// A change of a role the delegate sizes items by gives the item its new size: any role for a
// delegate of the program's own, the check state for Qt's.
class RoleSizedDelegate : public QAbstractItemDelegate {
 public:
  using QAbstractItemDelegate::QAbstractItemDelegate;
  // Paints nothing, because the test looks only at item rectangles.
  void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override {}
  // The size comes solely from a user role that Qt's own delegate does not read, so the item can
  // only grow if the view reacts to a change of that role.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    return index.data(Qt::UserRole + 1).toSize();
  }
};

TEST(FlowViewHostile, AChangeOfARoleTheDelegateSizesByGivesTheNewSize) {
  QStandardItemModel model;
  for (int i = 0; i < 4; ++i) {
    auto* item = new QStandardItem(QString::number(i));
    item->setData(QSize(40, 20), Qt::UserRole + 1);
    model.appendRow(item);
  }
  {
    Shown shown(&model);
    RoleSizedDelegate delegate;
    shown.view.setItemDelegate(&delegate);
    shown.view.doItemsLayout();
    ASSERT_EQ(shown.view.visualRect(model.index(1, 0)).size(), QSize(40, 20));
    // The item reports the change through the model's dataChanged signal, which is the one notice
    // the view gets of the new size.
    model.item(1)->setData(QSize(70, 30), Qt::UserRole + 1);
    shown.view.doItemsLayout();
    EXPECT_EQ(shown.view.visualRect(model.index(1, 0)).size(), QSize(70, 30)) << "own delegate";
    // The view does not own the delegate, and the delegate, declared after the view, is destroyed
    // before it. Detaching it here keeps the view from holding a dangling pointer while it is torn
    // down.
    shown.view.setItemDelegate(nullptr);
  }
  Shown shown(&model);
  const QSize plain = shown.view.visualRect(model.index(2, 0)).size();
  // The item had no check state until now, so setting one makes the default delegate reserve room
  // for a check box. Its width depends on the style, which is why the test asks only for a wider
  // item.
  model.item(2)->setCheckState(Qt::Checked);
  shown.view.doItemsLayout();
  EXPECT_GT(shown.view.visualRect(model.index(2, 0)).width(), plain.width()) << "check state";
}

// ---- sizes at the limit

TEST(FlowViewHostile, SizesAndGapsAtTheIntLimitFillOnlyTheFirstRows) {
  // With item sizes, gaps and margin all at INT_MAX, the sum of any two of them no longer fits in
  // an int, so every addition along the flow is put to the test.
  SizeCounter model(10'000, QSize(INT_MAX, INT_MAX));
  FlowView v;
  v.setSpacing(INT_MAX);
  v.setMargin(INT_MAX);
  v.setModel(&model);
  v.resize(400, 300);
  v.show();
  // Cleared after show(), so that the limit below covers just the explicit layout: fewer than half
  // of the 10,000 rows may be asked for their size.
  model.asks = 0;
  v.doItemsLayout();
  EXPECT_LT(model.asks, 5000);
  QTest::keyClick(&v, Qt::Key_Down);
  QTest::keyClick(&v, Qt::Key_End);
  EXPECT_EQ(v.currentIndex().row(), 9999);
  EXPECT_FALSE(v.indexAt(QPoint(5, 5)).isValid());  // the margin holds every item away
}

// ---- an item wider than the viewport

TEST(FlowViewHostile, AnItemLargerThanTheViewportShowsItsStart) {
  struct Case {
    FlowLayout::Style style;
    Qt::LayoutDirection direction;
    Qt::Edge start;  // the item's edge the flow starts from, on screen
  };
  const Case cases[] = {
      {FlowLayout::LeftRightTopBottom, Qt::LeftToRight, Qt::LeftEdge},
      {FlowLayout::LeftRightTopBottom, Qt::RightToLeft, Qt::RightEdge},
      {FlowLayout::RightLeftTopBottom, Qt::LeftToRight, Qt::RightEdge},
      {FlowLayout::TopBottomLeftRight, Qt::LeftToRight, Qt::TopEdge},
      {FlowLayout::BottomTopLeftRight, Qt::LeftToRight, Qt::BottomEdge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " direction " << c.direction);
    // Relies on the order of the enum: the two row styles used here come before
    // TopBottomLeftRight, and the column styles do not.
    const bool rows = c.style < FlowLayout::TopBottomLeftRight;
    QStandardItemModel model;
    for (int i = 0; i < 12; ++i) {
      auto* item = new QStandardItem(QString::number(i));
      // Items 1, 5 and 9 are 900 long in a view of 200, so they can never be shown whole. The
      // others, at 40, fit easily.
      const int along = i % 4 == 1 ? 900 : 40;
      item->setSizeHint(rows ? QSize(along, 20) : QSize(20, along));
      model.appendRow(item);
    }
    FlowView v;
    v.setFlowStyle(c.style);
    v.setLayoutDirection(c.direction);
    v.setMargin(6);
    v.setModel(&model);
    v.resize(200, 200);
    v.show();
    v.doItemsLayout();
    // Goes forward through the oversized items, back to the small first one, then jumps to the
    // last oversized one again, so scrolling is tried in both directions and over a long distance.
    for (int i : {1, 5, 9, 0, 9}) {
      SCOPED_TRACE(i);
      v.setCurrentIndex(model.index(i, 0));  // scrolls to it
      const QRect r = v.visualRect(model.index(i, 0));
      const QRect vp = v.viewport()->rect();
      switch (c.start) {
        case Qt::LeftEdge:
          EXPECT_EQ(r.left(), 6);
          break;
        case Qt::RightEdge:
          // QRect::right() is the last pixel inside the rectangle. In a viewport 200 wide it is
          // 199, so the item ends at 193 and pixels 194 to 199 are the 6 of margin.
          EXPECT_EQ(r.right(), vp.right() - 6);
          break;
        case Qt::TopEdge:
          EXPECT_EQ(r.top(), 6);
          break;
        case Qt::BottomEdge:
          EXPECT_EQ(r.bottom(), vp.bottom() - 6);
          break;
      }
    }
    // Every item lies within what the scroll bars reach, the margin around them.
    if (c.direction == Qt::LeftToRight) {
      // visualRect() answers in viewport coordinates. With both bars at 0 these are also content
      // coordinates, which the sums below depend on.
      v.horizontalScrollBar()->setValue(0);
      v.verticalScrollBar()->setValue(0);
      QRect all;
      for (int i = 0; i < model.rowCount(); ++i) all |= v.visualRect(model.index(i, 0));
      const QSize vp = v.viewport()->size();
      EXPECT_EQ(all.left(), 6);
      EXPECT_EQ(all.top(), 6);
      // The content spans the viewport width plus the bar's maximum. An item 900 wide that starts
      // at 6 ends at pixel 905, so a viewport of 200 needs a maximum of at least 712: 200 + 712 -
      // 1 - 6 = 905.
      EXPECT_LE(all.right(), vp.width() + v.horizontalScrollBar()->maximum() - 1 - 6);
      EXPECT_LE(all.bottom(), vp.height() + v.verticalScrollBar()->maximum() - 1 - 6);
    }
  }
}

// ---- the margin kept where the keys and scrollTo go

TEST(FlowViewHostile, TheMarginStaysInViewAtTheFlowsEnds) {
  SizeCounter model(400, QSize(60, 30));
  Shown shown(&model, QSize(300, 200));
  FlowView& v = shown.view;
  v.setMargin(8);
  v.setSpacing(4);
  v.doItemsLayout();
  // Starts near the top, so that End has to scroll and the last row's place is decided by that
  // scroll.
  v.setCurrentIndex(model.index(5, 0));
  QTest::keyClick(&v, Qt::Key_End);
  const QRect last = v.visualRect(model.index(399, 0));
  EXPECT_EQ(last.bottom(), v.viewport()->rect().bottom() - 8);
  QTest::keyClick(&v, Qt::Key_Home);
  EXPECT_EQ(v.visualRect(model.index(0, 0)).top(), 8);
  EXPECT_EQ(v.verticalScrollBar()->value(), 0);
  v.scrollTo(model.index(200, 0), QAbstractItemView::PositionAtTop);
  // The margin is kept above a row in the middle too, though other rows lie there.
  EXPECT_EQ(v.visualRect(model.index(200, 0)).top(), 8);
  v.scrollTo(model.index(0, 0), QAbstractItemView::PositionAtTop);
  // The first row starts at 8 in the content, and 8 less the margin of 8 puts the bar back at
  // exactly 0.
  EXPECT_EQ(v.verticalScrollBar()->value(), 0);
}

// ---- drags the platform runs (the minimal platform's drag follows the test's pointer)

// Names of one size, whose writes are counted.
class Names : public QStringListModel {
 public:
  using QStringListModel::QStringListModel;
  QVariant data(const QModelIndex& index, int role) const override {
    // A fixed size hint makes item positions independent of fonts, so the drop points computed
    // from them land in the same part of an item everywhere.
    if (role == Qt::SizeHintRole) return QSize(60, 20);
    return QStringListModel::data(index, role);
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    // Counts only while a test has set moving, so the count covers the writes made during the
    // drag.
    if (moving) ++writes;
    return QStringListModel::setData(index, value, role);
  }
  int writes = 0;
  bool moving = false;
};

QStringList Files(int n) {
  QStringList out;
  // Pads the number with zeros to six digits, as in file000001.png, so sorting by text gives
  // numeric order.
  for (int i = 0; i < n; ++i) out << QString("file%1.png").arg(i, 6, 10, QChar('0'));
  return out;
}

// Drags the item under from to the point to with the pointer; while the drag runs, during
// changes what it likes first.
void Drag(FlowView& v, QPoint from, const std::function<QPoint()>& to,
          const std::function<void()>& during) {
  QWidget* vp = v.viewport();
  int tries = 0;
  // Runs from the event loop of the drag itself. It checks every 5 ms whether the view has a QDrag
  // child, and on the 200th try it goes on regardless, so the button is released and the assertion
  // at the end reports the failure.
  std::function<void()> step = [&] {
    if (v.findChild<QDrag*>() == nullptr && ++tries < 200) {
      QTimer::singleShot(5, step);
      return;
    }
    during();
    // The target is worked out after the change, because a reset or a filter may have moved or
    // removed the items it is measured from.
    const QPoint at = to();
    QTest::mouseMove(vp, at - QPoint(2, 0));
    QTest::mouseMove(vp, at);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at);
  };
  // Must be queued before the press: the mouse move that starts the drag does not return until the
  // drag is over, so nothing after it could steer the pointer.
  QTimer::singleShot(5, step);
  QTest::mousePress(vp, Qt::LeftButton, {}, from);
  // Both moves go beyond the start distance. With a distance of 10 they lie 12 and 24 pixels from
  // the press.
  const int d = QApplication::startDragDistance() + 2;
  QTest::mouseMove(vp, from + QPoint(d, 0));
  QTest::mouseMove(vp, from + QPoint(2 * d, 0));
  ASSERT_LT(tries, 200) << "no drag ran";
}

bool PlatformDrags() {
  return QGuiApplication::platformName() == QLatin1String("minimal");
}

TEST(FlowViewDrags, AMoveWhileTheModelResetsOrFiltersLeavesOneOfEach) {
  if (!PlatformDrags()) GTEST_SKIP() << "the platform runs no drag";
  struct Case {
    const char* name;
    std::function<void(Names&, QSortFilterProxyModel&)> change;
  };
  const std::vector<Case> cases = {
      {"the model resets",
       [](Names& m, QSortFilterProxyModel&) { m.setStringList(m.stringList()); }},
      {"the filter hides the dragged row",
       [](Names&, QSortFilterProxyModel& p) { p.setFilterFixedString("file00000"); }},
      {"the filter hides another row",
       [](Names&, QSortFilterProxyModel& p) { p.setFilterRegularExpression("file00000[0-6]"); }},
      {"the filter changes and comes back",
       [](Names&, QSortFilterProxyModel& p) {
         // No file name contains this text, so the proxy drops every row, the dragged one
         // included, before the next filter is set.
         p.setFilterFixedString("nothing");
         p.setFilterFixedString("");
       }},
  };
  for (const Case& c : cases) {
    for (const auto mode : {QAbstractItemView::InternalMove, QAbstractItemView::DragDrop}) {
      SCOPED_TRACE(testing::Message() << c.name << ", mode " << mode);
      Names model(Files(8) + QStringList{"file000010.png"});
      QSortFilterProxyModel proxy;
      proxy.setSourceModel(&model);
      Shown shown(&proxy, QSize(300, 200));
      FlowView& v = shown.view;
      v.setDragDropMode(mode);
      // In DragDrop mode a plain drop could otherwise copy. Asking for a move gives both modes the
      // same expected outcome.
      v.setDefaultDropAction(Qt::MoveAction);
      v.setSelectionMode(QAbstractItemView::ExtendedSelection);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
      const QPoint from = v.visualRect(proxy.index(0, 0)).center();
      v.setCurrentIndex(proxy.index(0, 0));
      Drag(
          v, from,
          [&] {
            // Looks up the last row when the drop is due, since the filter may have left fewer
            // rows. Twenty pixels right of the centre is still inside an item 60 wide, in its
            // trailing half.
            const QModelIndex last = proxy.index(proxy.rowCount() - 1, 0);
            return v.visualRect(last).center() + QPoint(20, 0);
          },
          [&] { c.change(model, proxy); });
      QStringList names = model.stringList();
      // The drop position differs from case to case, so the order is ignored. Comparing the sorted
      // names still catches one that was lost or doubled.
      std::sort(names.begin(), names.end());
      EXPECT_EQ(names.join(' ').toStdString(),
                (Files(8) + QStringList{"file000010.png"}).join(' ').toStdString())
          << model.stringList().join(' ').toStdString();
    }
  }
}

TEST(FlowViewDrags, TheDocumentedReorderMovesThroughAPlainProxy) {
  if (!PlatformDrags()) GTEST_SKIP() << "the platform runs no drag";
  for (bool proxied : {true, false}) {
    SCOPED_TRACE(proxied ? "behind a plain proxy" : "the model itself");
    Names model(Files(8));
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // The two branches have unrelated pointer types, so one is cast to the common base to give the
    // expression a type.
    QAbstractItemModel* shownModel = proxied ? static_cast<QAbstractItemModel*>(&proxy) : &model;
    Shown shown(shownModel, QSize(300, 200));
    FlowView& v = shown.view;
    v.setSpacing(6);
    v.setMargin(8);
    v.setSelectionMode(QAbstractItemView::ExtendedSelection);
    v.setDragDropMode(QAbstractItemView::InternalMove);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    // file000001 dragged to just inside the left edge of file000005: it lands before it.
    const QPoint from = v.visualRect(shownModel->index(1, 0)).center();
    // Covers just the drag. Writes made through the proxy end up in this source model too, so the
    // counter sees both variants.
    model.moving = true;
    Drag(
        v, from, [&] { return v.visualRect(shownModel->index(5, 0)).topLeft() + QPoint(4, 4); },
        [] {});
    model.moving = false;
    // Taking out file 1 shifts files 2, 3 and 4 one place forward, and the gap before file 5 takes
    // it: 0 2 3 4 1 5 6 7.
    const QStringList f = Files(8);
    EXPECT_EQ(
        model.stringList().join(' ').toStdString(),
        QStringList({f[0], f[2], f[3], f[4], f[1], f[5], f[6], f[7]}).join(' ').toStdString());
    // The right final order alone would not show whether rows were moved or texts rewritten in
    // place. A reorder must leave setData() unused.
    EXPECT_EQ(model.writes, 0) << "a move wrote over an item";
  }
}

// ---- sizing to its rows

TEST(FlowViewHostile, AdjustsToItsRowsInALayout) {
  SizeCounter model(9, QSize(60, 18));
  for (const int height : {200, 400, 800}) {
    SCOPED_TRACE(height);
    QWidget window;
    auto* box = new QVBoxLayout(&window);
    box->setContentsMargins(0, 0, 0, 0);
    auto* v = new FlowView;
    v->setModel(&model);
    v->setSpacing(4);
    v->setMargin(5);
    v->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    v->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    box->addWidget(v);
    // The stretch takes all spare height, so the view gets the height it asks for and not the rest
    // of the window. The result must be the same in all three window heights.
    box->addStretch(1);
    window.resize(300, height);
    window.show();
    QApplication::processEvents();
    // The first round of events gives the view its real width. The items are then laid out at that
    // width, and the second round lets the box layout act on the height that follows.
    v->doItemsLayout();
    QApplication::processEvents();
    // 9 items of 60 + 4 in 300 - 2 - 10: 4 a row, 3 rows.
    const int frame = 2 * v->frameWidth();
    const int rows = v->rowCount();
    EXPECT_EQ(rows, 3);
    // Three rows of 18, two gaps of 4 and two margins of 5 make 54 + 8 + 10 = 72, plus the frame.
    const int need = rows * 18 + (rows - 1) * 4 + 2 * 5 + frame;
    EXPECT_TRUE(v->hasHeightForWidth());
    EXPECT_EQ(v->heightForWidth(v->width()), need);
    EXPECT_EQ(v->sizeHint().height(), need);
    EXPECT_EQ(v->height(), need);
    EXPECT_FALSE(v->verticalScrollBar()->isVisible());
    // Narrower: two a row, five rows.
    EXPECT_EQ(v->heightForWidth(150), 5 * 18 + 4 * 4 + 2 * 5 + frame);
    // The height for this width was only asked for above. Now the window really shrinks, and the
    // layout must arrive at the same number.
    window.resize(150, height);
    QApplication::processEvents();
    EXPECT_EQ(v->height(), 5 * 18 + 4 * 4 + 2 * 5 + frame);
  }
  // Without the policy the view keeps Qt's default hint and has no height for width.
  FlowView plain;
  plain.setModel(&model);
  EXPECT_FALSE(plain.hasHeightForWidth());
  EXPECT_EQ(plain.sizeHint(), QListView().sizeHint());
  // Columns: the width the columns need at the view's height.
  FlowView columns;
  columns.setFlowStyle(FlowLayout::TopBottomLeftRight);
  columns.setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  columns.setModel(&model);
  columns.setSpacing(4);
  columns.setMargin(5);
  // Adding the frame to the height leaves 100 inside it, whatever frame the style draws.
  columns.resize(300, 100 + 2 * columns.frameWidth());
  columns.show();
  columns.doItemsLayout();
  // In columns the height decides the width, so a height derived from the width would make no
  // sense.
  EXPECT_FALSE(columns.hasHeightForWidth());
  // 100 - 10 holds four of 18 + 4: three columns of 60.
  EXPECT_EQ(columns.sizeHint().width(), 3 * 60 + 2 * 4 + 2 * 5 + 2 * columns.frameWidth());
}

// ---- icon mode against QListView

QStandardItemModel* IconModel() {
  // The caller owns the returned model, and the test puts it in a unique_ptr.
  auto* model = new QStandardItemModel;
  QPixmap pm(48, 48);
  pm.fill(Qt::darkCyan);
  for (int i = 0; i < 8; ++i)
    model->appendRow(
        new QStandardItem(QIcon(pm), QString("a rather long file name %1.png").arg(i)));
  return model;
}

TEST(FlowViewHostile, IconModeDrawsItemsAsQListViewDoes) {
  std::unique_ptr<QStandardItemModel> model(IconModel());
  struct Case {
    bool wrap;
    QSize grid;
  };
  // An empty brace for the grid gives an invalid QSize, which means no grid and selects the exact
  // comparison below.
  for (const Case& c :
       {Case{false, {}}, Case{true, {}}, Case{false, {100, 90}}, Case{true, {100, 90}}}) {
    SCOPED_TRACE(testing::Message() << "wrap " << c.wrap << " grid " << c.grid.width());
    QListView list;
    list.setViewMode(QListView::IconMode);
    list.setWordWrap(c.wrap);
    list.setGridSize(c.grid);
    list.setModel(model.get());
    // Both views get the same outer size, since where a row of icons breaks depends on the width.
    list.resize(420, 300);
    list.show();
    FlowView v;
    v.setViewMode(FlowView::IconMode);
    v.setWordWrap(c.wrap);
    v.setGridSize(c.grid);
    v.setModel(model.get());
    v.resize(420, 300);
    v.show();
    v.doItemsLayout();
    EXPECT_EQ(v.viewMode(), FlowView::IconMode);
    EXPECT_EQ(v.wordWrap(), c.wrap);
    EXPECT_EQ(v.gridSize(), c.grid);
    for (int i = 0; i < model->rowCount(); ++i) {
      SCOPED_TRACE(i);
      const QRect ours = v.visualRect(model->index(i, 0));
      const QRect theirs = list.visualRect(model->index(i, 0));
      if (c.grid.isValid()) {  // the same cells, each holding QListView's item
        EXPECT_EQ(ours.size(), c.grid);
        EXPECT_TRUE(ours.contains(theirs));
      } else {
        EXPECT_EQ(ours, theirs);
      }
    }
  }
  // List mode: the icon left of the text, one line, as before.
  FlowView v;
  v.setModel(model.get());
  v.resize(420, 300);
  v.show();
  EXPECT_EQ(v.viewMode(), FlowView::ListMode);
  const QRect r = v.visualRect(model->index(0, 0));
  // An icon with a long name beside it on one line is much wider than high, whereas text under the
  // icon would give a narrower, taller item.
  EXPECT_GT(r.width(), 2 * r.height());
}

TEST(FlowViewHostile, SpacingReadsBothGaps) {
  FlowView v;
  EXPECT_EQ(v.spacing(), 0);
  v.setSpacing(7);
  EXPECT_EQ(v.spacing(), 7);
  // setSpacing() had set both gaps to 7. This changes one of them to 3, so no single value
  // describes the two.
  v.setRowGap(3);
  EXPECT_EQ(v.spacing(), -1);  // the gaps differ, as QGridLayout tells it
  EXPECT_EQ(v.property("spacing").toInt(), -1);
  // setProperty() returns true only for a property declared in the class that accepts the value.
  // An undeclared name would become a dynamic property and return false.
  EXPECT_TRUE(v.setProperty("viewMode", QVariant::fromValue(FlowView::IconMode)));
  EXPECT_EQ(v.viewMode(), FlowView::IconMode);
}

}  // namespace
