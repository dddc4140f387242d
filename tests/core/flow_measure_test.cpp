// Height-for-width: the measuring pass predicts the extent of a real pass, and the preferred
// size follows it where rows are distributed.
#include <gtest/gtest.h>

#include <algorithm>

#include "flow_frame.h"

namespace {

using testing_support::AllStyles;
using testing_support::FlowFixture;
using testing_support::RowsHorizontal;

// Cross extent of the placed controls' outer boxes, frame included on both sides.
int32_t PlacedCrossExtent(const FlowFixture& f, bool rows) {
  // The limits start crossed, so with no visible control lo stays above hi and only the frame is
  // returned; hi - lo, which would overflow, is then not evaluated.
  int64_t lo = INT64_MAX, hi = INT64_MIN;
  for (const tk::TButton* b : f.buttons) {
    if (!b->Visible()) continue;
    const tk::TControlBorderSpacing& s = b->BorderSpacing();
    // Margins count as part of the box: a top of 28 with 3 around gives an edge at 25. The sums
    // are 64-bit so that they cannot overflow.
    const int64_t nearEdge = rows ? int64_t{b->Top()} - s.Top() - s.Around()
                                  : int64_t{b->Left()} - s.Left() - s.Around();
    const int64_t farEdge = rows ? int64_t{b->Top()} + b->Height() + s.Bottom() + s.Around()
                                 : int64_t{b->Left()} + b->Width() + s.Right() + s.Around();
    lo = std::min(lo, nearEdge);
    hi = std::max(hi, farEdge);
  }
  const int64_t frame = 2 * f.panel->FrameWidth();
  return static_cast<int32_t>(lo > hi ? frame : hi - lo + frame);
}

// PrintTo lets a failing test show the case's name instead of the raw bytes of the struct.
struct MeasureCase {
  const char* name;
  flow::FlowSettings settings;
  bool frame;
  friend void PrintTo(const MeasureCase& c, std::ostream* os) { *os << c.name; }
};

class HeightForWidth : public testing::TestWithParam<std::tuple<MeasureCase, flow::TFlowStyle>> {};

// Assorted sizes, margins, a hidden control and every wrap rule.
void Populate(FlowFixture& f) {
  const int32_t sizes[][2] = {{75, 25}, {40, 60},  {120, 30}, {30, 30}, {90, 45},
                              {60, 20}, {200, 35}, {45, 50},  {75, 25}, {10, 10}};
  // Each Add appends one entry, so the button and entry indexes used below match.
  for (const auto& s : sizes) f.Add(s[0], s[1]);
  f.buttons[2]->BorderSpacing().SetAround(3);
  f.buttons[4]->BorderSpacing().SetLeft(5);
  f.buttons[4]->BorderSpacing().SetBottom(7);
  // The hidden button must take no room, neither in the measure nor in the extent that is read
  // back.
  f.buttons[5]->SetVisible(false);
  f.Entry(1).SetWrapAfter(flow::waAvoid);
  f.Entry(3).SetWrapAfter(flow::waForbid);
  // Button 7 has to start a new row at every size, even where the width would hold them all.
  f.Entry(6).SetWrapAfter(flow::waForce);
}

TEST_P(HeightForWidth, PredictsTheExtentOfARealPass) {
  const auto& [c, style] = GetParam();
  // With horizontal rows the main size is the width and the answer a height; otherwise the two
  // swap roles.
  const bool rows = RowsHorizontal(style);
  FlowFixture f(300, 300);
  f.panel->SetFlowStyle(style);
  if (c.frame) {
    f.panel->SetBorderWidth(2);
    f.panel->SetBevelOuter(tk::bvRaised);
    f.panel->SetBevelInner(tk::bvLowered);
  }
  testing_support::UseSettings(*f.panel, c.settings);
  Populate(f);
  // From 1, less than the frame alone, to 1200, more than the 685 that the visible widths add up
  // to. None equals the starting 300, so each prediction is made before the panel has had that
  // size.
  for (int32_t size : {1, 90, 150, 211, 260, 333, 480, 1200}) {
    const uint64_t passes = f.panel->LayoutPassCount();
    const int32_t predicted = f.panel->PreferredCrossSize(size);
    EXPECT_EQ(f.panel->LayoutPassCount(), passes) << "measuring places nothing";
    // The value -1 marks an output that was not written. Only the function that fits the flow
    // style may return true and set its own.
    int32_t viaVirtual = -1, other = -1;
    EXPECT_EQ(f.panel->HeightForWidth(size, viaVirtual), rows);
    EXPECT_EQ(f.panel->WidthForHeight(size, other), !rows);
    // After the swap, viaVirtual holds the answer that belongs to this style and other the one
    // that must still be -1.
    if (!rows) std::swap(viaVirtual, other);
    EXPECT_EQ(viaVirtual, predicted);
    EXPECT_EQ(other, -1) << "the other answer is left alone";

    if (rows)
      f.panel->SetBounds(0, 0, size, f.panel->Height());
    else
      f.panel->SetBounds(0, 0, f.panel->Width(), size);
    // SetBounds changed only the main dimension and ran a real pass; the extent read from the
    // placed buttons must match what was predicted before it.
    EXPECT_EQ(PlacedCrossExtent(f, rows), predicted) << "main size " << size;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeightForWidth,
    testing::Combine(
        testing::Values(MeasureCase{"Defaults", {}, false}, MeasureCase{"Frame", {}, true},
                        MeasureCase{"Gaps", {.controlGap = 7, .rowGap = 4}, true},
                        MeasureCase{"JustifiedAndCentred",
                                    {.justify = flow::fjSpaceEvenly, .layout = flow::tlCenter},
                                    false},
                        MeasureCase{"Limited", {.controlGap = 3, .maxPerRow = 2}, false},
                        MeasureCase{"Balanced", {.rowGap = 2, .balanced = true}, true}),
        testing::ValuesIn(AllStyles())),
    [](const testing::TestParamInfo<HeightForWidth::ParamType>& p) {
      // Joins case and style, since each of the 48 instances needs a name of its own.
      return std::string(std::get<0>(p.param).name) + "_" +
             testing_support::StyleName(std::get<1>(p.param));
    });

TEST(HeightForWidth, IgnoresTheDistributionOfRows) {
  FlowFixture f(320, 300);
  f.AddMany(5);
  // Four buttons of 75 fit in 320 and the fifth wraps, so two rows of 25 need 50.
  const int32_t packed = f.panel->PreferredCrossSize(320);
  EXPECT_EQ(packed, 50);
  // The second row now lies at 275, at the far edge of 300, yet the measure must still report what
  // the rows need and not the space they are spread over.
  f.panel->SetRowDistribution(flow::rdSpaceBetween);
  EXPECT_EQ(f.panel->PreferredCrossSize(320), packed);
}

TEST(HeightForWidth, EmptyPanelNeedsItsFrame) {
  FlowFixture f(320, 300);
  f.panel->SetBorderWidth(4);
  // A border of 4 on both sides gives 8, and a hidden control adds nothing to it.
  EXPECT_EQ(f.panel->PreferredCrossSize(100), 8);
  f.Add()->SetVisible(false);
  EXPECT_EQ(f.panel->PreferredCrossSize(100), 8);
}

TEST(HeightForWidth, MeasuringLeavesTheLastPassAlone) {
  FlowFixture f(302, 150);
  f.AddMany(8);
  const auto before = f.Positions();
  // Only one button of 75 fits in 80, so eight rows of 25 are measured, while the pass at 302 with
  // its two rows of four must stay as it was.
  EXPECT_EQ(f.panel->PreferredCrossSize(80), 200);
  EXPECT_EQ(f.Positions(), before);
  EXPECT_EQ(f.panel->RowCount(), 2);
  EXPECT_EQ(f.panel->RowOfControl(f.buttons[7]), 1);
}

// A measure between a change and the pass it asks for sees the change, whether the measure
// reads the controls again or takes the last pass's items.
TEST(HeightForWidth, SeesChangesThePassHasNotTakenYet) {
  FlowFixture f(302, 150);
  f.AddMany(8);
  ASSERT_EQ(f.panel->PreferredCrossSize(302), 50) << "two rows of four";
  // Holds back the passes until the end of the test, so every measure below has to notice the
  // changes by itself.
  tk::TWinControl::RelayoutGuard suspended(*f.panel);
  // Now 150 + 75 + 75 fill the first row, four follow and one is left over: three rows.
  f.buttons[0]->SetWidth(150);  // the first row holds three
  EXPECT_EQ(f.panel->PreferredCrossSize(302), 75);
  // Without the last button the rows hold three and four.
  f.buttons[7]->SetVisible(false);
  EXPECT_EQ(f.panel->PreferredCrossSize(302), 50);
  // The two new buttons start a third row, as the hidden one takes no place.
  f.Add();  // appended
  f.Add();
  EXPECT_EQ(f.panel->PreferredCrossSize(302), 75);
  // Entry 8 names Button9. The break after it leaves Button9 and Button10 in a row each, which
  // makes four rows.
  f.panel->ControlList().Items(8)->SetWrapAfter(flow::waForce);  // Button10 alone
  EXPECT_EQ(f.panel->PreferredCrossSize(302), 100);
}

// While the last pass stands, the preferred size and the measure at its main size are taken
// from it; they equal what reading every control again gives.
TEST(PreferredSize, FromTheLastPassEqualsAWalkOverTheControls) {
  struct Case {
    const char* name;
    flow::FlowSettings settings;
    bool frame, designing, grow;
  };
  const Case cases[] = {
      {"Defaults", {}, false, false, false},
      {"FrameAndGaps", {.controlGap = 7, .rowGap = 4}, true, false, false},
      {"Designing", {.controlGap = 3}, false, true, false},
      {"GrowAndJustify",
       {.justify = flow::fjSpaceBetween, .layout = flow::tlBottom},
       true,
       false,
       true},
      {"Distributed", {.rowGap = 2, .distribution = flow::rdSpaceAround}, false, false, true},
      {"BalancedAndLimited", {.maxPerRow = 3, .balanced = true}, true, true, false},
  };
  for (const Case& c : cases) {
    for (flow::TFlowStyle style : AllStyles()) {
      SCOPED_TRACE(std::string(c.name) + " " + testing_support::StyleName(style));
      const bool rows = RowsHorizontal(style);
      FlowFixture f(300, 300);
      f.panel->SetFlowStyle(style);
      if (c.frame) {
        f.panel->SetBorderWidth(2);
        f.panel->SetBevelOuter(tk::bvRaised);
      }
      testing_support::UseSettings(*f.panel, c.settings);
      Populate(f);
      if (c.grow) {
        // The weights go to the first button and to the one that starts a row after the forced
        // break.
        f.Entry(0).SetGrow(1);
        f.Entry(7).SetGrow(2);
      }
      f.root.SetDesigning(c.designing);
      for (int32_t size : {90, 211, 480}) {
        if (rows)
          f.panel->SetBounds(0, 0, size, f.panel->Height());
        else
          f.panel->SetBounds(0, 0, f.panel->Width(), size);
        int32_t width = 0, height = 0;
        // These answers and the cross size below are asked for while the pass from SetBounds still
        // stands.
        f.panel->GetPreferredSize(width, height);
        const int32_t cross = f.panel->PreferredCrossSize(size);
        // A child changed and changed back: the controls are read again.
        tk::TWinControl::RelayoutGuard suspended(*f.panel);
        // The guard keeps the two width changes from running a new pass, which would again supply
        // ready results. It ends with the loop body, so the next size starts from a finished pass.
        tk::TButton& touched = *f.buttons[3];
        const int32_t was = touched.Width();
        touched.SetWidth(was + 1);
        touched.SetWidth(was);
        int32_t walkedWidth = 0, walkedHeight = 0;
        f.panel->GetPreferredSize(walkedWidth, walkedHeight);
        EXPECT_EQ(width, walkedWidth) << "main size " << size;
        EXPECT_EQ(height, walkedHeight) << "main size " << size;
        EXPECT_EQ(cross, f.panel->PreferredCrossSize(size)) << "main size " << size;
      }
    }
  }
}

TEST(PreferredSize, DistributedRowsReportWhatTheyNeed) {
  for (flow::TRowDistribution d : {flow::rdCenter, flow::rdEnd, flow::rdSpaceBetween}) {
    FlowFixture f(320, 150);
    f.panel->SetRowDistribution(d);
    f.AddMany(5);
    int32_t w = 0, h = 0;
    f.panel->GetPreferredSize(w, h);
    // The rows are spread over 150 but need only 2 x 25.
    EXPECT_EQ(h, 50) << "distribution " << static_cast<int>(d);
    // The longest row is four buttons of 75, and the panel's 320 does not enter into it.
    EXPECT_EQ(w, 300) << "the main dimension stays the container's own";
  }
  FlowFixture columns(300, 320);
  columns.panel->SetFlowStyle(flow::fsTopBottomRightLeft);
  columns.panel->SetRowDistribution(flow::rdCenter);
  // Four heights of 75 fit in 320 and the fifth starts a second column, so two columns of 25 need
  // a width of 50.
  columns.AddMany(5, 25, 75);
  int32_t w = 0, h = 0;
  columns.panel->GetPreferredSize(w, h);
  EXPECT_EQ(w, 50);
}

TEST(PreferredSize, AutoSizeWithDistributedRowsShrinksToTheRows) {
  FlowFixture f(320, 150);
  f.panel->SetAlign(tk::alTop);
  f.panel->SetRowDistribution(flow::rdCenter);
  f.AddMany(5);
  // At the old height of 150 the centred rows stood at 50 and 75. Shrinking to 50 removes the free
  // space, so they must move to 0 and 25; had the preferred height included that space, the panel
  // would not shrink.
  f.panel->SetAutoSize(true);
  EXPECT_EQ(f.panel->Height(), 50);
  EXPECT_EQ(f.buttons[0]->Top(), 0) << "no free space is left to share";
  EXPECT_EQ(f.buttons[4]->Top(), 25);
}

}  // namespace
