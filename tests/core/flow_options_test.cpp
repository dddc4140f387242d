// Gaps, justify, row distribution and the row limit, each case checked in all eight styles:
// expectations are written in the flow's own frame and mirrored into each style.
#include <gtest/gtest.h>

#include "flow_frame.h"

namespace {

using flow::TWrapAfter;
using testing_support::AllStyles;
using testing_support::Box;
using testing_support::FlowPos;
using testing_support::StyledFlow;
using F = std::vector<FlowPos>;
constexpr FlowPos kHidden{-1, -1};

struct OptionCase {
  const char* name;
  int32_t mainSize, crossSize;
  int count;  // 75 x 25 boxes unless boxes says otherwise
  flow::FlowSettings settings;
  std::vector<std::pair<int, TWrapAfter>> rules = {};
  std::vector<int> hidden = {};
  int32_t around = 0;
  std::vector<Box> boxes = {};
  F expected = {};
  friend void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }
};

class Options : public testing::TestWithParam<std::tuple<OptionCase, flow::TFlowStyle>> {};

TEST_P(Options, PlaceEveryControl) {
  const auto& [c, style] = GetParam();
  StyledFlow flow(style, c.mainSize, c.crossSize);
  testing_support::UseSettings(flow.Panel(), c.settings);
  for (int i = 0; i < c.count; ++i) {
    tk::TButton* b = flow.Add(c.boxes.empty() ? Box{} : c.boxes[static_cast<size_t>(i)]);
    b->BorderSpacing().SetAround(c.around);
  }
  for (int i : c.hidden) flow.Fixture().buttons[static_cast<size_t>(i)]->SetVisible(false);
  for (auto [i, rule] : c.rules) flow.Fixture().Entry(i).SetWrapAfter(rule);
  EXPECT_EQ(flow.Positions(c.hidden), c.expected);
}

// Five 75-long controls in 320: four in the first row (free 20), one in the second (free 245).
constexpr int32_t kWide = 320;
const F kFivePacked{{0, 0}, {75, 0}, {150, 0}, {225, 0}, {0, 25}};

// One case a row or two reads better than one field a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Options,
    testing::Combine(
        testing::Values(
            // Gaps: 3 per row (245 + 10 + 75 >= 300), rows 25 + 5 apart.
            OptionCase{.name = "Gaps", .mainSize = 300, .crossSize = 150, .count = 8,
                       .settings = {.controlGap = 10, .rowGap = 5},
                       .expected = F{{0, 0}, {85, 0}, {170, 0}, {0, 30}, {85, 30}, {170, 30}, {0, 60}, {85, 60}}},
            // The break test counts the gap: 160 + 10 + 75 = 245 reaches 245, not 246.
            OptionCase{.name = "GapReachingTheEdgeBreaks", .mainSize = 245, .crossSize = 150,
                       .count = 3, .settings = {.controlGap = 10, .rowGap = 5},
                       .expected = F{{0, 0}, {85, 0}, {0, 30}}},
            OptionCase{.name = "GapJustFits", .mainSize = 246, .crossSize = 150, .count = 3,
                       .settings = {.controlGap = 10, .rowGap = 5},
                       .expected = F{{0, 0}, {85, 0}, {170, 0}}},
            // A hidden control leaves no hole and no double gap.
            OptionCase{.name = "GapSkipsHiddenControls", .mainSize = 300, .crossSize = 150,
                       .count = 4, .settings = {.controlGap = 10}, .hidden = {1},
                       .expected = F{{0, 0}, kHidden, {85, 0}, {170, 0}}},
            OptionCase{.name = "GapAfterForcedBreak", .mainSize = 300, .crossSize = 150, .count = 3,
                       .settings = {.controlGap = 10, .rowGap = 5}, .rules = {{0, flow::waForce}},
                       .expected = F{{0, 0}, {0, 30}, {85, 30}}},
            // The forbidden pair is tested with its inner gap (160 >= 100) and moves together.
            OptionCase{.name = "GapInForbiddenPair", .mainSize = 100, .crossSize = 150, .count = 3,
                       .settings = {.controlGap = 10, .rowGap = 5}, .rules = {{1, flow::waForbid}},
                       .expected = F{{0, 0}, {0, 30}, {85, 30}}},
            // The avoided pair needs 75 + 10 + 160 = 245 < 250 ...
            OptionCase{.name = "GapInAvoidedPairFits", .mainSize = 250, .crossSize = 150,
                       .count = 4, .settings = {.controlGap = 10, .rowGap = 5},
                       .rules = {{1, flow::waAvoid}},
                       .expected = F{{0, 0}, {85, 0}, {170, 0}, {0, 30}}},
            // ... but not 240: the head moves, and its follower's own test breaks later.
            OptionCase{.name = "GapInAvoidedPairMoves", .mainSize = 240, .crossSize = 150,
                       .count = 4, .settings = {.controlGap = 10, .rowGap = 5},
                       .rules = {{1, flow::waAvoid}},
                       .expected = F{{0, 0}, {0, 30}, {85, 30}, {0, 60}}},
            // Margins of 2 make 79 x 29 outer boxes; gaps lie between the outer boxes.
            OptionCase{.name = "GapsBetweenMargins", .mainSize = 300, .crossSize = 150, .count = 4,
                       .settings = {.controlGap = 10, .rowGap = 5}, .around = 2,
                       .expected = F{{2, 2}, {91, 2}, {180, 2}, {2, 36}}},
            OptionCase{.name = "JustifyStart", .mainSize = kWide, .crossSize = 150, .count = 5,
                       .expected = kFivePacked},
            OptionCase{.name = "JustifyCenter", .mainSize = kWide, .crossSize = 150, .count = 5,
                       .settings = {.justify = flow::fjCenter},
                       .expected = F{{10, 0}, {85, 0}, {160, 0}, {235, 0}, {122, 25}}},
            OptionCase{.name = "JustifyEnd", .mainSize = kWide, .crossSize = 150, .count = 5,
                       .settings = {.justify = flow::fjEnd},
                       .expected = F{{20, 0}, {95, 0}, {170, 0}, {245, 0}, {245, 25}}},
            // 20 * k / 3 rounded down; a lone control stays at the start.
            OptionCase{.name = "JustifySpaceBetween", .mainSize = kWide, .crossSize = 150,
                       .count = 5, .settings = {.justify = flow::fjSpaceBetween},
                       .expected = F{{0, 0}, {81, 0}, {163, 0}, {245, 0}, {0, 25}}},
            // 20 * (2k + 1) / 8: 2, 7, 12, 17; alone 245 / 2.
            OptionCase{.name = "JustifySpaceAround", .mainSize = kWide, .crossSize = 150,
                       .count = 5, .settings = {.justify = flow::fjSpaceAround},
                       .expected = F{{2, 0}, {82, 0}, {162, 0}, {242, 0}, {122, 25}}},
            // 20 * (k + 1) / 5: 4, 8, 12, 16.
            OptionCase{.name = "JustifySpaceEvenly", .mainSize = kWide, .crossSize = 150,
                       .count = 5, .settings = {.justify = flow::fjSpaceEvenly},
                       .expected = F{{4, 0}, {83, 0}, {162, 0}, {241, 0}, {122, 25}}},
            // Gaps stay; only the free space (320 - 315) is shared.
            OptionCase{.name = "JustifyEndWithGaps", .mainSize = kWide, .crossSize = 150,
                       .count = 5, .settings = {.controlGap = 5, .justify = flow::fjEnd},
                       .expected = F{{5, 0}, {85, 0}, {165, 0}, {245, 0}, {245, 25}}},
            // Hidden controls are not shared out: two placed controls, free 170.
            OptionCase{.name = "JustifyIgnoresHiddenControls", .mainSize = kWide, .crossSize = 150,
                       .count = 3, .settings = {.justify = flow::fjSpaceBetween}, .hidden = {1},
                       .expected = F{{0, 0}, kHidden, {245, 0}}},
            // A row that overflows the area has no free space to share: it stays at the start.
            OptionCase{.name = "JustifyLeavesAnOverflowingRow", .mainSize = 100, .crossSize = 150,
                       .count = 2, .settings = {.justify = flow::fjCenter},
                       .rules = {{0, flow::waForbid}}, .expected = F{{0, 0}, {75, 0}}},
            OptionCase{.name = "JustifyMarginsMoveWithTheirControl", .mainSize = kWide,
                       .crossSize = 150, .count = 2, .settings = {.justify = flow::fjEnd},
                       .around = 3, .expected = F{{161, 3}, {242, 3}}},
            // Two rows of 25 in 150 leave 100 across.
            OptionCase{.name = "DistributeCenter", .mainSize = kWide, .crossSize = 150, .count = 5,
                       .settings = {.distribution = flow::rdCenter},
                       .expected = F{{0, 50}, {75, 50}, {150, 50}, {225, 50}, {0, 75}}},
            OptionCase{.name = "DistributeEnd", .mainSize = kWide, .crossSize = 150, .count = 5,
                       .settings = {.distribution = flow::rdEnd},
                       .expected = F{{0, 100}, {75, 100}, {150, 100}, {225, 100}, {0, 125}}},
            OptionCase{.name = "DistributeSpaceBetween", .mainSize = kWide, .crossSize = 150,
                       .count = 5, .settings = {.distribution = flow::rdSpaceBetween},
                       .expected = F{{0, 0}, {75, 0}, {150, 0}, {225, 0}, {0, 125}}},
            OptionCase{.name = "DistributeSpaceAround", .mainSize = kWide, .crossSize = 150,
                       .count = 5, .settings = {.distribution = flow::rdSpaceAround},
                       .expected = F{{0, 25}, {75, 25}, {150, 25}, {225, 25}, {0, 100}}},
            OptionCase{.name = "DistributeSpaceEvenly", .mainSize = kWide, .crossSize = 150,
                       .count = 5, .settings = {.distribution = flow::rdSpaceEvenly},
                       .expected = F{{0, 33}, {75, 33}, {150, 33}, {225, 33}, {0, 91}}},
            // The row gap counts as taken: 150 - 60 = 90 left to share.
            OptionCase{.name = "DistributeWithRowGap", .mainSize = kWide, .crossSize = 150,
                       .count = 5, .settings = {.rowGap = 10, .distribution = flow::rdSpaceBetween},
                       .expected = F{{0, 0}, {75, 0}, {150, 0}, {225, 0}, {0, 125}}},
            // Rows that do not fit across stay at the start.
            OptionCase{.name = "DistributeLeavesOverflowingRows", .mainSize = kWide,
                       .crossSize = 40, .count = 5, .settings = {.distribution = flow::rdEnd},
                       .expected = kFivePacked},
            // One row of 31 centred in 150 (offset 59), the thinner control centred in it.
            OptionCase{.name = "DistributeWithRowAlignment", .mainSize = kWide, .crossSize = 150,
                       .count = 2,
                       .settings = {.distribution = flow::rdCenter, .layout = flow::tlCenter},
                       .boxes = {Box{75, 25}, Box{75, 31}}, .expected = F{{0, 62}, {75, 59}}},
            OptionCase{.name = "JustifyAndDistributeTogether", .mainSize = kWide, .crossSize = 150,
                       .count = 5,
                       .settings = {.justify = flow::fjCenter, .distribution = flow::rdEnd},
                       .expected = F{{10, 100}, {85, 100}, {160, 100}, {235, 100}, {122, 125}}},
            OptionCase{.name = "LimitPerRow", .mainSize = 1000, .crossSize = 150, .count = 7,
                       .settings = {.maxPerRow = 3},
                       .expected = F{{0, 0}, {75, 0}, {150, 0}, {0, 25}, {75, 25}, {150, 25}, {0, 50}}},
            // Hidden controls take no place in the count.
            OptionCase{.name = "LimitCountsPlacedControlsOnly", .mainSize = 1000, .crossSize = 150,
                       .count = 4, .settings = {.maxPerRow = 2}, .hidden = {1},
                       .expected = F{{0, 0}, kHidden, {75, 0}, {0, 25}}},
            // The head of an avoided pair needs room for both in the count too.
            OptionCase{.name = "LimitMovesAnAvoidedPair", .mainSize = 1000, .crossSize = 150,
                       .count = 4, .settings = {.maxPerRow = 3}, .rules = {{2, flow::waAvoid}},
                       .expected = F{{0, 0}, {75, 0}, {0, 25}, {75, 25}}},
            // A forbidden chain of four under a limit of two starts a row and stays whole.
            OptionCase{.name = "LimitKeepsALongForbiddenChainWhole", .mainSize = 1000,
                       .crossSize = 150, .count = 6, .settings = {.maxPerRow = 2},
                       .rules = {{1, flow::waForbid}, {2, flow::waForbid}, {3, flow::waForbid}},
                       .expected = F{{0, 0}, {0, 25}, {75, 25}, {150, 25}, {225, 25}, {0, 50}}},
            OptionCase{.name = "LimitAndWidthTogether", .mainSize = 200, .crossSize = 150,
                       .count = 4, .settings = {.maxPerRow = 3},
                       .expected = F{{0, 0}, {75, 0}, {0, 25}, {75, 25}}},
            OptionCase{.name = "LimitWithoutAutoWrap", .mainSize = 1000, .crossSize = 150,
                       .count = 4, .settings = {.maxPerRow = 2, .autoWrap = false},
                       .expected = F{{0, 0}, {75, 0}, {150, 0}, {225, 0}}},
            OptionCase{.name = "NoSettingBreaksWithoutAutoWrap", .mainSize = 100, .crossSize = 150,
                       .count = 3,
                       .settings = {.controlGap = 10, .rowGap = 5, .maxPerRow = 1, .balanced = true, .autoWrap = false},
                       .rules = {{0, flow::waForce}}, .expected = F{{0, 0}, {85, 0}, {170, 0}}}),
        testing::ValuesIn(AllStyles())),
    [](const testing::TestParamInfo<Options::ParamType>& p) {
      return std::string(std::get<0>(p.param).name) + "_" +
             testing_support::StyleName(std::get<1>(p.param));
    });
// clang-format on

}  // namespace
