// The pass's options beyond the panel's stored ones: an item's own cross alignment and
// stretch, rows that stretch across the free space, the last row aligned with the one before,
// a minimum and a maximum of rows' items, and a maximum of rows with room for an indicator.
// Each left at its default gives the placements as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/engine.h"
#include "flow/pass.h"
#include "flow/reflow.h"
#include "flowpanel/flow_registration.h"
#include "panel_fixture.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/persistence/component_writer.h"
#include "toolkit/persistence/stream/text_printer.h"

namespace {

using flow::CrossAlign;
using flow::FlowItem;
using flow::FlowParams;
using flow::ItemKind;

FlowItem Item(int w, int h, CrossAlign a = CrossAlign::kRow) {
  FlowItem it{.width = w, .height = h, .kind = ItemKind::kPlaced};
  it.crossAlign = a;
  return it;
}

FlowParams Area(int w, int h, flow::TFlowStyle style = flow::fsLeftRightTopBottom) {
  FlowParams p;
  p.area = {0, 0, w, h};
  p.style = style;
  return p;
}

TEST(FlowCross, ItemsStandByTheirOwnAlignmentOrStretch) {
  struct Case {
    flow::TFlowStyle style;
    std::vector<int> cross;  // the cross position of each of the five
  };
  // Rows 40 thick: a 40 row-aligned (start) item, an end one of 20, a centred one of 10, a
  // stretched one of 10 (to 40) and a stretched one bounded at 25.
  for (const Case& c : {Case{flow::fsLeftRightTopBottom, {0, 20, 15, 0, 0}},
                        Case{flow::fsLeftRightBottomTop, {160, 160, 175, 160, 175}},
                        Case{flow::fsTopBottomLeftRight, {0, 20, 15, 0, 0}},
                        Case{flow::fsTopBottomRightLeft, {160, 160, 175, 160, 175}}}) {
    const bool rows = flow::IsRowStyle(c.style);
    const auto make = [&](int main, int cross, CrossAlign a) {
      return rows ? Item(main, cross, a) : Item(cross, main, a);
    };
    std::vector<FlowItem> items = {make(30, 40, CrossAlign::kRow), make(30, 20, CrossAlign::kEnd),
                                   make(30, 10, CrossAlign::kCenter),
                                   make(30, 10, CrossAlign::kStretch),
                                   make(30, 10, CrossAlign::kStretch)};
    items[4].maxCross = 25;
    FlowParams p = Area(200, 200, c.style);
    p.itemAlignments = true;
    flow::LayOutFlow(p, items);
    std::vector<int> cross;
    for (const FlowItem& it : items) cross.push_back(rows ? it.top : it.left);
    EXPECT_EQ(cross, c.cross) << "style " << static_cast<int>(c.style);
    EXPECT_EQ(rows ? items[3].PlacedHeight(c.style) : items[3].PlacedWidth(c.style), 40);
    EXPECT_EQ(rows ? items[4].PlacedHeight(c.style) : items[4].PlacedWidth(c.style), 25);
    // Off, crossAlign is not read: all stand at the start.
    FlowParams off = Area(200, 200, c.style);
    flow::LayOutFlow(off, items);
    const bool forward =
        c.style == flow::fsLeftRightTopBottom || c.style == flow::fsTopBottomLeftRight;
    EXPECT_EQ(rows ? items[1].top : items[1].left, forward ? 0 : 180)
        << "style " << static_cast<int>(c.style);
  }
}

TEST(FlowCross, RowsStretchToShareTheFreeCrossSpace) {
  // Rows of 20 and 10 in 100 with a row gap of 10: 60 free, 30 each.
  std::vector<FlowItem> items = {Item(60, 20), Item(60, 20, CrossAlign::kStretch),
                                 Item(60, 10, CrossAlign::kEnd)};
  FlowParams p = Area(130, 100);
  p.rowGap = 10;
  p.stretchRows = true;
  p.itemAlignments = true;
  flow::FlowPassBuffers b;
  flow::LayOutFlow(p, items, &b);
  ASSERT_EQ(b.rows.size(), 2u);
  EXPECT_EQ(b.rows[0].bounds.Height(), 50);
  EXPECT_EQ(b.rows[1].bounds.top, 60);
  EXPECT_EQ(b.rows[1].bounds.Height(), 40);
  EXPECT_EQ(items[1].grownCross, 50);
  EXPECT_EQ(items[2].top, 60 + 40 - 10);
  // Measuring gives the rows' own extent, as for any distribution.
  p.measureOnly = true;
  EXPECT_EQ(flow::LayOutFlow(p, items).crossExtent, 20 + 10 + 10);
}

TEST(FlowCross, TheLastRowKeepsTheSpacingOfTheRowBefore) {
  // Five of 50 in 170, space between: rows of three (offsets 0, 10, 20) and two.
  for (const auto justify : {flow::fjSpaceBetween, flow::fjSpaceAround, flow::fjSpaceEvenly}) {
    std::vector<FlowItem> items(5, Item(50, 20));
    FlowParams p = Area(170, 100);
    p.justify = justify;
    flow::LayOutFlow(p, items);
    const std::vector<int> justified = {items[3].left, items[4].left};
    p.lastRow = flow::LastRow::kAligned;
    flow::LayOutFlow(p, items);
    EXPECT_EQ(items[3].left, items[0].left) << "the grid stays aligned";
    EXPECT_EQ(items[4].left, items[1].left);
    EXPECT_NE((std::vector<int>{items[3].left, items[4].left}), justified);
  }
  // A single row has none before it: start.
  std::vector<FlowItem> one(2, Item(50, 20));
  FlowParams p = Area(170, 100);
  p.justify = flow::fjSpaceBetween;
  p.lastRow = flow::LastRow::kAligned;
  flow::LayOutFlow(p, one);
  EXPECT_EQ(one[1].left, 50);
}

TEST(FlowCross, AMinimumOfItemsARow) {
  std::vector<FlowItem> items(5, Item(100, 20));
  items[3].wrapAfter = flow::waForce;
  FlowParams p = Area(150, 200);
  p.minPerRow = 2;
  flow::FlowPassBuffers b;
  flow::LayOutFlow(p, items, &b);
  // Rows of two (the second overhangs), then 2 and 3 ended by the force after 3, then 4.
  ASSERT_EQ(b.rows.size(), 3u);
  EXPECT_EQ(b.rows[0].count, 2);
  EXPECT_EQ(b.rows[1].count, 2);
  EXPECT_EQ(items[4].top, 40);
  p.measureOnly = true;
  EXPECT_EQ(flow::LayOutFlow(p, items).rowCount, 3u);
}

TEST(FlowCross, AMaximumOfRowsCutsAndLeavesRoomForAnIndicator) {
  // Ten of 40 in 130 (gap 5): three a row; two rows allowed.
  std::vector<FlowItem> items(10, Item(40, 20));
  FlowParams p = Area(130, 200);
  p.controlGap = 5;
  p.exactFit = true;
  p.maxRows = 2;
  flow::FlowPassBuffers b;
  flow::FlowResult r = flow::LayOutFlow(p, items, &b);
  EXPECT_EQ(r.rowCount, 2u);
  EXPECT_EQ(b.rows.size(), 2u);
  EXPECT_EQ(r.overflowCount, 4u);
  EXPECT_EQ(r.overflowFrom, 6u);
  EXPECT_EQ(r.crossExtent, 40);
  // An indicator of 30 and its gap: the second row keeps 35 free, so it takes two.
  p.overflowReserve = 35;
  r = flow::LayOutFlow(p, items, &b);
  EXPECT_EQ(r.overflowCount, 5u);
  EXPECT_EQ(r.overflowFrom, 5u);
  EXPECT_EQ(b.rows[1].bounds.right, 85);
  // Nothing cut: no room kept.
  std::vector<FlowItem> few(6, Item(40, 20));
  r = flow::LayOutFlow(p, few, &b);
  EXPECT_EQ(r.overflowCount, 0u);
  EXPECT_EQ(b.rows[1].count, 3);
  // The measuring pass agrees.
  p.measureOnly = true;
  r = flow::LayOutFlow(p, items);
  EXPECT_EQ(r.overflowCount, 5u);
  EXPECT_EQ(r.rowCount, 2u);
}

TEST(FlowCross, DefaultsChangeNoPlacementAndTheIncrementalPassAgrees) {
  std::vector<FlowItem> items;
  for (int i = 0; i < 40; ++i) items.push_back(Item(20 + (i * 37) % 60, 10 + (i * 13) % 30));
  for (const bool aligned : {false, true}) {
    FlowParams p = Area(300, 400);
    p.justify = flow::fjSpaceBetween;
    p.controlGap = 4;
    if (aligned) p.lastRow = flow::LastRow::kAligned, p.maxRows = 5;
    std::vector<FlowItem> whole = items, step = items;
    flow::FlowPassBuffers b1, b2;
    flow::LayOutFlow(p, whole, &b1);
    flow::LayOutFlow(p, step, &b2);
    whole[7].width += 30;
    step[7].width += 30;
    flow::LayOutFlow(p, whole, &b1);
    flow::ReflowFlow(p, step, b2, {7, 1, 0});
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(whole[i].left, step[i].left) << i;
      EXPECT_EQ(whole[i].top, step[i].top) << i;
    }
  }
}

TEST(FlowCross, TheEngineKeepsTheNewOptionsOnItsNarrowAndGeneralPaths) {
  // Plain items take the engine's narrow path: exact fit there too.
  flow::FlowEngine e;
  e.append(8, 75, 25);
  FlowParams p = Area(300, 200);
  p.exactFit = true;
  e.place(p);
  EXPECT_EQ(e.rowCount(), 2u);
  p.exactFit = false;
  e.place(p);
  EXPECT_EQ(e.rowCount(), 3u);
  EXPECT_EQ(e.measure(p), 75);
  // A stretched item and a cap on the rows go the general way; the engine keeps the stretch.
  FlowItem tall = Item(75, 40);
  e.set(0, tall);
  FlowItem stretched = Item(75, 10, CrossAlign::kStretch);
  stretched.maxCross = 30;
  e.set(1, stretched);
  p.itemAlignments = true;
  p.maxRows = 2;
  const flow::FlowResult r = e.place(p);
  EXPECT_EQ(e.placedHeight(1), 30);
  EXPECT_EQ(e.placedHeight(2), 25);
  EXPECT_EQ(r.overflowCount, 2u);
  EXPECT_EQ(e.rowCount(), 2u);
}

}  // namespace

namespace {

using testing_support::FlowFixture;

TEST(FlowPanelMaxRows, ControlsPastTheLastRowTakeNoRoomUntilThereIsRoom) {
  FlowFixture f(302, 150);
  f.AddMany(8);  // two rows of four
  f.panel->SetMaxRows(1);
  EXPECT_EQ(f.panel->OverflowCount(), 4u);
  for (int i = 0; i < 8; ++i) {
    const tk::TButton* b = f.buttons[static_cast<size_t>(i)];
    EXPECT_EQ(b->Width(), i < 4 ? 75 : 0) << i;
    // A stored definition keeps the control's own size.
    int32_t w = b->Width(), h = b->Height();
    f.panel->StoredChildSize(*b, w, h);
    EXPECT_EQ(w, 75) << i;
    EXPECT_EQ(h, 25) << i;
  }
  // Wider, everything fits: all back at their size and place.
  f.panel->SetBounds(0, 0, 700, 150);
  EXPECT_EQ(f.panel->OverflowCount(), 0u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(f.buttons[static_cast<size_t>(i)]->Width(), 75) << i;
    EXPECT_EQ(f.buttons[static_cast<size_t>(i)]->Left(), 75 * i) << i;
  }
  f.panel->SetBounds(0, 0, 302, 150);
  EXPECT_EQ(f.panel->OverflowCount(), 4u);
  f.panel->SetMaxRows(0);
  EXPECT_EQ(f.panel->OverflowCount(), 0u);
  EXPECT_EQ(f.buttons[7]->Width(), 75);
  EXPECT_EQ(f.buttons[7]->Top(), 25);
  EXPECT_THROW(f.panel->SetMaxRows(-1), tk::EPropertyError);
  // Published: stored when set, and only then; the cut controls keep their own size there.
  flow::RegisterFlowPanelClasses();
  EXPECT_EQ(tk::stream::printText(tk::WriteComponent(*f.panel)).find("MaxRows"), std::string::npos);
  f.panel->SetMaxRows(1);
  const std::string text = tk::stream::printText(tk::WriteComponent(*f.panel));
  EXPECT_NE(text.find("MaxRows = 1"), std::string::npos) << text;
  EXPECT_EQ(text.find("Width = 0"), std::string::npos) << text;
}

}  // namespace

namespace {

// Random items and every option at random: the measuring pass agrees with the placing one, the
// engine (narrow or general path) with the plain pass, the incremental pass with a whole one
// after an edit, and a row limit holds.
TEST(FlowCrossRandom, EveryOptionKeepsThePassesInAgreement) {
  uint64_t seed = 0x9E3779B97F4A7C15ull;
  const auto next = [&](int n) {
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    return static_cast<int>(seed % static_cast<uint64_t>(n));
  };
  for (int round = 0; round < 300; ++round) {
    const size_t n = static_cast<size_t>(next(40));
    std::vector<FlowItem> items(n);
    for (FlowItem& it : items) {
      it = Item(next(80), next(50), static_cast<CrossAlign>(next(5)));
      it.kind = next(8) == 0 ? (next(2) ? ItemKind::kHidden : ItemKind::kEmpty) : ItemKind::kPlaced;
      it.wrapAfter = static_cast<flow::TWrapAfter>(next(6) == 0 ? next(4) : 0);
      it.grow = static_cast<uint16_t>(next(5) == 0 ? next(3) : 0);
      if (next(3) == 0) it.maxCross = next(60);
      if (next(4) == 0) it.spaceLeft = next(5), it.around = next(3);
    }
    FlowParams p = Area(50 + next(300), 50 + next(300), static_cast<flow::TFlowStyle>(next(8)));
    p.controlGap = next(8), p.rowGap = next(8);
    p.justify = static_cast<flow::TFlowJustify>(next(6));
    p.layout = static_cast<flow::TTextLayout>(next(3));
    p.distribution = static_cast<flow::TRowDistribution>(next(6));
    p.exactFit = next(2) == 0;
    p.itemAlignments = next(2) == 0;
    p.stretchRows = next(4) == 0;
    p.lastRow = next(2) ? flow::LastRow::kAligned : flow::LastRow::kJustified;
    p.minPerRow = next(3) == 0 ? next(4) : 0;
    p.maxPerRow = next(4) == 0 ? 1 + next(4) : 0;
    p.maxRows = next(3) == 0 ? 1 + next(3) : 0;
    p.overflowReserve = p.maxRows > 0 && next(2) ? next(60) : 0;
    p.balanced = next(5) == 0;
    SCOPED_TRACE(testing::Message() << "round " << round);

    std::vector<FlowItem> placed = items;
    flow::FlowPassBuffers b;
    const flow::FlowResult r = flow::LayOutFlow(p, placed, &b);
    FlowParams measure = p;
    measure.measureOnly = true;
    const flow::FlowResult m = flow::LayOutFlow(measure, items);
    EXPECT_EQ(m.rowCount, r.rowCount);
    EXPECT_EQ(m.crossExtent, r.crossExtent);
    EXPECT_EQ(m.overflowCount, r.overflowCount);
    if (p.maxRows > 0) EXPECT_LE(r.rowCount, static_cast<size_t>(p.maxRows));
    size_t cut = 0;
    if (r.overflowCount > 0)
      for (size_t i = r.overflowFrom; i < n; ++i) cut += items[i].kind == ItemKind::kPlaced;
    EXPECT_EQ(cut, r.overflowCount);

    flow::FlowEngine e;
    e.assign(items);
    e.place(p);
    EXPECT_EQ(e.measure(p), r.crossExtent);
    for (size_t i = 0; i < n; ++i) {
      if (placed[i].kind != ItemKind::kPlaced || (r.overflowCount > 0 && i >= r.overflowFrom))
        continue;
      EXPECT_EQ(e.position(i).x, placed[i].left) << i;
      EXPECT_EQ(e.position(i).y, placed[i].top) << i;
      EXPECT_EQ(e.placedWidth(i), placed[i].PlacedWidth(p.style)) << i;
      EXPECT_EQ(e.placedHeight(i), placed[i].PlacedHeight(p.style)) << i;
    }

    if (n == 0) continue;
    // An edit, placed again incrementally and whole.
    const size_t k = static_cast<size_t>(next(static_cast<int>(n)));
    std::vector<FlowItem> whole = placed;
    whole[k].width = next(90);
    std::vector<FlowItem> step = whole;
    flow::FlowPassBuffers wb;
    flow::LayOutFlow(p, whole, &wb);
    flow::ReflowFlow(p, step, b, {k, 1, 0});
    for (size_t i = 0; i < n; ++i) {
      if (whole[i].kind != ItemKind::kPlaced) continue;
      EXPECT_EQ(step[i].left, whole[i].left) << i;
      EXPECT_EQ(step[i].top, whole[i].top) << i;
    }
  }
}

}  // namespace
