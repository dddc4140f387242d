// Geometry at and beyond the 32-bit limits: huge and zero sizes, huge and negative spacings,
// inverted and full-range areas, frames larger than the panel. Every result is pinned: the
// pass computes in 64 bits and saturates what it hands back.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "flow/pass.h"
#include "flow_case.h"
#include "flowpanel/flow_panel.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

using flow::TFlowStyle;
using flow::TTextLayout;
using flow::TWrapAfter;

// Sizes, wrap mode and spacings of one control; a table row may stop after the sizes. Right and
// bottom spacing have no field, so a row that needs room there uses around. In the panel table
// only the sizes, wrapAfter and around reach the button.
struct Item {
  int32_t width, height;
  TWrapAfter wrapAfter = flow::waAuto;
  int32_t spaceLeft = 0, spaceTop = 0, around = 0;
};

// Equality lets a whole vector of positions be compared at once, and the stream operator makes a
// failure print them as (left,top).
struct Pos {
  int32_t left, top;
  friend bool operator==(const Pos&, const Pos&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Pos& p) {
    return os << "(" << p.left << "," << p.top << ")";
  }
};

struct PassCase {
  const char* name;
  // Given as left, top, right, bottom, not as a size, so an area can be inverted: {100, 0, 0, 100}
  // is -100 wide.
  tk::TRect area;
  TFlowStyle style;
  // Places a smaller control across its row. In BottomOfUpwardRowsAtTheLowLimit the first row is
  // 50 high and its far edge is kMin + 100, so tlBottom puts the 10-high control at kMin + 50,
  // level with the row's upper edge. The next row would start at kMin - 10 and saturates to kMin.
  TTextLayout layout;
  std::vector<Item> items;
  // One position for each item, in item order; the vectors are compared whole, so a wrong count
  // fails too.
  std::vector<Pos> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PassCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PassCase& c, std::ostream* os) {
  *os << c.name;
}

class ExtremePass : public testing::TestWithParam<PassCase> {};

// Runs the bare pass, without a panel, and reads the positions back from the records it was given.
// In RowsBeyondTheRangeSaturate each control fills the 10-wide area, so the rows start at 0, kMax
// and 2 * kMax; the last does not fit in 32 bits and must come back as kMax.
TEST_P(ExtremePass, PlacesAndSaturates) {
  const PassCase& c = GetParam();
  std::vector<flow::FlowItem> items;
  for (const Item& i : c.items) {
    flow::FlowItem it;
    it.width = i.width;
    it.height = i.height;
    it.wrapAfter = i.wrapAfter;
    it.spaceLeft = i.spaceLeft;
    it.spaceTop = i.spaceTop;
    it.around = i.around;
    // Every item takes part; hidden and empty entries have no case in this table.
    it.kind = flow::ItemKind::kPlaced;
    items.push_back(it);
  }
  // Only area, style, layout and automatic wrapping are set. The gaps, justify, distribution and
  // row limit keep their defaults, and the expected positions rely on that.
  flow::LayOutFlow({c.area, c.style, c.layout, true}, items);
  std::vector<Pos> got;
  for (const flow::FlowItem& it : items) got.push_back({it.left, it.top});
  // Rounding is pinned as well: in CentredInAHugeRowTruncates the second control has 2147483647 -
  // 10 = 2147483637 to spare, and half of that, 1073741818.5, must come back as 1073741818.
  EXPECT_EQ(got, c.expected);
}

using enum flow::TFlowStyle;
using enum flow::TTextLayout;
using enum flow::TWrapAfter;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ExtremePass, testing::Values(
  PassCase{"HugeControlStartsARowAndOverhangs", {0, 0, 100, 100}, fsLeftRightTopBottom, tlTop,
           {{kMax, 10}, {10, 10}},
           {{0, 0}, {0, 10}}},
  PassCase{"HugeSpacingSaturatesHigh", {0, 0, 100, 100}, fsLeftRightTopBottom, tlTop,
           {{10, 10, waAuto, 0, 0, kMax}, {10, 10}},
           {{kMax, kMax}, {0, kMax}}},
  PassCase{"NegativeSpacingSaturatesLow", {0, 0, 100, 100}, fsLeftRightTopBottom, tlTop,
           {{10, 10, waAuto, kMin, kMin, kMin}, {10, 10}},
           {{kMin, kMin}, {kMin, 0}}},
  PassCase{"InvertedAreaGivesEveryControlItsOwnRow", {100, 0, 0, 100}, fsLeftRightTopBottom, tlTop,
           {{10, 10}, {10, 10}, {10, 10}},
           {{100, 0}, {100, 10}, {100, 20}}},
  PassCase{"InvertedAreaBackward", {100, 0, 0, 100}, fsRightLeftTopBottom, tlTop,
           {{10, 10}, {10, 10}, {10, 10}},
           {{-10, 0}, {-10, 10}, {-10, 20}}},
  PassCase{"FullRangeAreaFromTheFarCorner", {kMin, kMin, kMax, kMax}, fsRightLeftBottomTop, tlTop,
           {{10, 10}, {10, 10}},
           {{kMax - 10, kMax - 10}, {kMax - 20, kMax - 10}}},
  PassCase{"RowsBeyondTheRangeSaturate", {0, 0, 10, 10}, fsLeftRightTopBottom, tlTop,
           {{10, kMax}, {10, kMax}, {10, kMax}},
           {{0, 0}, {0, kMax}, {0, kMax}}},
  PassCase{"UpwardRowsBelowTheRangeSaturate", {0, -10, 10, 0}, fsLeftRightBottomTop, tlTop,
           {{10, kMax}, {10, kMax}, {10, kMax}},
           {{0, kMin + 1}, {0, kMin}, {0, kMin}}},
  PassCase{"ColumnsBeyondTheRangeSaturate", {0, 0, 10, 10}, fsTopBottomRightLeft, tlTop,
           {{kMax, 10}, {kMax, 10}},
           {{10 - kMax, 0}, {kMin, 0}}},
  PassCase{"ZeroSizeControlsNeverBreakEvenWhenForced", {0, 0, 0, 0}, fsLeftRightTopBottom, tlTop,
           {{0, 0, waForce}, {0, 0, waForce}, {0, 0}},
           {{0, 0}, {0, 0}, {0, 0}}},
  PassCase{"ARowOfZeroHeightCountsAsEmpty", {0, 0, 5, 100}, fsLeftRightTopBottom, tlTop,
           {{10, 0}, {10, 0}, {10, 0}, {10, 10}, {10, 10}},
           {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {0, 10}}},
  PassCase{"ZeroWidthInAZeroWidthAreaBreaks", {0, 0, 0, 100}, fsLeftRightTopBottom, tlTop,
           {{0, 10}, {0, 10}},
           {{0, 0}, {0, 10}}},
  PassCase{"CentredInAHugeRowTruncates", {0, 0, 100, 100}, fsLeftRightTopBottom, tlCenter,
           {{10, kMax}, {10, 10}},
           {{0, 0}, {10, (kMax - 10) / 2}}},
  PassCase{"BottomOfUpwardRowsAtTheLowLimit", {0, kMin, 100, kMin + 100}, fsLeftRightBottomTop, tlBottom,
           {{10, 50}, {10, 10}, {95, 60}},
           {{0, kMin + 50}, {10, kMin + 50}, {0, kMin}}},
  PassCase{"ChainOfHugeControlsIsMeasuredWide", {0, 0, 100, 100}, fsLeftRightTopBottom, tlTop,
           {{10, 10}, {kMax, 10, waAvoid}, {kMax, 10, waAvoid}, {kMax, 10}},
           {{0, 0}, {0, 10}, {0, 20}, {0, 30}}},
  PassCase{"ForbiddenBreaksRunPastTheRange", {0, 0, 100, 100}, fsLeftRightTopBottom, tlTop,
           {{10, 10}, {kMax, 10, waForbid}, {kMax, 10, waForbid}, {10, 10}},
           {{0, 0}, {0, 10}, {kMax, 10}, {kMax, 10}}}),
  [](const testing::TestParamInfo<PassCase>& param) { return std::string(param.param.name); });
// clang-format on

// The whole panel: frame, client size and preferred size at the limits.
struct PanelCase {
  const char* name;
  // Handed to SetBounds as the panel's size, so the frame is taken from it. Negative values are
  // allowed and must act as an empty panel.
  int32_t clientWidth, clientHeight;
  // With border and bevel both at kMax the frame is wider than the panel, and its right inner edge
  // lies so far below zero that a control placed backward from it saturates to kMin.
  int32_t borderWidth, bevelWidth;
  tk::TBevelCut bevelOuter, bevelInner;
  TFlowStyle style;
  std::vector<Item> items;
  std::vector<Pos> expected;
  // The size that content and frame need, not the size the panel has: FrameWiderThanThePanel is 10
  // x 10 but asks for 20 + 5 + 20 = 45 by 20 + 5 + 5 + 20 = 50.
  int32_t preferredWidth, preferredHeight;
};

void PrintTo(const PanelCase& c, std::ostream* os) {
  *os << c.name;
}

class ExtremePanel : public testing::TestWithParam<PanelCase> {};

// Frame, style and size are set before a button exists, and no layout is asked for afterwards. The
// positions read at the end must therefore come from the layouts that the changes themselves bring
// about.
TEST_P(ExtremePanel, PlacesAndMeasures) {
  const PanelCase& c = GetParam();
  tk::TComponent root(nullptr);
  auto* panel = new flow::TFlowPanel(&root);
  panel->SetBorderWidth(c.borderWidth);
  panel->SetBevelWidth(c.bevelWidth);
  panel->SetBevelOuter(c.bevelOuter);
  panel->SetBevelInner(c.bevelInner);
  panel->SetFlowStyle(c.style);
  panel->SetBounds(0, 0, c.clientWidth, c.clientHeight);
  std::vector<tk::TButton*> buttons;
  for (const Item& i : c.items) {
    auto* b = new tk::TButton(&root);
    b->SetBounds(0, 0, i.width, i.height);
    b->BorderSpacing().SetAround(i.around);
    b->SetParent(panel);
    // Joining the panel is what gives the button its list entry, so the wrap mode can only be set
    // after SetParent. The new entry is the last one, and its index equals the number of buttons
    // added before it: 0 for the first.
    panel->ControlList().Items(static_cast<int>(buttons.size()))->SetWrapAfter(i.wrapAfter);
    buttons.push_back(b);
  }
  std::vector<Pos> got;
  for (const tk::TButton* b : buttons) got.push_back({b->Left(), b->Top()});
  EXPECT_EQ(got, c.expected);
  int32_t w = 0, h = 0;
  panel->GetPreferredSize(w, h);
  EXPECT_EQ(w, c.preferredWidth);
  EXPECT_EQ(h, c.preferredHeight);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ExtremePanel, testing::Values(
  // The inner area of a 10 x 10 panel with a border of 20 is 20,20-(-10),(-10).
  PanelCase{"FrameWiderThanThePanel", 10, 10, 20, 1, tk::bvNone, tk::bvNone, fsLeftRightTopBottom,
            {{5, 5}, {5, 5}},
            {{20, 20}, {20, 25}}, 45, 50},
  PanelCase{"FrameAtTheLimitForward", kMax, kMax, kMax, kMax, tk::bvRaised, tk::bvLowered, fsLeftRightTopBottom,
            {{10, 10}},
            {{kMax, kMax}}, kMax, kMax},
  PanelCase{"FrameAtTheLimitBackward", kMax, kMax, kMax, kMax, tk::bvRaised, tk::bvLowered, fsRightLeftTopBottom,
            {{10, 10}},
            {{kMin, kMax}}, kMax, kMax},
  PanelCase{"HugeRowsSaturateThePreferredHeight", 100, 100, 0, 1, tk::bvNone, tk::bvNone, fsLeftRightTopBottom,
            {{10, kMax, waForce}, {10, 10}},
            {{0, 0}, {0, kMax}}, 10, kMax},
  PanelCase{"HugeColumnsSaturateThePreferredWidth", 100, 100, 0, 1, tk::bvNone, tk::bvNone, fsTopBottomLeftRight,
            {{kMax, 10, waForce}, {10, 10}},
            {{0, 0}, {kMax, 0}}, kMax, 10},
  PanelCase{"HugeSpacingSaturatesThePreferredSize", 100, 100, 2, 1, tk::bvNone, tk::bvNone, fsLeftRightTopBottom,
            {{10, 10, waAuto, 0, 0, kMax}},
            {{kMax, kMax}}, kMax, kMax},
  PanelCase{"NegativeClientSizeIsEmpty", -5, -5, 0, 1, tk::bvNone, tk::bvNone, fsLeftRightTopBottom,
            {{0, 0}, {5, 5}},
            {{0, 0}, {0, 0}}, 5, 5},
  PanelCase{"ZeroSizeControlsInAZeroPanel", 0, 0, 0, 1, tk::bvNone, tk::bvNone, fsBottomTopRightLeft,
            {{0, 0}, {0, 0}},
            {{0, 0}, {0, 0}}, 0, 0}),
  [](const testing::TestParamInfo<PanelCase>& param) { return std::string(param.param.name); });
// clang-format on

// The toolkit's own geometry around the panel.
TEST(ExtremeToolkit, BoundsSaturateAndNegativeSizesBecomeZero) {
  tk::TButton b(nullptr);
  b.SetBounds(kMax, kMin, kMax, kMax);
  // The right edge, kMax + kMax, saturates to kMax. The bottom edge needs no clamping: kMin + kMax
  // is exactly -1.
  EXPECT_EQ(b.BoundsRect(), (tk::TRect{kMax, kMin, kMax, -1}));
  b.SetBounds(kMin, kMin, kMin, -1);
  // Both negative sizes count as 0, so right equals left and bottom equals top; adding them
  // unchecked would go below kMin.
  EXPECT_EQ(b.BoundsRect(), (tk::TRect{kMin, kMin, kMin, kMin}));
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.Height(), 0);
}

TEST(ExtremeToolkit, AlignmentEngineSaturates) {
  tk::TPanel parent(nullptr);
  // Without a bevel the client area starts at 0,0, and the rectangles expected below need no frame
  // offset.
  parent.SetBevelOuter(tk::bvNone);
  parent.SetBounds(0, 0, kMax, kMax);
  tk::TButton top(nullptr), client(nullptr);
  top.SetBounds(0, 0, 10, kMax);
  top.BorderSpacing().SetAround(kMax);
  top.SetAlign(tk::alTop);
  client.SetAlign(tk::alClient);
  top.SetParent(&parent);
  client.SetParent(&parent);
  // The top control's outer height is kMax + 2 * kMax: it keeps its height, gets no width, and
  // what is left for the client is inverted, so the client gets no height.
  EXPECT_EQ(top.BoundsRect(), (tk::TRect{kMax, kMax, kMax, kMax}));
  EXPECT_EQ(top.Width(), 0);
  EXPECT_EQ(top.Height(), kMax);
  // Only the height is lost. The client still spans the full width from 0 to kMax, because the top
  // control's spacing takes room from above it and not from its sides.
  EXPECT_EQ(client.BoundsRect(), (tk::TRect{0, kMax, kMax, kMax}));
  EXPECT_EQ(client.Height(), 0);
  // Both buttons are locals without an owner, so they leave the panel before any of the three
  // destructors runs.
  client.SetParent(nullptr);
  top.SetParent(nullptr);
}

TEST(ExtremeToolkit, ScalingSaturates) {
  tk::TForm form(nullptr, tk::TCustomForm::CreateNewTag{});
  form.SetBounds(0, 0, kMax, kMax);
  auto* panel = new flow::TFlowPanel(&form);
  panel->SetBorderWidth(kMax);
  panel->SetBevelWidth(kMax);
  // Puts a value at the lower limit too, so that scaling is checked for saturation in both
  // directions.
  panel->BorderSpacing().SetLeft(kMin);
  panel->SetBounds(kMin, kMax, kMax, kMax);
  panel->SetParent(&form);
  // Scaling up must leave values that are already at a limit where they are, and must not wrap
  // them to the other sign.
  form.ScaleForPPI(192);
  EXPECT_EQ(form.Width(), kMax);
  EXPECT_EQ(panel->BorderWidth(), kMax);
  EXPECT_EQ(panel->BevelWidth(), kMax);
  EXPECT_EQ(panel->BorderSpacing().Left(), kMin);
  EXPECT_EQ(panel->Left(), kMin);
  EXPECT_EQ(panel->Top(), kMax);
  form.ScaleForPPI(1);
  // The second scaling starts from 192 and from the saturated value: 2147483647 / 192 is about
  // 11184810.66, which rounds to 11184811, while truncation would give 11184810.
  EXPECT_EQ(panel->BorderWidth(), 11184811) << "kMax / 192, rounded";
  EXPECT_EQ(panel->BevelWidth(), 11184811);
}

}  // namespace

namespace {

// The pass's further settings (gaps, justify, distribution, row limit, balanced rows) at
// random, extreme values included: no undefined behaviour (the sanitizer build checks), and
// the recorded rows still account for every placed control once, in flow order.
TEST(ExtremeSettings, RandomSettingsStayDefined) {
  // Fixed seeds make each run draw the same cases, so the seed and step in a failure message are
  // enough to find the case again.
  constexpr uint64_t kSeeds[] = {11, 0xBADC0DE};
  constexpr int kSteps = 1500;
  // Draws zero, a small positive or negative number, one of the two limits, or anything in the
  // 32-bit range. The casts keep each return an int32_t; a lambda without a declared return type
  // needs them all to agree.
  auto extreme = [](model::Random& rng) {
    switch (rng.Between(0, 5)) {
      case 0:
        return int32_t{0};
      case 1:
        return static_cast<int32_t>(rng.Between(1, 20));
      case 2:
        return static_cast<int32_t>(rng.Between(-20, -1));
      case 3:
        return kMax;
      case 4:
        return kMin;
      default:
        return static_cast<int32_t>(rng.Between(kMin, kMax));
    }
  };
  for (uint64_t seed : kSeeds) {
    model::Random rng(seed);
    // Shared by all steps of a seed, so each pass receives buffers still holding an earlier step's
    // rows. Rows left over from there would show up in the checks below.
    flow::FlowPassBuffers buffers;
    for (int step = 0; step < kSteps; ++step) {
      const model::FlowCase c = model::RandomFlowCase(rng, 200);
      flow::FlowParams p;
      // The generator keeps its edges inside the 32-bit range, so narrowing them here loses
      // nothing, even for the huge areas.
      p.area = {reference::Clamp32(c.settings.area.left), reference::Clamp32(c.settings.area.top),
                reference::Clamp32(c.settings.area.right),
                reference::Clamp32(c.settings.area.bottom)};
      p.style = c.settings.style;
      p.layout = c.settings.layout;
      p.autoWrap = c.settings.autoWrap;
      p.controlGap = extreme(rng);
      p.rowGap = extreme(rng);
      p.justify = rng.Pick<flow::TFlowJustify>(6);
      p.distribution = rng.Pick<flow::TRowDistribution>(6);
      // Half the cases have 0, most of the others a limit of 1 to 5, and about one in ten an
      // extreme value, which may be negative.
      p.maxPerRow = rng.Chance(50)   ? 0
                    : rng.Chance(80) ? static_cast<int32_t>(rng.Between(1, 5))
                                     : extreme(rng);
      p.balanced = rng.Chance(30);
      p.measureOnly = rng.Chance(10);
      std::vector<flow::FlowItem> items;
      // Hidden controls stay out of the flow here whatever the case's designing flag says,
      // although the failure text still prints that flag.
      for (const reference::Control& e : c.entries) items.push_back(model::ToItem(e, false));
      const flow::FlowResult r = flow::LayOutFlow(p, items, &buffers);
      const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step) +
                                " gaps " + std::to_string(p.controlGap) + "/" +
                                std::to_string(p.rowGap) + " maxPerRow " +
                                std::to_string(p.maxPerRow) + " balanced " +
                                std::to_string(p.balanced) + "\n" + model::Describe(c);
      ASSERT_GE(r.crossExtent, 0) << where;
      // A measuring pass is checked for its extent only; its rows are not looked at.
      if (p.measureOnly) continue;
      ASSERT_EQ(r.rowCount, buffers.rows.size()) << where;
      size_t next = 0;  // first list index not yet covered by a row
      for (const flow::FlowRow& row : buffers.rows) {
        // Starting at or after next keeps rows in order and free of overlap. The bounds on first
        // and last also keep the loop below inside the list, since a failed ASSERT leaves the
        // test.
        ASSERT_TRUE(row.first >= next && row.first <= row.last && row.last < items.size()) << where;
        int64_t placed = 0;
        // Starts at next, not at row.first, to cover the gap before the row as well. With next 0
        // and a row from 2 to 4, entries 0 and 1 must not be placed, 2 to 4 are counted, and next
        // becomes 5.
        for (size_t i = next; i <= row.last; ++i) {
          const bool isPlaced = items[i].kind == flow::ItemKind::kPlaced;
          ASSERT_FALSE(isPlaced && i < row.first)
              << "placed entry " << i << " in no row; " << where;
          placed += isPlaced ? 1 : 0;
        }
        // The count covers placed entries only, so it can be smaller than last - first + 1 when
        // hidden or empty entries lie inside the row.
        ASSERT_EQ(row.count, placed) << where;
        next = row.last + 1;
      }
      // Entries behind the last row must not be placed. With no rows at all next is still 0, and
      // this covers the whole list.
      for (size_t i = next; i < items.size(); ++i)
        ASSERT_NE(items[i].kind, flow::ItemKind::kPlaced)
            << "entry " << i << " in no row; " << where;
    }
  }
}

}  // namespace
