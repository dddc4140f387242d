// Placements of the flow pass, through a real panel and its buttons.
#include <gtest/gtest.h>

#include <limits>

#include "panel_fixture.h"

namespace {

using flow::TFlowStyle;
using flow::TWrapAfter;
using testing_support::FlowFixture;
using testing_support::Pos;
using P = std::vector<Pos>;

struct StyleCase {
  const char* name;
  TFlowStyle style;
  int32_t width, height;
  P expected;  // eight 75x25 buttons
};

class EightButtons : public testing::TestWithParam<StyleCase> {};

TEST_P(EightButtons, PlacesEveryButton) {
  const StyleCase& c = GetParam();
  FlowFixture f(c.width, c.height);
  f.panel->SetFlowStyle(c.style);
  f.AddMany(8);
  EXPECT_EQ(f.Positions(), c.expected);
}

// One case a row reads better than one point a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Styles, EightButtons,
    testing::Values(
        // Stored window size: two rows of four (225 + 75 = 300 < 302).
        StyleCase{"LeftRightTopBottom302", flow::fsLeftRightTopBottom, 302, 150,
                  P{{0, 0}, {75, 0}, {150, 0}, {225, 0}, {0, 25}, {75, 25}, {150, 25}, {225, 25}}},
        // A far edge landing exactly on the area's edge breaks: 3, 3, 2.
        StyleCase{"LeftRightTopBottom300", flow::fsLeftRightTopBottom, 300, 150,
                  P{{0, 0}, {75, 0}, {150, 0}, {0, 25}, {75, 25}, {150, 25}, {0, 50}, {75, 50}}},
        StyleCase{"LeftRightTopBottom150", flow::fsLeftRightTopBottom, 150, 150,
                  P{{0, 0}, {0, 25}, {0, 50}, {0, 75}, {0, 100}, {0, 125}, {0, 150}, {0, 175}}},
        StyleCase{"RightLeftTopBottom", flow::fsRightLeftTopBottom, 302, 150,
                  P{{227, 0}, {152, 0}, {77, 0}, {2, 0}, {227, 25}, {152, 25}, {77, 25}, {2, 25}}},
        StyleCase{"LeftRightBottomTop", flow::fsLeftRightBottomTop, 302, 150,
                  P{{0, 125}, {75, 125}, {150, 125}, {225, 125}, {0, 100}, {75, 100}, {150, 100},
                    {225, 100}}},
        StyleCase{"RightLeftBottomTop", flow::fsRightLeftBottomTop, 302, 150,
                  P{{227, 125}, {152, 125}, {77, 125}, {2, 125}, {227, 100}, {152, 100},
                    {77, 100}, {2, 100}}},
        // Columns: the sixth's test 125 + 25 >= 150 breaks.
        StyleCase{"TopBottomLeftRight", flow::fsTopBottomLeftRight, 302, 150,
                  P{{0, 0}, {0, 25}, {0, 50}, {0, 75}, {0, 100}, {75, 0}, {75, 25}, {75, 50}}},
        StyleCase{"BottomTopLeftRight", flow::fsBottomTopLeftRight, 302, 150,
                  P{{0, 125}, {0, 100}, {0, 75}, {0, 50}, {0, 25}, {75, 125}, {75, 100}, {75, 75}}},
        StyleCase{"TopBottomRightLeft", flow::fsTopBottomRightLeft, 302, 150,
                  P{{227, 0}, {227, 25}, {227, 50}, {227, 75}, {227, 100}, {152, 0}, {152, 25},
                    {152, 50}}},
        StyleCase{"BottomTopRightLeft", flow::fsBottomTopRightLeft, 302, 150,
                  P{{227, 125}, {227, 100}, {227, 75}, {227, 50}, {227, 25}, {152, 125},
                    {152, 100}, {152, 75}}}),
    [](const testing::TestParamInfo<StyleCase>& p) { return std::string(p.param.name); });
// clang-format on

struct WrapCase {
  const char* name;
  int32_t width;
  int count;
  std::vector<std::pair<int, TWrapAfter>> rules;
  std::vector<int> hidden;
  bool autoWrap;
  P expected;  // hidden buttons stay where they were put: (-1, -1)
};

class WrapRules : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapRules, BreaksWhereTheRulesSay) {
  const WrapCase& c = GetParam();
  FlowFixture f(c.width, 150);
  f.panel->SetAutoWrap(c.autoWrap);
  f.AddMany(c.count);
  for (int i : c.hidden) {
    f.buttons[static_cast<size_t>(i)]->SetVisible(false);
    f.buttons[static_cast<size_t>(i)]->SetBounds(-1, -1, 75, 25);
  }
  for (auto [i, rule] : c.rules) f.Entry(i).SetWrapAfter(rule);
  EXPECT_EQ(f.Positions(), c.expected);
}

// One case a row reads better than one point a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rules, WrapRules,
    testing::Values(
        WrapCase{"ForceBreaksEvenWhenTheNextFits", 302, 3, {{0, flow::waForce}}, {}, true,
                 P{{0, 0}, {0, 25}, {75, 25}}},
        // The head of the chain starts a new row; the next stays with it and overhangs.
        WrapCase{"ForbidMovesThePairTogether", 302, 6, {{3, flow::waForbid}}, {}, true,
                 P{{0, 0}, {75, 0}, {150, 0}, {0, 25}, {75, 25}, {150, 25}}},
        WrapCase{"ForbidKeepsTheNextOnTheRow", 100, 2, {{0, flow::waForbid}}, {}, true,
                 P{{0, 0}, {75, 0}}},
        // Without the rule the third fits (225 < 290) and the fourth breaks.
        WrapCase{"AutoBaseline", 290, 4, {}, {}, true, P{{0, 0}, {75, 0}, {150, 0}, {0, 25}}},
        // With it the pair (150 + 150 >= 290) moves as a group.
        WrapCase{"AvoidMovesThePairTogether", 290, 4, {{2, flow::waAvoid}}, {}, true,
                 P{{0, 0}, {75, 0}, {0, 25}, {75, 25}}},
        // The pair does not fit in 100 either way: after the head moves, the next breaks alone.
        WrapCase{"AvoidLetsTheNextBreakAlone", 100, 3, {{1, flow::waAvoid}}, {}, true,
                 P{{0, 0}, {0, 25}, {0, 50}}},
        WrapCase{"ForbidKeepsThePairTogether", 100, 3, {{1, flow::waForbid}}, {}, true,
                 P{{0, 0}, {0, 25}, {75, 25}}},
        // A hidden member of the chain still counts: 150 + 75 + 75 >= 290.
        WrapCase{"HiddenChainMemberCounts", 290, 4, {{2, flow::waAvoid}}, {3}, true,
                 P{{0, 0}, {75, 0}, {0, 25}, {-1, -1}}},
        WrapCase{"HiddenForceStillBreaks", 302, 3, {{1, flow::waForce}}, {1}, true,
                 P{{0, 0}, {-1, -1}, {0, 25}}},
        WrapCase{"AutoWrapOffKeepsOneRow", 150, 4, {{0, flow::waForce}}, {}, false,
                 P{{0, 0}, {75, 0}, {150, 0}, {225, 0}}},
        // The first control of a row never breaks, however wide the rest.
        WrapCase{"FirstOfRowNeverBreaks", 50, 2, {}, {}, true, P{{0, 0}, {0, 25}}}),
    [](const testing::TestParamInfo<WrapCase>& p) { return std::string(p.param.name); });
// clang-format on

TEST(FlowLayout, RowOfZeroThicknessCountsAsEmpty) {
  FlowFixture f(100, 100);
  f.AddMany(3, 75, 0);
  EXPECT_EQ(f.Positions(), (P{{0, 0}, {75, 0}, {150, 0}}));
}

TEST(FlowLayout, MarginsWidenTheOuterBox) {
  // Outer box 83 x 35: left 2 + around 1, right 4 + around 1; top 3 + 1, bottom 5 + 1.
  for (TFlowStyle style :
       {flow::fsLeftRightTopBottom, flow::fsTopBottomRightLeft, flow::fsLeftRightBottomTop}) {
    FlowFixture f(302, 150);
    f.panel->SetFlowStyle(style);
    f.AddMany(2);
    for (tk::TButton* b : f.buttons) {
      b->BorderSpacing().SetLeft(2);
      b->BorderSpacing().SetTop(3);
      b->BorderSpacing().SetRight(4);
      b->BorderSpacing().SetBottom(5);
      b->BorderSpacing().SetAround(1);
    }
    P expected;
    if (style == flow::fsLeftRightTopBottom) expected = {{3, 4}, {86, 4}};
    if (style == flow::fsTopBottomRightLeft) expected = {{302 - 83 + 3, 4}, {222, 39}};
    if (style == flow::fsLeftRightBottomTop) expected = {{3, 150 - 35 + 4}, {86, 119}};
    EXPECT_EQ(f.Positions(), expected) << "style " << static_cast<int>(style);
  }
}

struct AlignCase {
  const char* name;
  TFlowStyle style;
  flow::TTextLayout layout;
  Pos thin, thick;  // a 75x25 (or 25x60 for columns) beside a 75x31 (31x60)
};

class RowAlignment : public testing::TestWithParam<AlignCase> {};

TEST_P(RowAlignment, ShiftsControlsAcrossTheRow) {
  const AlignCase& c = GetParam();
  const bool columns = !flow::IsRowStyle(c.style);
  FlowFixture f(302, 150);
  f.panel->SetFlowStyle(c.style);
  f.panel->SetFlowLayout(c.layout);
  if (columns) {
    f.Add(25, 60);
    f.Add(31, 60);
  } else {
    f.Add(75, 25);
    f.Add(75, 31);
  }
  EXPECT_EQ(f.Positions(), (P{c.thin, c.thick}));
}

// One case a row reads better than one point a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Layouts, RowAlignment,
    testing::Values(
        AlignCase{"TopRows", flow::fsLeftRightTopBottom, flow::tlTop, {0, 0}, {75, 0}},
        // Thickness 31: the 25-high control sits 3 lower.
        AlignCase{"CenterRows", flow::fsLeftRightTopBottom, flow::tlCenter, {0, 3}, {75, 0}},
        AlignCase{"BottomRows", flow::fsLeftRightTopBottom, flow::tlBottom, {0, 6}, {75, 0}},
        // Upward rows span back from their starting (bottom) edge: 119..150.
        AlignCase{"TopUpwardRows", flow::fsLeftRightBottomTop, flow::tlTop, {0, 125}, {75, 119}},
        AlignCase{"CenterUpwardRows", flow::fsLeftRightBottomTop, flow::tlCenter, {0, 122},
                  {75, 119}},
        AlignCase{"BottomUpwardRows", flow::fsLeftRightBottomTop, flow::tlBottom, {0, 119},
                  {75, 119}},
        AlignCase{"CenterColumns", flow::fsTopBottomLeftRight, flow::tlCenter, {3, 0}, {0, 60}},
        AlignCase{"BottomColumns", flow::fsBottomTopLeftRight, flow::tlBottom, {6, 90}, {0, 30}},
        // Leftward columns span back from the right edge: 271..302.
        AlignCase{"TopLeftwardColumns", flow::fsTopBottomRightLeft, flow::tlTop, {277, 0},
                  {271, 60}},
        AlignCase{"CenterLeftwardColumns", flow::fsBottomTopRightLeft, flow::tlCenter,
                  {274, 90}, {271, 30}},
        AlignCase{"BottomLeftwardColumns", flow::fsTopBottomRightLeft, flow::tlBottom,
                  {271, 0}, {271, 60}}),
    [](const testing::TestParamInfo<AlignCase>& p) { return std::string(p.param.name); });
// clang-format on

struct FrameCase {
  const char* name;
  TFlowStyle style;
  int32_t width;  // panel width; the frame takes 8 on every side
  P expected;
};

class Frame : public testing::TestWithParam<FrameCase> {};

TEST_P(Frame, LaysOutInsideTheInnerArea) {
  const FrameCase& c = GetParam();
  FlowFixture f(c.width, 166);
  f.panel->SetBorderWidth(2);
  f.panel->SetBevelOuter(tk::bvRaised);
  f.panel->SetBevelInner(tk::bvLowered);
  f.panel->SetBevelWidth(3);
  f.panel->SetFlowStyle(c.style);
  f.AddMany(5);
  EXPECT_EQ(f.Positions(), c.expected);
}

// One case a row reads better than one point a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Frames, Frame,
    testing::Values(
        FrameCase{"Forward", flow::fsLeftRightTopBottom, 318,
                  P{{8, 8}, {83, 8}, {158, 8}, {233, 8}, {8, 33}}},
        FrameCase{"Backward", flow::fsRightLeftTopBottom, 318,
                  P{{235, 8}, {160, 8}, {85, 8}, {10, 8}, {235, 33}}},
        // Inner area 8..306: the fourth's candidate 6 lies on the frame, so it breaks rather
        // than overlap the frame (the break test uses the inner area's near edge).
        FrameCase{"BackwardStopsAtTheInnerEdge", flow::fsRightLeftTopBottom, 314,
                  P{{231, 8}, {156, 8}, {81, 8}, {231, 33}, {156, 33}}},
        FrameCase{"BackwardColumnsStopAtTheInnerEdge", flow::fsBottomTopLeftRight, 318,
                  P{{8, 133}, {8, 108}, {8, 83}, {8, 58}, {8, 33}}}),
    [](const testing::TestParamInfo<FrameCase>& p) { return std::string(p.param.name); });
// clang-format on

TEST(FlowLayout, HiddenControlsArePlacedOnlyWhileDesigning) {
  for (bool designing : {false, true}) {
    FlowFixture f(302, 150);
    f.AddMany(3);
    f.buttons[1]->SetVisible(false);
    f.buttons[1]->SetBounds(500, 500, 75, 25);
    f.root.SetDesigning(designing);
    f.panel->Realign();
    const P expected = designing ? P{{0, 0}, {75, 0}, {150, 0}} : P{{0, 0}, {500, 500}, {75, 0}};
    EXPECT_EQ(f.Positions(), expected) << "designing " << designing;
  }
}

// A change of designing state lays the panel out again by itself: no one has to re-align it.
TEST(FlowLayout, DesigningStateLaysThePanelOutAgain) {
  FlowFixture f(302, 150);
  f.AddMany(3);
  f.buttons[1]->SetVisible(false);
  f.buttons[1]->SetBounds(500, 500, 75, 25);
  ASSERT_EQ(f.Positions(), (P{{0, 0}, {500, 500}, {75, 0}}));
  const uint64_t passes = f.panel->LayoutPassCount();
  f.root.SetDesigning(true);
  EXPECT_EQ(f.Positions(), (P{{0, 0}, {75, 0}, {150, 0}}));
  EXPECT_GT(f.panel->LayoutPassCount(), passes);
  f.root.SetDesigning(false);  // the hidden control stays where it was last placed
  EXPECT_EQ(f.Positions(), (P{{0, 0}, {75, 0}, {75, 0}}));
  const uint64_t after = f.panel->LayoutPassCount();
  f.root.SetDesigning(false);  // no change: no pass
  EXPECT_EQ(f.panel->LayoutPassCount(), after);
}

TEST(FlowLayout, HugeSizesAndMarginsSaturate) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  FlowFixture f(302, 150);
  f.panel->SetAutoWrap(false);
  f.AddMany(3);
  f.buttons[0]->SetWidth(kMax);
  f.buttons[1]->BorderSpacing().SetAround(kMax);
  EXPECT_EQ(f.buttons[1]->Left(), kMax);
  EXPECT_EQ(f.buttons[2]->Left(), kMax);
  f.panel->SetFlowStyle(flow::fsRightLeftTopBottom);
  EXPECT_EQ(f.buttons[2]->Left(), kMin);
}

}  // namespace
