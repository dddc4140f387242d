// The model view: its places against the pure pass, incremental re-flows against a fresh view,
// the uniform flow against the varied one on equal items, keyboard navigation in every style,
// selection, drag to reorder, proxies, accessibility, and a million items.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTimer>

#include <array>
#include <random>
#include <vector>

#include "examples/image_browser/tile_model.h"
#include "flow/pass.h"
#include "qtflow/flowview.h"
#include "toolkit/core/geometry.h"
#include "tests/qtflow/view_drop.h"

namespace {

using example::TileModel;
using flow::FlowLayout;
using flow::FlowView;

// Reads rects through visualRect, so they are in viewport coordinates and move with the scroll
// bars. Tests that compare a scrolled view with an unscrolled one must add the scroll values back
// first. Only column 0 of the top-level rows is read.
std::vector<QRect> Rects(const FlowView& view) {
  std::vector<QRect> out;
  const QAbstractItemModel* m = view.model();
  for (int i = 0; i < m->rowCount(); ++i) out.push_back(view.visualRect(m->index(i, 0)));
  return out;
}

// The view with what the tests ask of it besides its public API.
class TestView : public FlowView {
 public:
  using FlowView::CursorAction;
  using FlowView::isIndexHidden;
  using FlowView::moveCursor;
  using FlowView::setSelection;
  using FlowView::visualRegionForSelection;
};

// A shown view of the model at a size, laid out.
struct Shown {
  // The view is laid out here, before the caller changes any setting, so a test that sets
  // something afterwards also exercises the step from an old layout to a new one. The model is
  // only borrowed and must outlive this object.
  explicit Shown(QAbstractItemModel* model, QSize size = QSize(420, 300)) {
    view.setModel(model);
    view.resize(size);
    view.show();
    view.doItemsLayout();
  }
  TestView view;
};

// Goes round more than once because handling one event can post another, such as a layout that
// changes a scroll bar's range. processEvents does not wait, so a timer that is not yet due stays
// pending.
void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// ---- places

void AsSized(flow::FlowItem&) {}
// The settings that use this also set itemAlignments in the pass parameters. The view reaches the
// same result through setRowAlignment(RowStretch), so the two sides are configured by different
// routes.
void Stretched(flow::FlowItem& it) {
  it.crossAlign = flow::CrossAlign::kStretch;
}

// One configuration written twice: apply sets it on the view, pass and item set it on the pass's
// input. Both halves must be changed together, or the comparison fails for a reason that has
// nothing to do with the layout.
struct Setting {
  const char* name;
  std::function<void(FlowView&)> apply;
  std::function<void(flow::FlowParams&)> pass;
  // What the pass asks of every item besides its size.
  std::function<void(flow::FlowItem&)> item = AsSized;
  // The rows depend on the viewport's extent across (spread or stretched rows): the pass gets
  // it, and a few items leave free space there (0: the test's own count).
  bool across = false;
  int items = 0;
  // Must be false where free space goes before the first item, as with space around or centred
  // rows, because the test then has no fixed corner to check.
  bool startsAtMargin = true;  // the first item stands at the margin in the first style
};

std::vector<Setting> Settings() {
  return {
      {"plain", [](FlowView&) {}, [](flow::FlowParams&) {}},
      {"gaps and margin",
       [](FlowView& v) {
         v.setControlGap(5);
         v.setRowGap(3);
         // The margin has no counterpart in the pass parameters below. FromPass takes it off both
         // ends of the area, and the shift it causes vanishes in the comparison up to an offset.
         v.setMargin(7);
       },
       [](flow::FlowParams& p) {
         p.controlGap = 5;
         p.rowGap = 3;
       }},
      {"justified, centred",
       [](FlowView& v) {
         // Space around leaves some of the free space before the first item of a row, hence the
         // false at the end of this entry.
         v.setJustify(FlowLayout::JustifySpaceAround);
         v.setRowAlignment(FlowLayout::RowCenter);
       },
       [](flow::FlowParams& p) {
         p.justify = flow::fjSpaceAround;
         p.layout = flow::tlCenter;
       },
       AsSized, false, 0, false},
      {"balanced, limited",
       [](FlowView& v) {
         v.setBalancedRows(true);
         v.setMaxPerRow(4);
       },
       [](flow::FlowParams& p) {
         p.balanced = true;
         p.maxPerRow = 4;
       }},
      {"items stretched across their rows",
       [](FlowView& v) { v.setRowAlignment(FlowLayout::RowStretch); },
       [](flow::FlowParams& p) { p.itemAlignments = true; }, Stretched},
      {"rows stretched, items at their end",
       [](FlowView& v) {
         // Stretched rows share out the free space across, so this entry passes true for the
         // viewport's real extent and only 20 items, few enough to leave some space to share.
         v.setRowDistribution(FlowLayout::RowsStretch);
         v.setRowAlignment(FlowLayout::RowEnd);
         v.setRowGap(4);
       },
       [](flow::FlowParams& p) {
         p.stretchRows = true;
         p.layout = flow::tlBottom;
         p.rowGap = 4;
       },
       AsSized, true, 20},
      {"rows and items stretched",
       [](FlowView& v) {
         // Here both levels stretch: the rows fill the viewport and the items fill their rows.
         // With a margin of 3 the rows have 6 px less than the viewport to share.
         v.setRowDistribution(FlowLayout::RowsStretch);
         v.setRowAlignment(FlowLayout::RowStretch);
         v.setMargin(3);
       },
       [](flow::FlowParams& p) {
         p.stretchRows = true;
         p.itemAlignments = true;
       },
       Stretched, true, 20},
      {"rows centred across", [](FlowView& v) { v.setRowDistribution(FlowLayout::RowsCenter); },
       [](flow::FlowParams& p) { p.distribution = flow::rdCenter; }, AsSized, true, 20, false},
      {"last row aligned to the one before",
       [](FlowView& v) {
         v.setJustify(FlowLayout::JustifySpaceBetween);
         v.setLastRow(FlowLayout::LastRowAligned);
       },
       [](flow::FlowParams& p) {
         p.justify = flow::fjSpaceBetween;
         p.lastRow = flow::LastRow::kAligned;
       },
       AsSized, false, 47},
  };
}

// The pass over the model's sizes in the view's area; the view's rects must be these moved by
// one offset (mirrored for right to left).
std::vector<QRect> FromPass(const FlowView& view, const TileModel& model, const Setting& setting) {
  flow::FlowParams p;
  // The cast relies on the view's and the pass's style enumerations having the same order.
  // Inserting a style in one of them alone would shift this mapping.
  p.style = static_cast<flow::TFlowStyle>(view.flowStyle());
  p.exactFit = true;  // as the Qt layout and the view break
  setting.pass(p);
  // Relies on the order of the styles: the first four run their rows horizontally and the last
  // four vertically. The tests make the same split with style < 4.
  const bool rows = p.style <= flow::fsRightLeftBottomTop;
  // The length available to one row. With a viewport 300 px wide and a margin of 7, horizontal
  // rows get 300 - 14 = 286 px. It must be read after the view is laid out, since a scroll bar
  // narrows the viewport.
  const int main =
      (rows ? view.viewport()->width() : view.viewport()->height()) - 2 * view.margin();
  // Without across, the far edge is put so far away that the rows never reach it, and the
  // viewport's height cannot affect the result. With it, the pass has to know the real extent to
  // spread or stretch the rows.
  const int cross = setting.across ? (rows ? view.viewport()->height() : view.viewport()->width()) -
                                         2 * view.margin()
                                   : 1'000'000;
  // Vertical rows swap the two extents: the row length becomes the area's height and the cross
  // extent its width.
  p.area = rows ? tk::TRect{0, 0, main, cross} : tk::TRect{0, 0, cross, main};
  std::vector<flow::FlowItem> items(static_cast<size_t>(model.rowCount()));
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].kind = flow::ItemKind::kPlaced;
    const QSize s = model.tileSize(static_cast<int>(i));
    items[i].width = s.width();
    items[i].height = s.height();
    setting.item(items[i]);
  }
  // The pass writes its results into the same items, so their places can be read only after this
  // call.
  flow::LayOutFlow(p, items);
  std::vector<QRect> out;
  for (const flow::FlowItem& it : items) {
    // The size is asked for by style and after the pass, since growing or stretching can make an
    // item larger than the size it came with.
    const int w = it.PlacedWidth(p.style), h = it.PlacedHeight(p.style);
    // Mirrors about x = 0: an item at left 10 with width 40 goes to -50 and so covers -50 to -10.
    // The negative positions do no harm, because the comparison removes a common offset.
    const int x = view.isRightToLeft() ? -it.left - w : it.left;
    out.emplace_back(x, it.top, w, h);
  }
  return out;
}

// Whether b is a moved by one offset; for rows that advance back (a pass with an open far edge
// places them forward), also mirrored across.
::testing::AssertionResult SameUpToOffset(std::vector<QRect> a, const std::vector<QRect>& b,
                                          bool flipX, bool flipY) {
  // Checked first because the loop below indexes b by a's size.
  if (a.size() != b.size()) return ::testing::AssertionFailure() << "counts differ";
  if (a.empty()) return ::testing::AssertionSuccess();
  for (QRect& r : a) {
    // The far edge becomes the near one: left 10 and width 40 give -50. The list is taken by
    // value, so the caller can try again with the unflipped rects.
    if (flipX) r.moveLeft(-r.left() - r.width());
    if (flipY) r.moveTop(-r.top() - r.height());
  }
  // The offset comes from the first pair alone, and every other pair must agree with it. A shift
  // common to all items therefore passes here, and the position of the flow in the viewport needs
  // a check of its own.
  const QPoint d = b[0].topLeft() - a[0].topLeft();
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].translated(d) != b[i])
      return ::testing::AssertionFailure()
             << "item " << i << ": pass " << a[i].x() << "," << a[i].y() << " " << a[i].width()
             << "x" << a[i].height() << ", view " << b[i].x() << "," << b[i].y() << " "
             << b[i].width() << "x" << b[i].height();
  return ::testing::AssertionSuccess();
}

// Runs every setting in all eight styles and both layout directions, each time in a new view, so
// no state carries over from one combination to the next.
TEST(FlowView, PlacesItemsAsThePassInEveryStyle) {
  for (const Setting& s : Settings()) {
    TileModel model;
    model.generate(s.items > 0 ? s.items : 150, 7, true);
    // Watches the model's signals and aborts on a breach of the model protocol, so a faulty model
    // is not mistaken for a faulty view.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int style = 0; style < 8; ++style)
      for (bool rtl : {false, true}) {
        SCOPED_TRACE(testing::Message() << s.name << ", style " << style << (rtl ? ", rtl" : ""));
        Shown shown(&model, QSize(500, 400));
        FlowView& v = shown.view;
        v.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        v.setFlowStyle(static_cast<FlowLayout::Style>(style));
        s.apply(v);
        v.doItemsLayout();
        // Rows that advance up (styles 2, 3) or left (6, 7) run back from the far edge.
        const bool backY = style == 2 || style == 3, backX = style == 6 || style == 7;
        // The pass starts a backward row from its area's far edge: mirror it about that edge.
        std::vector<QRect> want = FromPass(v, model, s);
        // Either form may match: the pass's places as they are, or mirrored across for the styles
        // that advance backward. For styles 0, 1, 4 and 5 both flags are false and the two calls
        // ask the same thing.
        EXPECT_TRUE(SameUpToOffset(want, Rects(v), false, false) ||
                    SameUpToOffset(want, Rects(v), backX, backY));
        // Pins down the absolute position that the comparison above leaves open. One style is
        // enough for that, the one whose first item belongs in the top left corner.
        if (style == 0 && !rtl && s.startsAtMargin) {
          EXPECT_EQ(Rects(v)[0].topLeft(), QPoint(v.margin(), v.margin()))
              << "the flow starts at the margin";
        }
      }
  }
}

// Four 75 px items fill 300 px exactly: one row, as in the Qt layout; a pixel less, two.
TEST(FlowView, AnItemEndingAtTheFarEdgeFits) {
  QStandardItemModel model;
  for (int i = 0; i < 4; ++i) {
    auto* item = new QStandardItem(QString::number(i));
    item->setData(QSize(75, 25), Qt::SizeHintRole);
    model.appendRow(item);
  }
  for (bool uniform : {false, true}) {
    SCOPED_TRACE(uniform ? "uniform sizes" : "sizes per item");
    Shown shown(&model);
    FlowView& v = shown.view;
    // A frame would take pixels from the viewport, and the test depends on its exact width. The
    // assertion on the viewport width below guards this.
    v.setFrameShape(QFrame::NoFrame);
    v.setUniformItemSizes(uniform);
    // Four items need 4 * 75 = 300 px. At 299 only three fit (225 px) and the fourth starts a
    // second row. Both rows together are 50 px high, well within 200, so no vertical scroll bar is
    // called for.
    for (auto [width, rows] : {std::pair{300, 1}, std::pair{299, 2}}) {
      v.resize(width, 200);
      v.doItemsLayout();
      ASSERT_EQ(v.viewport()->width(), width);
      EXPECT_EQ(v.rowCount(), rows) << width << " px";
    }
  }
}

// The layout's flow settings by the same names and types, written by the enumerators' names; a
// value outside an enumeration is refused; a setting undone gives the rects it had.
TEST(FlowView, OffersTheLayoutsSettingsAsProperties) {
  // The static meta-objects are enough to compare the declarations without creating a layout.
  const QMetaObject& view = FlowView::staticMetaObject;
  const QMetaObject& layout = FlowLayout::staticMetaObject;
  for (const char* name : {"flowStyle", "rowAlignment", "justify", "rowDistribution", "lastRow",
                           "controlGap", "rowGap", "maxPerRow", "balancedRows", "autoWrap"}) {
    SCOPED_TRACE(name);
    const int v = view.indexOfProperty(name), l = layout.indexOfProperty(name);
    // These two stop the test, since the property lookups below need valid indexes.
    ASSERT_GE(v, 0);
    ASSERT_GE(l, 0);
    // The same meta-type means a value read from one class can be written to the other without
    // conversion.
    EXPECT_EQ(view.property(v).metaType(), layout.property(l).metaType());
    EXPECT_TRUE(view.property(v).isWritable());
  }

  QStandardItemModel model;
  for (int i = 0; i < 12; ++i) {
    auto* item = new QStandardItem(QString::number(i));
    // Widths run from 60 to 137 px and heights cycle through 20, 25 and 30, so neighbours in a row
    // differ in height and stretching them has a visible effect.
    item->setData(QSize(60 + 7 * i, 20 + 5 * (i % 3)), Qt::SizeHintRole);
    model.appendRow(item);
  }
  Shown shown(&model);
  FlowView& v = shown.view;
  // Taken before any setter is called, so these are the places under the default settings. The end
  // of the test has to get back to exactly these.
  const std::vector<QRect> before = Rects(v);
  EXPECT_EQ(v.property("lastRow").value<FlowLayout::LastRow>(), FlowLayout::LastRowJustified);
  // Writing an enumerator as a string works only where the enumeration is known to the meta-object
  // system; otherwise setProperty returns false.
  EXPECT_TRUE(v.setProperty("rowAlignment", QStringLiteral("RowStretch")));
  EXPECT_TRUE(v.setProperty("rowDistribution", QStringLiteral("RowsStretch")));
  EXPECT_TRUE(v.setProperty("lastRow", QStringLiteral("LastRowAligned")));
  EXPECT_EQ(v.rowAlignment(), FlowLayout::RowStretch);
  EXPECT_EQ(v.rowDistribution(), FlowLayout::RowsStretch);
  EXPECT_EQ(v.lastRow(), FlowLayout::LastRowAligned);
  EXPECT_EQ(v.property("rowAlignment").value<FlowLayout::RowAlignment>(), FlowLayout::RowStretch);
  EXPECT_EQ(v.property("lastRow").value<FlowLayout::LastRow>(), FlowLayout::LastRowAligned);
  v.doItemsLayout();
  // With a single row the check of the last row's edge would say nothing about sharing the space
  // between rows.
  ASSERT_GT(v.rowCount(), 1);
  // Every item as thick as its row, the rows together as thick as the viewport.
  for (int i = 0; i < model.rowCount(); ++i) {
    const QRect row = v.rowRect(v.rowOf(model.index(i, 0)));
    EXPECT_EQ(v.visualRect(model.index(i, 0)).height(), row.height()) << i;
  }
  // QRect::bottom() is top + height - 1, so a row that ends flush with a viewport of height 296
  // has its bottom at 295.
  EXPECT_EQ(v.rowRect(v.rowCount() - 1).bottom(), v.viewport()->height() - 1);

  // The expected warning has to be announced before the call that prints it, and the text must
  // match exactly, including the number.
  QTest::ignoreMessage(QtWarningMsg, "flow::FlowView::setRowAlignment: 4 is not a row alignment");
  v.setRowAlignment(static_cast<FlowLayout::RowAlignment>(4));
  QTest::ignoreMessage(QtWarningMsg,
                       "flow::FlowView::setRowDistribution: 7 is not a row distribution");
  v.setRowDistribution(static_cast<FlowLayout::RowDistribution>(7));
  QTest::ignoreMessage(QtWarningMsg, "flow::FlowView::setLastRow: 2 is not a last-row policy");
  v.setLastRow(static_cast<FlowLayout::LastRow>(2));
  // The refused values 4, 7 and 2 must leave what was set by name earlier, and not fall back to
  // the defaults.
  EXPECT_EQ(v.rowAlignment(), FlowLayout::RowStretch);
  EXPECT_EQ(v.rowDistribution(), FlowLayout::RowsStretch);
  EXPECT_EQ(v.lastRow(), FlowLayout::LastRowAligned);

  // These are the defaults written out. If a default changes, this block must change with it, or
  // the comparison with the first rects fails.
  v.setRowAlignment(FlowLayout::RowStart);
  v.setRowDistribution(FlowLayout::RowsStart);
  v.setLastRow(FlowLayout::LastRowJustified);
  v.doItemsLayout();
  EXPECT_EQ(Rects(v), before);
}

TEST(FlowView, UniformSizesPlaceAsEveryItemAsked) {
  for (int style = 0; style < 8; ++style)
    for (const Setting& s : Settings()) {
      SCOPED_TRACE(testing::Message() << s.name << ", style " << style);
      TileModel model;
      // Every tile gets the same 40 x 30 size, the precondition for comparing the two modes: a
      // view told that sizes are uniform may only be used on a model where they are.
      model.generate(s.items > 0 ? s.items : 500, 1, false, QSize(40, 30));
      Shown each(&model), one(&model);
      // Both views were laid out before these setters run and no layout is requested afterwards.
      // The setters and the queries between them have to bring the places up to date.
      for (FlowView* v : {&each.view, &one.view}) {
        v->setFlowStyle(static_cast<FlowLayout::Style>(style));
        s.apply(*v);
      }
      one.view.setUniformItemSizes(true);
      EXPECT_EQ(Rects(one.view), Rects(each.view));
      EXPECT_EQ(one.view.rowCount(), each.view.rowCount());
      // Some of these points can fall in a gap or past the last item, depending on the setting.
      // Both views must then return an invalid index, and two invalid indexes compare equal.
      for (QPoint p : {QPoint(5, 5), QPoint(100, 37), QPoint(399, 250), QPoint(1, 299)})
        EXPECT_EQ(one.view.indexAt(p), each.view.indexAt(p)) << p.x() << "," << p.y();
    }
}

TEST(FlowView, WrapAndGrowRolesReachThePass) {
  QStandardItemModel model;
  for (int i = 0; i < 6; ++i) {
    auto* item = new QStandardItem(QString::number(i));
    item->setSizeHint(QSize(50, 20));
    model.appendRow(item);
  }
  // The forced wrap takes effect after the item that carries it: items 0 and 1 form the first row
  // and items 2 to 5 the second, which starts at y = 20.
  model.item(1)->setData(FlowLayout::WrapForce, flow::WrapRole);
  model.item(3)->setData(1, flow::GrowRole);
  Shown shown(&model, QSize(400, 200));
  FlowView& v = shown.view;
  const std::vector<QRect> r = Rects(v);
  EXPECT_EQ(v.rowCount(), 2);
  EXPECT_EQ(r[2].topLeft(), QPoint(0, 20)) << "the row breaks after item 1";
  // The second row holds four items of 50 px and only item 3 may grow, so it gets the viewport's
  // width less the other three. In a viewport 396 px wide that is 246.
  EXPECT_EQ(r[3].width(), v.viewport()->width() - 3 * 50) << "item 3 takes the free space";
  // Turns growing off for the whole view although the role is still set in the model, and the item
  // goes back to its own 50 px.
  v.setGrow(false);
  EXPECT_EQ(v.visualRect(model.index(3, 0)).width(), 50);
}

// The model without the rows drop names.
class Without : public QSortFilterProxyModel {
 public:
  // Must be set before the source model is, because filtering calls it and an empty std::function
  // throws when called.
  std::function<bool(int)> drop;
  // The predicate reads state outside the model, so the proxy gets no signal when its answer
  // changes. Call this after every such change, before looking at the proxy's rows.
  void Refilter() { invalidateFilter(); }

 protected:
  // The sense is inverted: drop names the rows to leave out, while Qt asks which rows to keep.
  bool filterAcceptsRow(int row, const QModelIndex&) const override { return !drop(row); }
};

// A hidden row is as absent: the shown items stand where a view of the model without it
// places them, and the keys, hits and rubber band pass it by.
TEST(FlowView, HiddenRowsTakeNoPlace) {
  TileModel model;
  for (bool uniform : {false, true}) {
    SCOPED_TRACE(uniform ? "uniform sizes" : "varied sizes");
    model.generate(200, 9, !uniform, QSize(40, 30));
    Shown shown(&model);
    TestView& v = shown.view;
    v.setUniformItemSizes(uniform);
    // Covers both ends of the model (0 and 199), two neighbours (5 and 6) and a single row in the
    // middle.
    for (int r : {0, 5, 6, 57, 199}) v.setRowHidden(r, true);
    Without without;
    // The reference model asks the tested view which rows are hidden, so one list of hidden rows
    // serves both. After the insert below, the proxy follows whatever the view has made of that
    // list.
    without.drop = [&](int r) { return v.isRowHidden(r); };
    without.setSourceModel(&model);
    Shown bare(&without, v.size());
    bare.view.setUniformItemSizes(uniform);
    // Collects the rects of the rows still shown and compares them with a plain view of the
    // filtered model. No scroll values are added, so both views must stand at the same scroll
    // position.
    auto check = [&](const char* when) {
      without.Refilter();
      std::vector<QRect> seen;
      for (int i = 0; i < model.rowCount(); ++i) {
        const QModelIndex index = model.index(i, 0);
        if (v.isRowHidden(i)) {
          EXPECT_TRUE(v.isIndexHidden(index)) << when << " row " << i;
          EXPECT_TRUE(v.visualRect(index).isEmpty()) << when << " row " << i;
        } else {
          seen.push_back(v.visualRect(index));
          // Also asks about items below the visible part. At 40 x 30 at most ten fit a row, so 195
          // items need 20 rows or 600 px in a view 300 px high, and indexAt has to answer for
          // points beyond the viewport.
          EXPECT_EQ(v.indexAt(seen.back().center()), index) << when << " row " << i;
        }
      }
      EXPECT_EQ(seen, Rects(bare.view)) << when;
    };
    check("hidden");
    model.insertRows(3, 2);  // hidden rows move with their items
    // Two rows inserted at 3 push later rows on by two: hidden rows 5 and 6 become 7 and 8, 57
    // becomes 59 and 199 becomes 201. Row 0 lies before the insert and stays.
    EXPECT_TRUE(v.isRowHidden(7) && v.isRowHidden(8) && !v.isRowHidden(5) && v.isRowHidden(201));
    check("after an insert");
    v.setRowHidden(7, false);
    EXPECT_FALSE(v.isRowHidden(7));
    check("one shown again");

    using A = TestView::CursorAction;
    v.setCurrentIndex(model.index(7, 0));
    // Hidden at this point are 0, 8, 59 and 201 of 202 rows. The next item after 7 is therefore 9,
    // Home goes to 1 and End to 200.
    EXPECT_EQ(v.moveCursor(A::MoveNext, {}).row(), 9);
    v.setCurrentIndex(model.index(9, 0));
    EXPECT_EQ(v.moveCursor(A::MovePrevious, {}).row(), 7);
    EXPECT_EQ(v.moveCursor(A::MoveHome, {}).row(), 1);
    EXPECT_EQ(v.moveCursor(A::MoveEnd, {}).row(), 200);

    v.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A band over the whole viewport covers the spots where hidden rows would have been, yet must
    // not select them.
    v.setSelection(v.viewport()->rect(), QItemSelectionModel::ClearAndSelect);
    EXPECT_FALSE(v.selectionModel()->isSelected(model.index(0, 0)));
    EXPECT_FALSE(v.selectionModel()->isSelected(model.index(8, 0)));
    EXPECT_TRUE(v.selectionModel()->isSelected(model.index(1, 0)));
    // A range from a click to a shift click: the hidden rows between stay out.
    v.setSelection(
        QRect(v.visualRect(model.index(1, 0)).center(), v.visualRect(model.index(12, 0)).center()),
        QItemSelectionModel::ClearAndSelect);
    EXPECT_FALSE(v.selectionModel()->isSelected(model.index(8, 0)));
    // The range is taken in flow order from item 1 to item 12, so it takes in the shown items on
    // either side of hidden row 8.
    EXPECT_TRUE(v.selectionModel()->isSelected(model.index(7, 0)));
    EXPECT_TRUE(v.selectionModel()->isSelected(model.index(12, 0)));

    QTest::ignoreMessage(QtWarningMsg,
                         "flow::FlowView::setRowHidden: row -1 is not a row of the model");
    v.setRowHidden(-1, true);
    model.generate(50, 2, true);  // a reset shows every row
    EXPECT_FALSE(v.isRowHidden(0));
  }
}

TEST(FlowView, FollowsModelChangesAsAFreshView) {
  TileModel model;
  model.generate(400, 3, true);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  Shown shown(&model);
  FlowView& v = shown.view;
  v.setControlGap(4);
  // A bar shown or not are both stable for some sizes; the fresh view is compared with a bar.
  v.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A fixed seed makes a failing step number reproducible from run to run.
  std::mt19937 rng(5);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int step = 0; step < 120; ++step) {
    const int n = model.rowCount();
    switch (pick(5)) {
      case 0:
        // The position can equal the row count, which appends.
        model.insertRows(pick(n + 1), 1 + pick(5));
        break;
      case 1:
        // The start is at most n - 6 and at most five rows go, so the model is never emptied. With
        // 400 rows the latest removal covers 394 to 398 and row 399 stays.
        if (n > 5) model.removeRows(pick(n - 5), 1 + pick(5));
        break;
      case 2: {
        // Moves a block of three rows. The target can fall inside the block itself; whether or not
        // rows move then, the view only has to match the model as it stands.
        const int from = pick(n - 3), to = pick(n + 1);
        model.moveRows({}, from, 3, {}, to);
        break;
      }
      case 3:
        model.setData(model.index(pick(n), 0), QSize(20 + pick(150), 10 + pick(90)),
                      Qt::SizeHintRole);
        break;
      case 4:
        // Only the width varies, from 300 to 599 px, since it decides where rows break in the
        // default style.
        v.resize(300 + pick(300), 300);
        break;
    }
    if (step % 3 == 0) Settle();  // some notices arrive together, some one by one
    // The reference: a new view of the model as it is now, with the same size and settings, which
    // has no history to get wrong.
    Shown fresh(&model, v.size());
    fresh.view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fresh.view.setControlGap(4);
    std::vector<QRect> got = Rects(v);
    // Rects are only comparable when rows have the same length, so a difference here is reported
    // before any item is blamed.
    ASSERT_EQ(v.viewport()->size(), fresh.view.viewport()->size());
    const QPoint scrolled(v.horizontalScrollBar()->value(), v.verticalScrollBar()->value());
    // Turns viewport coordinates into content coordinates. An item at y = 100 in a view scrolled
    // by 250 stands at 350 in the fresh view, which is not scrolled.
    for (QRect& r : got) r.translate(scrolled);
    ASSERT_EQ(got, Rects(fresh.view)) << "step " << step;
  }
}

// Counts the items it paints.
class CountingDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    ++painted;
    QStyledItemDelegate::paint(painter, option, index);
  }
  mutable int painted = 0;
};

// A notice repaints the items that stand elsewhere on screen or show another row, and no
// other: the pixels on screen after it equal a whole paint of the view, and an edit out of
// sight paints no item.
TEST(FlowView, ANoticeRepaintsOnlyWhatMovedOnScreen) {
  struct Case {
    const char* name;
    int top;  // the row scrolled to the top first (0: the flow's start)
    std::function<void(TileModel&)> edit;
    bool paintsNone;
    bool centred = false;  // rows centred: an edit moves the items before it in its row
  };
  const QSize big(200, 90);
  const FlowView* shownView = nullptr;
  const std::vector<Case> cases = {
      {"an insert below the viewport", 0, [](TileModel& m) { m.insertRows(3'000, 2); }, true},
      {"a removal below it", 0, [](TileModel& m) { m.removeRows(3'000, 2); }, true},
      {"a new size below it", 0,
       [&](TileModel& m) { m.setData(m.index(3'000, 0), big, Qt::SizeHintRole); }, true},
      {"an insert in it", 0, [](TileModel& m) { m.insertRows(6, 1); }, false},
      {"a removal in it", 0, [](TileModel& m) { m.removeRows(6, 3); }, false},
      {"a new size in it", 0,
       [&](TileModel& m) { m.setData(m.index(6, 0), big, Qt::SizeHintRole); }, false},
      {"an insert above it", 2'000, [](TileModel& m) { m.insertRows(100, 1); }, false},
      {"a removal above it", 2'000, [](TileModel& m) { m.removeRows(100, 2); }, false},
      {"a removal at its end", 0, [](TileModel& m) { m.removeRows(10, m.rowCount() - 10); }, false},
      // (after the first item of a row: that item moves when the row is centred)
      {"an insert in a centred row", 0,
       [&](TileModel& m) {
         m.insertRows(shownView->firstInRow(shownView->rowOf(m.index(6, 0))) + 1, 1);
       },
       false, true},
      // (the pass over centred rows may move items before the row it resumes at: all repainted)
      {"an insert below a centred viewport", 0, [](TileModel& m) { m.insertRows(3'000, 1); }, false,
       true},
      {"notices one after another", 2'000,
       [](TileModel& m) {
         m.insertRows(2'003, 2);
         m.removeRows(2'010, 1);
         m.insertRows(10, 1);
       },
       false},
  };
  // The delegate's edits come from the event loop, or from a layout the program asks for.
  for (const Case& c : cases)
    for (const bool asked : {false, true}) {
      TileModel model;
      model.generate(4'000, 9, true);
      TestView v;
      CountingDelegate delegate;
      v.setItemDelegate(&delegate);
      if (c.centred) v.setJustify(FlowLayout::JustifyCenter);
      shownView = &v;
      v.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      v.setModel(&model);
      v.resize(420, 300);
      v.show();
      if (c.top > 0) v.scrollTo(model.index(c.top, 0), QAbstractItemView::PositionAtTop);
      Settle();
      delegate.painted = 0;
      c.edit(model);
      if (asked) v.doItemsLayout();
      Settle();
      if (c.paintsNone) {
        EXPECT_EQ(delegate.painted, 0) << c.name << (asked ? ", laid out" : "");
      }
      const QImage screen =
          v.screen()->grabWindow(v.winId(), 0, 0, v.width(), v.height()).toImage();
      const QImage whole = v.grab().toImage().convertToFormat(screen.format());
      EXPECT_TRUE(screen == whole) << c.name << (asked ? ", laid out" : "");
    }
}

// The engine's storage follows the model's rows: a reset to fewer rows, or no model, leaves
// none of the old items' storage.
TEST(FlowView, AResetOrNoModelReleasesTheItemsStorage) {
  for (const bool viaNull : {false, true}) {
    TileModel model;
    model.generate(100'000, 4, true);
    Shown shown(&model);
    FlowView& v = shown.view;
    v.rowCount();  // every row placed
    if (viaNull) {
      v.setModel(nullptr);
      v.doItemsLayout();
      model.generate(10, 4, true);
      v.setModel(&model);
    } else {
      model.generate(10, 4, true);
    }
    v.doItemsLayout();
    ASSERT_EQ(v.rowCount() > 0, true);
    EXPECT_LT(v.bytesPerItem(), 100) << (viaNull ? "no model first" : "a reset");
  }
}

// An edit of a long flow places the items up to the viewport at once and the later ones from
// the event loop; any query before then places up to the item it asks about. Every place
// equals a fresh view's.
TEST(FlowView, EditsOfALongFlowPlaceTheTailLater) {
  TileModel model;
  model.generate(20'000, 6, true);
  Shown shown(&model);
  FlowView& v = shown.view;
  v.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Puts the viewport in the middle of the flow, so edits can fall before it, in it and after it.
  v.scrollTo(model.index(8'000, 0), QAbstractItemView::PositionAtTop);
  v.setCurrentIndex(model.index(8'000, 0));
  Settle();
  std::mt19937 rng(11);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // The same conversion for a single row. It asks only about that row, where reading every rect
  // would make the view place the whole flow.
  const auto content = [](const FlowView& view, int row) {
    const QPoint scrolled(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value());
    return view.visualRect(view.model()->index(row, 0)).translated(scrolled);
  };
  for (int step = 0; step < 16; ++step) {
    // The row count before the edit. All three candidate positions below are drawn in every step,
    // though only one is used.
    const int n = model.rowCount();
    // Before the viewport, in it, after it.
    const int at = std::array{pick(7'000), 7'990 + pick(40), 9'000 + pick(n - 9'000)}[step % 3];
    switch (pick(3)) {
      case 0:
        model.insertRows(at, 1 + pick(3));
        break;
      case 1:
        model.removeRows(at, 1 + pick(3));
        break;
      case 2:
        model.setData(model.index(at, 0), QSize(20 + pick(150), 10 + pick(90)), Qt::SizeHintRole);
        break;
    }
    // No events are processed between this call and the checks that follow, so those run while the
    // later items may still be waiting for their places.
    v.doItemsLayout();
    Shown fresh(&model, v.size());
    fresh.view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The items seen, and those asked about, stand where a fresh view places them.
    const QModelIndex seen = v.currentIndex();
    // The current index follows its item as rows come and go before it, and the view must keep
    // that item in sight. The loop below is centred on its row.
    ASSERT_TRUE(seen.isValid() && v.visualRect(seen).intersects(v.viewport()->rect()))
        << "step " << step;
    // Covers the viewport and some rows on both sides, 50 before and 200 after, without asking for
    // the tail.
    for (int row = std::max(0, seen.row() - 50); row < std::min(n, seen.row() + 200); ++row)
      ASSERT_EQ(content(v, row), content(fresh.view, row)) << "step " << step << " row " << row;
    // One of the last hundred rows, asked about before the event loop has run. The view must place
    // the items up to it on demand, and with the same result.
    const int far = model.rowCount() - 1 - pick(100);
    ASSERT_EQ(content(v, far), content(fresh.view, far)) << "step " << step;
    // Every fourth step lets the postponed work finish and then compares every item. The other
    // steps go straight on to the next edit without running the event loop.
    if (step % 4 == 3) {
      Settle();
      // The scroll range depends on the extent of the whole flow, so it can agree only when the
      // tail has been placed. Settle has run the events of both views.
      ASSERT_EQ(v.verticalScrollBar()->maximum(), fresh.view.verticalScrollBar()->maximum());
      std::vector<QRect> got = Rects(v);
      const QPoint scrolled(0, v.verticalScrollBar()->value());
      for (QRect& r : got) r.translate(scrolled);
      ASSERT_EQ(got, Rects(fresh.view)) << "step " << step;
    }
  }
}

TEST(FlowView, FillsInBatchesAndFollowsNoticesMeanwhile) {
  TileModel model;
  model.generate(120'000, 8, true);
  for (int variant = 0; variant < 3; ++variant) {
    // Generated again for each variant, since the one before may have inserted, removed or moved
    // rows.
    model.generate(120'000, 8, true);
    FlowView v;
    // The bar is fixed before the model is set, so the first batch is already placed at the final
    // row length and no bar appearing later can force a re-flow.
    v.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v.setModel(&model);
    v.resize(500, 400);
    v.show();
    v.doItemsLayout();  // the first batch: the items that fill the viewport
    // Notices before the batches are done: beyond the placed items, within them, and a move.
    if (variant > 0) {
      // The three notices leave 120,000 + 3 - 2 + 1 = 120,002 rows.
      model.insertRows(100'000, 3);
      model.removeRows(10, 2);
      model.insertRows(5, 1);
    }
    // Takes two rows from far beyond the first batch to a place near its start, so one notice
    // touches both the placed and the unplaced part.
    if (variant == 2) model.moveRows({}, 50'000, 2, {}, 3);
    // Nothing may ask the view for a rect or a row in this loop, as that would place items on
    // demand and hide a batch that never ran.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    Shown fresh(&model, v.size());
    fresh.view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fresh.view.rowCount();  // places every row at once
    ASSERT_EQ(v.verticalScrollBar()->maximum(), fresh.view.verticalScrollBar()->maximum())
        << "the batches have placed every item, variant " << variant;
    // Must come after the check of the scroll range. Reading the rects places whatever is missing,
    // so this comparison alone would not show that the batches had finished.
    EXPECT_EQ(Rects(v), Rects(fresh.view)) << "variant " << variant;
  }
}

TEST(FlowView, FiltersAndSortsThroughAProxy) {
  TileModel model;
  model.generate(2000, 11, true);
  QSortFilterProxyModel proxy;
  proxy.setSourceModel(&model);
  QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
  Shown shown(&proxy);
  FlowView& v = shown.view;
  // Each filter narrows the one before up to "123", then the last two widen it again. The view
  // sees rows go and come back, and the empty text lets all 2000 through before the sorting
  // begins.
  const QString texts[] = {"1", "12", "123", "12", ""};
  for (const QString& t : texts) {
    proxy.setFilterFixedString(t);
    Shown fresh(&proxy, v.size());
    std::vector<QRect> got = Rects(v);
    for (QRect& r : got) r.translate(0, v.verticalScrollBar()->value());
    EXPECT_EQ(got, Rects(fresh.view)) << "filter " << t.toStdString();
  }
  proxy.sort(0, Qt::DescendingOrder);
  const QModelIndex deep = proxy.index(1500, 0);
  // The text identifies the item across the sort, since its row number will change.
  const QString name = deep.data().toString();
  v.setCurrentIndex(deep);
  v.scrollTo(deep);
  const QRect before = v.visualRect(deep);
  ASSERT_TRUE(v.viewport()->rect().intersects(before));
  // Sorting moves rows without inserting or removing them. The current index is persistent and
  // follows its item, and the view must change its scroll position so that the item stays at the
  // same height on the screen.
  proxy.sort(0, Qt::AscendingOrder);
  const QModelIndex moved = v.currentIndex();
  EXPECT_EQ(moved.data().toString(), name);
  EXPECT_EQ(v.visualRect(moved).top(), before.top()) << "the current item keeps its place";
  // A narrower view breaks rows elsewhere, so the item may change its row. It only has to stay
  // visible, not keep its exact place.
  v.resize(v.width() - 60, v.height());
  v.doItemsLayout();
  EXPECT_TRUE(v.viewport()->rect().intersects(v.visualRect(v.currentIndex())))
      << "and stays in view across a width change";
}

// ---- keyboard

// For each style, the key that goes to the next item in flow order and the one that goes to
// the next row, left to right; right to left swaps Left and Right.
struct Directions {
  Qt::Key next, nextRow;
};
// Indexed by style, so the order must match the style enumeration. Style 0 reads right then down:
// Right goes to the next item and Down to the next row. In a right-to-left layout the test mirrors
// this to Left and Down.
constexpr Directions kDirections[8] = {
    {Qt::Key_Right, Qt::Key_Down}, {Qt::Key_Left, Qt::Key_Down},  {Qt::Key_Right, Qt::Key_Up},
    {Qt::Key_Left, Qt::Key_Up},    {Qt::Key_Down, Qt::Key_Right}, {Qt::Key_Up, Qt::Key_Right},
    {Qt::Key_Down, Qt::Key_Left},  {Qt::Key_Up, Qt::Key_Left},
};

// Meant for the four arrow keys only: the default branch serves Down, and would give Up for any
// other key as well.
Qt::Key Opposite(Qt::Key k) {
  switch (k) {
    case Qt::Key_Left:
      return Qt::Key_Right;
    case Qt::Key_Right:
      return Qt::Key_Left;
    case Qt::Key_Up:
      return Qt::Key_Down;
    default:
      return Qt::Key_Up;
  }
}
// Only the horizontal keys change with the layout direction; Up and Down come back as they are.
Qt::Key Mirrored(Qt::Key k, bool rtl) {
  return rtl && (k == Qt::Key_Left || k == Qt::Key_Right) ? Opposite(k) : k;
}

TEST(FlowView, ArrowKeysFollowTheFlowInEveryStyle) {
  TileModel model;
  model.generate(60, 21, true);  // rows of different lengths
  for (int style = 0; style < 8; ++style)
    for (bool rtl : {false, true}) {
      Shown shown(&model, QSize(460, 460));
      FlowView& v = shown.view;
      v.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
      v.setFlowStyle(static_cast<FlowLayout::Style>(style));
      v.doItemsLayout();
      const bool rows = style < 4;
      const int n = model.rowCount();
      ASSERT_GT(v.rowCount(), 2);
      const Directions d{Mirrored(kDirections[style].next, rtl),
                         Mirrored(kDirections[style].nextRow, rtl)};
      // The position along the rows: x for horizontal rows, y for vertical ones. Scrolling shifts
      // every item alike, so differences between two centres do not depend on it.
      auto centre = [&](int i) {
        const QPoint c = v.visualRect(model.index(i, 0)).center();
        return rows ? c.x() : c.y();
      };
      // The item of row r nearest item i's centre along the rows, from the view's rows.
      auto nearest = [&](int i, int r) {
        // Works out the expected item by brute force, independent of the view's own search. The
        // strict comparison gives a tie to the item that comes first: for a centre of 60 between
        // 40 and 80, the one at the lower index.
        int best = -1;
        for (int k = 0; k < n; ++k)
          if (v.rowOf(model.index(k, 0)) == r &&
              (best < 0 || std::abs(centre(k) - centre(i)) < std::abs(centre(best) - centre(i))))
            best = k;
        return best;
      };
      const int lastRow = v.rowCount() - 1;
      // The first and last items test that keys stop at the ends, the middle one that they move
      // both ways.
      for (int from : {0, n / 2, n - 1}) {
        SCOPED_TRACE(testing::Message()
                     << "style " << style << (rtl ? " rtl" : "") << ", from " << from);
        const int row = v.rowOf(model.index(from, 0));
        struct Expect {
          Qt::Key key;
          int to;
        };
        // At an end the current item stays: next from 59 gives 59, and a step to the row before
        // from the first row gives the item itself. All targets are worked out before any key is
        // sent, as keys may scroll the view.
        const Expect cases[] = {
            {d.next, std::min(from + 1, n - 1)},
            {Opposite(d.next), std::max(from - 1, 0)},
            {d.nextRow, row < lastRow ? nearest(from, row + 1) : from},
            {Opposite(d.nextRow), row > 0 ? nearest(from, row - 1) : from},
            {Qt::Key_Home, 0},
            {Qt::Key_End, n - 1},
        };
        for (const Expect& e : cases) {
          // Each case starts from the same item, since the key before has moved the current one.
          v.setCurrentIndex(model.index(from, 0));
          QTest::keyClick(&v, e.key);
          EXPECT_EQ(v.currentIndex().row(), e.to) << "key " << QTest::toString(e.key);
        }
        v.setCurrentIndex(model.index(from, 0));
        QTest::keyClick(&v, Qt::Key_PageDown);
        // How many rows a page covers depends on the row heights, so only bounds are checked: at
        // least one row further, or the last row. The way back must then reach the starting row or
        // one before it.
        EXPECT_GE(v.rowOf(v.currentIndex()), std::min(row + 1, lastRow));
        QTest::keyClick(&v, Qt::Key_PageUp);
        EXPECT_LE(v.rowOf(v.currentIndex()), std::max(row, 0));
      }
    }
}

// ---- selection

TEST(FlowView, SelectsByEveryMode) {
  TileModel model;
  model.generate(40, 2, false, QSize(50, 40));  // 8 a row in 400
  Shown shown(&model, QSize(404, 300));
  TestView& v = shown.view;
  QWidget* vp = v.viewport();
  auto centre = [&](int i) { return v.visualRect(model.index(i, 0)).center(); };
  // Sorted because the selection model returns its indexes in no order a test could rely on.
  auto selected = [&] {
    std::vector<int> rows;
    for (const QModelIndex& i : v.selectionModel()->selectedIndexes()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  v.setSelectionMode(QAbstractItemView::SingleSelection);
  QTest::mouseClick(vp, Qt::LeftButton, {}, centre(3));
  QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, centre(5));
  // In single mode even a click with Control held replaces the selection and does not add to it.
  EXPECT_EQ(selected(), std::vector<int>{5});

  v.setSelectionMode(QAbstractItemView::ExtendedSelection);
  QTest::mouseClick(vp, Qt::LeftButton, {}, centre(3));
  QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, centre(5));
  EXPECT_EQ(selected(), (std::vector<int>{3, 5}));
  // The range starts at item 5, the last one clicked. Item 3 stays because the shift click
  // replaces only the current range and not what was selected before it.
  QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, centre(10));
  EXPECT_EQ(selected(), (std::vector<int>{3, 5, 6, 7, 8, 9, 10}))
      << "from the last click to the shift click in flow order, across rows";

  v.setSelectionMode(QAbstractItemView::MultiSelection);
  v.clearSelection();
  QTest::mouseClick(vp, Qt::LeftButton, {}, centre(1));
  QTest::mouseClick(vp, Qt::LeftButton, {}, centre(9));
  // In this mode a plain click toggles, so the second click on item 1 takes it out again and only
  // 9 is left.
  QTest::mouseClick(vp, Qt::LeftButton, {}, centre(1));
  EXPECT_EQ(selected(), std::vector<int>{9});

  v.setSelectionMode(QAbstractItemView::NoSelection);
  v.clearSelection();
  QTest::mouseClick(vp, Qt::LeftButton, {}, centre(2));
  EXPECT_TRUE(selected().empty());

  // A rubber band from inside item 9 to inside item 19 selects the 2 x 2 block it meets.
  v.setSelectionMode(QAbstractItemView::ExtendedSelection);
  v.clearSelection();
  // With eight items a row, 9 is in column 1 of the second row and 18 in column 2 of the third. A
  // band from just inside one to just inside the other crosses the corner they share and meets 9,
  // 10, 17 and 18.
  const QPoint a = v.visualRect(model.index(9, 0)).bottomRight() - QPoint(5, 5);
  const QPoint b = v.visualRect(model.index(18, 0)).topLeft() + QPoint(5, 5);
  QTest::mousePress(vp, Qt::LeftButton, {}, a);
  // Built by hand so that the event carries the left button as held. A move has no button of its
  // own, hence NoButton before it.
  QMouseEvent move(QEvent::MouseMove, b, vp->mapToGlobal(b), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(vp, &move);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, b);
  EXPECT_EQ(selected(), (std::vector<int>{9, 10, 17, 18}));

  // The region of a selection covers only the items seen.
  v.selectAll();
  const QRegion seen = v.visualRegionForSelection(v.selectionModel()->selection());
  EXPECT_TRUE(vp->rect().adjusted(0, 0, 0, 40).contains(seen.boundingRect()));
}

TEST(FlowView, ActivatesAndEditsInPlace) {
  TileModel model;
  model.generate(20, 2, false, QSize(80, 40));
  Shown shown(&model);
  FlowView& v = shown.view;
  // With no edit trigger set, Return and the double click can only activate and do not open an
  // editor in place of it.
  v.setEditTriggers(QAbstractItemView::NoEditTriggers);
  int activated = -1;
  QObject::connect(&v, &QAbstractItemView::activated,
                   [&](const QModelIndex& i) { activated = i.row(); });
  v.setCurrentIndex(model.index(6, 0));
  QTest::keyClick(&v, Qt::Key_Return);
  EXPECT_EQ(activated, 6);
  const QPoint two = v.visualRect(model.index(2, 0)).center();
  // The single click comes first, so the double click falls on an item that has already been
  // pressed.
  QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, two);
  QTest::mouseDClick(v.viewport(), Qt::LeftButton, {}, two);
  EXPECT_EQ(activated, 2);
  v.setEditTriggers(QAbstractItemView::EditKeyPressed);
  v.setCurrentIndex(model.index(4, 0));
  QTest::keyClick(&v, Qt::Key_F2);
  QWidget* editor = v.indexWidget(model.index(4, 0));
  ASSERT_NE(editor, nullptr);
  // The editor must cover its item exactly, which shows that it is placed in the same viewport
  // coordinates as visualRect.
  EXPECT_EQ(editor->geometry(), v.visualRect(model.index(4, 0)));
  QTest::keyClicks(editor, "renamed");
  QTest::keyClick(editor, Qt::Key_Return);
  Settle();  // the delegate commits from the event loop
  // Only the last seven characters are compared, the length of "renamed", so the check holds
  // whether the typing replaced the old name or was added to it.
  EXPECT_EQ(model.index(4, 0).data().toString().right(7), "renamed");
}

// ---- drag and drop

class DragView : public TestView {
 public:
  int drags = 0;
  QModelIndexList dragged;

 protected:
  // Notes the selection before handing over to the base class, because a completed move could
  // change what is selected.
  void startDrag(Qt::DropActions actions) override {
    ++drags;
    dragged = selectedIndexes();
    FlowView::startDrag(actions);  // returns at once where the platform has no drag
  }
};

TEST(FlowView, StartsADragFromAPressAndAMove) {
  QStringListModel model(QStringList{"a", "b", "c", "d"});
  DragView v;
  v.setModel(&model);
  v.resize(200, 100);
  v.show();
  v.setDragDropMode(QAbstractItemView::InternalMove);
  QWidget* vp = v.viewport();
  const QPoint from = v.visualRect(model.index(2, 0)).center();
  QTest::mousePress(vp, Qt::LeftButton, {}, from);
  // The press alone starts nothing. The first move goes past the platform's drag distance and puts
  // the view in its dragging state, and the second one starts the drag. With a distance of 10 the
  // moves are 12 and 24 px from the press.
  QTest::mouseMove(vp, from + QPoint(QApplication::startDragDistance() + 2, 0));
  QTest::mouseMove(vp, from + QPoint(2 * QApplication::startDragDistance() + 4, 0));
  QTest::mouseRelease(vp, Qt::LeftButton, {}, from);
  EXPECT_EQ(v.drags, 1);
  ASSERT_EQ(v.dragged.size(), 1);
  // The press must have selected the item under it, or the drag would start with nothing to carry.
  EXPECT_EQ(v.dragged.front().row(), 2);
}

TEST(FlowView, DropsBetweenItemsInFlowOrder) {
  QStringListModel model(QStringList{"a", "b", "c", "d", "e", "f", "g", "h"});
  QStringListModel other(QStringList{"x"});
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  for (bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    // The drops below add rows to the model, so each direction starts again from the same eight.
    model.setStringList({"a", "b", "c", "d", "e", "f", "g", "h"});
    Shown shown(&model, QSize(300, 200));
    FlowView& v = shown.view;
    v.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    v.setMaxPerRow(3);  // rows a b c | d e f | g h
    v.setControlGap(6);
    v.setDragDropMode(QAbstractItemView::DragDrop);
    v.doItemsLayout();
    ASSERT_EQ(v.rowCount(), 3);
    // mimeData hands ownership to the caller. The same object serves all three drops, since a copy
    // does not use it up.
    std::unique_ptr<QMimeData> x(other.mimeData({other.index(0, 0)}));
    // The side of an item that faces the next one: right normally, left in a right-to-left layout.
    // The drop points below are written once in terms of it.
    const int towardEnd = rtl ? -1 : 1;
    // Looks the row up by its text each time, because earlier drops have shifted the row numbers.
    auto rectOf = [&](const char* s) {
      return v.visualRect(model.index(static_cast<int>(model.stringList().indexOf(s)), 0));
    };
    // Before the centre of e, on its near side: x goes between d and e.
    const QRect e = rectOf("e");
    // Three pixels before the centre counts as the gap in front of e, although the pointer is over
    // e itself.
    ASSERT_TRUE(DropAt(v, x.get(), e.center() - QPoint(towardEnd * 3, 0)));
    EXPECT_EQ(model.stringList(), (QStringList{"a", "b", "c", "d", "x", "e", "f", "g", "h"}));
    // Past the last item of the first row (beyond its centre): after c, across the row break.
    const QRect c = rectOf("c");
    // The rows are now a b c | d x e | f g h, so c still ends the first row. Row 3 stands for both
    // the end of this row and the start of the next.
    ASSERT_TRUE(DropAt(v, x.get(), c.center() + QPoint(towardEnd * 3, 0)));
    EXPECT_EQ(model.stringList().mid(0, 5), (QStringList{"a", "b", "c", "x", "d"}));
    // Below every row, after the last item's centre: at the end.
    const QRect h = rectOf("h");
    // By now there are ten items and h stands alone in the fourth row. A point 30 px below it lies
    // outside every item, and only its position along the row decides.
    ASSERT_TRUE(DropAt(v, x.get(), QPoint(h.center().x() + towardEnd * 3, h.bottom() + 30)));
    EXPECT_EQ(model.stringList().back(), "x");
  }
  // A view that takes only its own rows refuses them.
  Shown shown(&model, QSize(300, 200));
  // The events are made by hand and have no source widget, so they cannot pass for a drag that
  // began in this view.
  shown.view.setDragDropMode(QAbstractItemView::InternalMove);
  std::unique_ptr<QMimeData> x(other.mimeData({other.index(0, 0)}));
  const QStringList before = model.stringList();
  EXPECT_FALSE(DropAt(shown.view, x.get(), QPoint(5, 5)));
  EXPECT_EQ(model.stringList(), before);
}

// ---- accessibility

TEST(FlowView, ReportsItsItemsToAssistiveTools) {
  TileModel model;
  model.generate(30, 4, true);
  Shown shown(&model);
  FlowView& v = shown.view;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&v);
  ASSERT_NE(iface, nullptr);
  QAccessibleInterface* items = iface;
  // The items may hang below the viewport's interface.
  for (int c = 0; c < iface->childCount() && items->childCount() < model.rowCount(); ++c)
    if (QAccessibleInterface* child = iface->child(c); child->childCount() >= model.rowCount())
      items = child;
  // At least as many, because the interface may report other children besides the items. The loop
  // below picks out the items by name.
  ASSERT_GE(items->childCount(), model.rowCount());
  int seen = 0;
  for (int c = 0; c < items->childCount(); ++c) {
    QAccessibleInterface* child = items->child(c);
    const QString text = child->text(QAccessible::Name);
    for (int i = 0; i < model.rowCount(); ++i)
      if (model.tileName(i) == text) {
        const QRect r = v.visualRect(model.index(i, 0));
        // Only items at least partly in view are compared.
        if (!v.viewport()->rect().intersects(r)) continue;
        // Accessible rects are in screen coordinates, while visualRect gives viewport ones, hence
        // the mapping of the corner.
        EXPECT_EQ(child->rect(), QRect(v.viewport()->mapToGlobal(r.topLeft()), r.size())) << i;
        ++seen;
      }
  }
  // Without this the test would pass even if no child's name matched an item or none was in view.
  EXPECT_GT(seen, 3);
}

// ---- many items

// The default delegate's items look the same as a delegate of another class paints them (the
// style's own drawing) in each mode, direction, grid, wrapping and state, with texts that fit,
// are elided, wrap, are empty, end in a space or run right to left, and with icons, check
// boxes, fonts, alignments and disabled items.
TEST(FlowView, PaintsTheDefaultDelegatesItemsAsTheStyleDoes) {
  struct Other : QStyledItemDelegate {};
  QStandardItemModel model;
  const QStringList texts = {"tile 1",
                             "a name far longer than one item",
                             "",
                             "trailing ",
                             "\u05e9\u05dc\u05d5\u05dd",
                             "two\nlines",
                             "caf\u00e9 ok",
                             "x",
                             "tile 22",
                             "wide WWWWWWWW",
                             "tile 333",
                             "  lead"};
  for (int i = 0; i < texts.size(); ++i) {
    auto* item = new QStandardItem(texts[i]);
    item->setSizeHint(QSize(50 + 13 * (i % 4), 18 + 7 * (i % 3)));
    if (i == 6) item->setFont(QFont(item->font().family(), 14, QFont::Bold));
    if (i == 7) item->setTextAlignment(Qt::AlignRight | Qt::AlignBottom);
    if (i == 8) item->setEnabled(false);
    if (i == 9) item->setCheckable(true);
    if (i == 10) {
      QPixmap pm(8, 8);
      pm.fill(Qt::red);
      item->setIcon(QIcon(pm));
    }
    model.appendRow(item);
  }
  struct Case {
    const char* name;
    FlowView::ViewMode mode;
    Qt::LayoutDirection direction;
    QSize grid;
    bool wrap;
  };
  const Case cases[] = {
      {"list", FlowView::ListMode, Qt::LeftToRight, {}, false},
      {"icons", FlowView::IconMode, Qt::LeftToRight, {}, false},
      {"right to left", FlowView::ListMode, Qt::RightToLeft, {}, false},
      {"icons, right to left", FlowView::IconMode, Qt::RightToLeft, {}, false},
      {"narrow grid", FlowView::IconMode, Qt::LeftToRight, QSize(40, 30), false},
      {"wrapping", FlowView::IconMode, Qt::LeftToRight, QSize(60, 50), true},
  };
  for (const Case& c : cases) {
    QImage images[2], disabled[2];
    for (int other = 0; other < 2; ++other) {
      Shown s(&model, QSize(300, 220));
      TestView& v = s.view;
      Other delegate;
      if (other == 1) v.setItemDelegate(&delegate);
      v.setViewMode(c.mode);
      v.setLayoutDirection(c.direction);
      v.setGridSize(c.grid);
      v.setWordWrap(c.wrap);
      v.setSelectionMode(QAbstractItemView::ExtendedSelection);
      for (int row : {1, 3, 4})
        v.selectionModel()->select(model.index(row, 0), QItemSelectionModel::Select);
      v.selectionModel()->setCurrentIndex(model.index(3, 0), QItemSelectionModel::NoUpdate);
      v.activateWindow();
      v.setFocus();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
      v.doItemsLayout();
      ASSERT_STREQ(v.style()->metaObject()->className(), "QFusionStyle");
      images[other] = v.viewport()->grab().toImage();
      v.setEnabled(false);
      disabled[other] = v.viewport()->grab().toImage();
      v.setItemDelegate(nullptr);
    }
    EXPECT_FALSE(images[0].isNull()) << c.name;
    EXPECT_TRUE(images[0] == images[1]) << c.name;
    EXPECT_TRUE(disabled[0] == disabled[1]) << c.name << ", disabled";
  }
}

TEST(FlowView, LaysOutAMillionItems) {
  TileModel model;
  model.generate(1'000'000, 9, true);
  for (bool uniform : {true, false}) {
    FlowView v;
    // Set before the model, so that the first layout of a million items already runs in the wanted
    // mode.
    v.setUniformItemSizes(uniform);
    v.setModel(&model);
    v.resize(1000, 700);
    v.show();
    v.doItemsLayout();
    v.resize(900, 700);  // one re-flow
    v.doItemsLayout();
    const QModelIndex last = model.index(999'999, 0);
    // The last item's place depends on every item before it, so this makes the view finish the
    // whole flow at the new width.
    v.scrollTo(last);
    EXPECT_TRUE(v.viewport()->rect().contains(v.visualRect(last)));
    EXPECT_EQ(v.indexAt(v.visualRect(last).center()), last);
    // The last item must be in the last row, which ties the row count to the places.
    EXPECT_EQ(v.rowOf(last), v.rowCount() - 1);
    if (uniform) {
      // With uniform sizes a place can be computed from the row number, so the view must keep
      // nothing for each item. A cache per item added in this mode would fail here.
      EXPECT_EQ(v.bytesPerItem(), 0u);
    }
  }
}

}  // namespace
