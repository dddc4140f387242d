// Growing items: a finished row's free main-axis space shared by stretch factors, bounded by
// each item's maximum, before justify; in the pass itself and through the panel's entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/pass.h"
#include "flow_frame.h"
#include "flowpanel/flow_registration.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/persistence/component_writer.h"
#include "toolkit/persistence/stream/text_printer.h"

namespace {

using flow::FlowItem;
using flow::ItemKind;
using testing_support::AllStyles;
using testing_support::FlowPos;
using testing_support::StyledFlow;

// One 75 x 25 item of a case: its factor, bound and kind.
struct GrowSpec {
  uint16_t grow = 0;
  int32_t maxMain = INT32_MAX;
  int32_t width = 75;
  ItemKind kind = ItemKind::kPlaced;
};

// Where an item stands along its row, how long it is, and its row's top.
struct Placed {
  int32_t left, width, top;
  friend bool operator==(const Placed&, const Placed&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Placed& p) {
    return os << "(" << p.left << " +" << p.width << " @" << p.top << ")";
  }
};

struct GrowCase {
  const char* name;
  int32_t areaWidth = 300;
  std::vector<GrowSpec> items;
  std::vector<Placed> expected;  // hidden items: {0, 75, 0}, never moved
  int32_t controlGap = 0;
  flow::TFlowJustify justify = flow::fjStart;
  friend void PrintTo(const GrowCase& c, std::ostream* os) { *os << c.name; }
};

class GrowPass : public testing::TestWithParam<GrowCase> {};

TEST_P(GrowPass, SharesTheFreeSpaceByFactor) {
  const GrowCase& c = GetParam();
  std::vector<FlowItem> items;
  for (const GrowSpec& s : c.items)
    items.push_back(
        {.width = s.width, .height = 25, .kind = s.kind, .grow = s.grow, .maxMain = s.maxMain});
  flow::FlowParams p{
      .area = {0, 0, c.areaWidth, 200}, .controlGap = c.controlGap, .justify = c.justify};
  flow::LayOutFlow(p, items);
  std::vector<Placed> got;
  for (const FlowItem& it : items) got.push_back({it.left, it.PlacedWidth(p.style), it.top});
  EXPECT_EQ(got, c.expected);
}

// 75-wide items in 300 leave 75 free in a row of three; every figure below is worked by hand.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrowPass,
    testing::Values(
        GrowCase{.name = "NoFactorKeepsTheClassicRow",
                 .items = {{}, {}, {}},
                 .expected = {{0, 75, 0}, {75, 75, 0}, {150, 75, 0}}},
        GrowCase{.name = "OneTakesAllTheFreeSpace",
                 .items = {{}, {.grow = 1}, {}},
                 .expected = {{0, 75, 0}, {75, 150, 0}, {225, 75, 0}}},
        // 75 * 1/3 = 25 and 75 * 2/3 = 50.
        GrowCase{.name = "SharesInProportion",
                 .items = {{.grow = 1}, {.grow = 2}, {}},
                 .expected = {{0, 100, 0}, {100, 125, 0}, {225, 75, 0}}},
        // 76 / 3 = 25 rest 1: the carried rests give the third its unit, 301 in all.
        GrowCase{.name = "RemaindersAreCarriedInListOrder",
                 .areaWidth = 301,
                 .items = {{.grow = 1}, {.grow = 1}, {.grow = 1}},
                 .expected = {{0, 100, 0}, {100, 100, 0}, {200, 101, 0}}},
        // The first may take 5 of its 37.5; the second takes the other 70.
        GrowCase{.name = "ABoundStopsOneAndTheRestShareTheRest",
                 .items = {{.grow = 1, .maxMain = 80}, {.grow = 1}, {}},
                 .expected = {{0, 80, 0}, {80, 145, 0}, {225, 75, 0}}},
        // Bounded at 85, 65 stays free and is centred: 65 / 2 = 32 before the row.
        GrowCase{.name = "JustifySharesWhatGrowingLeaves",
                 .items = {{.grow = 1, .maxMain = 85}, {}, {}},
                 .expected = {{32, 85, 0}, {117, 75, 0}, {192, 75, 0}},
                 .justify = flow::fjCenter},
        GrowCase{.name = "AnItemAboveItsBoundNeverShrinks",
                 .items = {{.grow = 1, .maxMain = 50}, {.grow = 1}, {}},
                 .expected = {{0, 75, 0}, {75, 150, 0}, {225, 75, 0}}},
        // 245 with gaps leaves 55 for the third.
        GrowCase{.name = "GapsAreNotFreeSpace",
                 .items = {{}, {}, {.grow = 1}},
                 .expected = {{0, 75, 0}, {85, 75, 0}, {170, 130, 0}},
                 .controlGap = 10},
        // 300 of 320 in the first row (5 each), 245 free in the second.
        GrowCase{.name = "EveryRowGrowsOnItsOwn",
                 .areaWidth = 320,
                 .items = {{.grow = 1}, {.grow = 1}, {.grow = 1}, {.grow = 1}, {.grow = 1}},
                 .expected = {{0, 80, 0}, {80, 80, 0}, {160, 80, 0}, {240, 80, 0}, {0, 320, 25}}},
        // Breaks are decided with the sizes before growing: the third still fits after 150.
        GrowCase{.name = "BreaksIgnoreGrowth",
                 .areaWidth = 230,
                 .items = {{.grow = 1}, {}, {}, {}},
                 .expected = {{0, 80, 0}, {80, 75, 0}, {155, 75, 0}, {0, 75, 25}}},
        GrowCase{.name = "HiddenItemsDoNotGrow",
                 .items = {{}, {.grow = 1, .kind = ItemKind::kHidden}, {}},
                 .expected = {{0, 75, 0}, {0, 75, 0}, {75, 75, 0}}},
        GrowCase{.name = "AnOverfullRowHasNothingToShare",
                 .items = {{.grow = 1, .width = 400}},
                 .expected = {{0, 400, 0}}},
        // Factors up to 65535 and a free space near 2^32 stay exact.
        GrowCase{.name = "LargeFactorsAndSpace",
                 .areaWidth = INT32_MAX,
                 .items = {{.grow = 65535, .width = 0}, {.grow = 1, .width = 0}},
                 .expected = {{0, 2147450879, 0}, {2147450879, 32768, 0}}}),
    [](const testing::TestParamInfo<GrowCase>& p) { return std::string(p.param.name); });

TEST(GrowPass, ReportsGrowingRowsAsMovedAndMirrorsInEveryStyle) {
  for (flow::TFlowStyle style : AllStyles()) {
    const bool rows = flow::IsRowStyle(style);
    std::vector<FlowItem> items(
        3, FlowItem{.width = rows ? 75 : 25, .height = rows ? 25 : 75, .kind = ItemKind::kPlaced});
    items[1].grow = 1;
    const tk::TRect area = rows ? tk::TRect{0, 0, 300, 200} : tk::TRect{0, 0, 200, 300};
    const flow::FlowParams p{.area = area, .style = style};
    flow::LayOutFlow(p, items);
    // A second pass moves nothing but still reports the growing row.
    const flow::FlowResult again = flow::LayOutFlow(p, items);
    const std::string name = testing_support::StyleName(style);
    EXPECT_EQ(again.movedBegin, 0u) << name;
    EXPECT_EQ(again.movedEnd, 3u) << name;
    EXPECT_EQ(items[1].PlacedWidth(style), rows ? 150 : 25) << name;
    EXPECT_EQ(items[1].PlacedHeight(style), rows ? 25 : 150) << name;
    const int32_t along1 = rows ? items[1].left : items[1].top;
    const int32_t along2 = rows ? items[2].left : items[2].top;
    EXPECT_EQ(along1, 75) << name;  // the middle one starts after one item from either end
    EXPECT_EQ(along2, flow::IsMainForward(style) ? 225 : 0) << name;
  }
}

// Through the panel: an entry's factor in every style, and the control's own size kept.
TEST(GrowPanel, EntriesGrowInEveryStyleFromTheControlsOwnSize) {
  for (flow::TFlowStyle style : AllStyles()) {
    StyledFlow flow(style, 300, 150);
    for (int i = 0; i < 3; ++i) flow.Add({});
    flow.Fixture().Entry(1).SetGrow(1);
    const std::string name = testing_support::StyleName(style);
    const tk::TButton& grown = *flow.Fixture().buttons[1];
    const bool rows = flow::IsRowStyle(style);
    EXPECT_EQ(rows ? grown.Width() : grown.Height(), 150) << name;
    EXPECT_EQ(flow.Positions(), (std::vector<FlowPos>{{0, 0}, {75, 0}, {225, 0}})) << name;
  }
}

TEST(GrowPanel, ANarrowerPanelGrowsFromTheOwnSizeNotTheGrownOne) {
  testing_support::FlowFixture f(300, 150);
  f.AddMany(3);
  f.Entry(1).SetGrow(1);
  ASSERT_EQ(f.buttons[1]->Width(), 150);
  // 225 < 240 still fits all three, 15 free; read at 150 the third would wrap.
  f.panel->SetWidth(240);
  EXPECT_EQ(f.buttons[1]->Width(), 90);
  EXPECT_EQ(f.buttons[2]->Left(), 165);
  EXPECT_EQ(f.buttons[2]->Top(), 0);
  f.Entry(1).SetGrow(0);
  EXPECT_EQ(f.buttons[1]->Width(), 75) << "without a factor the control is back at its own size";
  // A size set from outside is the control's own from then on.
  f.Entry(2).SetGrow(1);
  f.buttons[2]->SetWidth(50);
  EXPECT_EQ(f.buttons[2]->Width(), 90);
  f.Entry(2).SetGrow(0);
  EXPECT_EQ(f.buttons[2]->Width(), 50);
}

TEST(GrowPanel, FactorsOutsideTheirRangeAreRefused) {
  testing_support::FlowFixture f(300, 150);
  f.AddMany(1);
  EXPECT_THROW(f.Entry(0).SetGrow(-1), tk::EPropertyError);
  EXPECT_THROW(f.Entry(0).SetGrow(65536), tk::EPropertyError);
  f.Entry(0).SetGrow(65535);
  EXPECT_EQ(f.Entry(0).Grow(), 65535);
}

TEST(GrowPanel, IsStoredOnlyWhenNotZeroAndCopiedWithTheRule) {
  flow::RegisterFlowPanelClasses();
  testing_support::FlowFixture f(300, 150);
  f.AddMany(2);
  f.Entry(1).SetGrow(3);
  const std::string text = tk::stream::printText(tk::WriteComponent(*f.panel));
  EXPECT_EQ(text.find("Grow = 3"), text.rfind("Grow"));
  EXPECT_NE(text.find("Control = Button2\n      Grow = 3\n      WrapAfter"), std::string::npos)
      << text;
  flow::TFlowPanelControl copy;
  copy.Assign(&f.Entry(1));
  EXPECT_EQ(copy.Grow(), 3);
}

}  // namespace

namespace {

// Random single rows against what sharing by factor means: the space given is the free space
// or all the room there is, whichever is less; nobody passes its bound; those below their
// bound got shares within one unit of each other per factor; and one at its bound would have
// got at least as much per factor as those below theirs.
TEST(GrowPass, RandomRowsShareAsTheFactorsSay) {
  uint64_t state = 20261221;
  auto next = [&state](int64_t lo, int64_t hi) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return lo + static_cast<int64_t>((state >> 33) % static_cast<uint64_t>(hi - lo + 1));
  };
  for (int round = 0; round < 2000; ++round) {
    std::vector<FlowItem> items(static_cast<size_t>(next(1, 12)));
    for (FlowItem& it : items) {
      it.width = static_cast<int32_t>(next(0, 60));
      it.height = 10;
      it.kind = ItemKind::kPlaced;
      it.grow = static_cast<uint16_t>(next(0, 3) == 0 ? 0 : next(1, 7));
      if (next(0, 2) == 0) it.maxMain = static_cast<int32_t>(next(0, 120));
    }
    const flow::FlowParams p{.area = {0, 0, static_cast<int32_t>(next(0, 900)), 50},
                             .autoWrap = false};
    flow::LayOutFlow(p, items);
    int64_t used = 0, room = 0, given = 0;
    struct Share {
      int64_t grown, room, grow;
    };
    std::vector<Share> shares;
    for (const FlowItem& it : items) {
      used += it.width;
      if (it.grow == 0) continue;
      const int64_t r = std::max<int64_t>(0, int64_t{it.maxMain} - it.width);
      const int64_t g = int64_t{it.PlacedWidth(p.style)} - it.width;
      ASSERT_GE(g, 0) << "round " << round;
      ASSERT_LE(g, r) << "round " << round;
      room += r;
      given += g;
      shares.push_back({g, r, it.grow});
    }
    const int64_t free = std::max<int64_t>(0, p.area.right - used);
    ASSERT_EQ(given, std::min(free, room)) << "round " << round;
    for (const Share& a : shares)
      for (const Share& b : shares) {
        if (a.grown < a.room && b.grown < b.room)
          EXPECT_LT((a.grown - 1) * b.grow, (b.grown + 1) * a.grow) << "round " << round;
        // (One below its bound may reach it by rounding up: a unit more per its factor.)
        if (a.grown == a.room && a.room > 0 && b.grown < b.room)
          EXPECT_LE(a.room * b.grow, (b.grown + 1) * a.grow + b.grow)
              << "round " << round << ": " << a.room << "/" << a.grow << " vs " << b.grown << "/"
              << b.grow;
      }
  }
}

}  // namespace
