// Row queries of the last pass, and the new settings' setters.
#include <gtest/gtest.h>

#include <functional>

#include "flow_frame.h"
#include "toolkit/core/exceptions.h"

namespace {

using testing_support::AllStyles;
using testing_support::FlowFixture;
using testing_support::FlowPos;
using testing_support::StyledFlow;
using Info = flow::TCustomFlowPanel::RowInfo;

// Bounds are left, top, right, bottom, so {0, 25, 300, 50} is a row 300 wide and 25 thick. The
// first and last entries are inclusive indexes into the control list, and the count is passed
// separately because hidden entries can lie between them. A mismatch is reported at a line in this
// helper, so the values printed have to tell which call failed.
void ExpectRow(const Info& row, tk::TRect bounds, int first, int last, int count,
               bool overLimit = false) {
  EXPECT_EQ(row.bounds, bounds);
  EXPECT_EQ(row.firstEntry, first);
  EXPECT_EQ(row.lastEntry, last);
  EXPECT_EQ(row.controlCount, count);
  EXPECT_EQ(row.overLimit, overLimit);
}

// Eight buttons of 75 make two rows of four, each 4 * 75 = 300 wide. The bounds end at the last
// button, not at the panel's edge at 302.
TEST(RowQueries, DescribeTheMainWindowsRows) {
  FlowFixture f(302, 150);
  f.AddMany(8);
  ASSERT_EQ(f.panel->RowCount(), 2);
  ExpectRow(f.panel->Row(0), {0, 0, 300, 25}, 0, 3, 4);
  ExpectRow(f.panel->Row(1), {0, 25, 300, 50}, 4, 7, 4);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(f.panel->RowOfControl(f.buttons[static_cast<size_t>(i)]), i / 4);
  // Three rows for eight equal buttons means they now split 3, 3 and 2, so the last button, index
  // 7, is in row 7 / 3 = 2. No Realign is called: the width change alone has to bring the queries
  // up to date.
  f.panel->SetWidth(300);
  EXPECT_EQ(f.panel->RowCount(), 3) << "the queries follow the last pass";
  EXPECT_EQ(f.panel->RowOfControl(f.buttons[7]), 2);
}

TEST(RowQueries, BoundsFollowEveryStyle) {
  // Five 75 x 25 controls in 320, centred: rows 10..310 and 122..197 along, 25 thick.
  for (flow::TFlowStyle style : AllStyles()) {
    // The four controls of the first row take 300 of 320, and half of the 20 left over puts them
    // at 10. The fifth is alone: (320 - 75) / 2 is 122 in whole pixels, and its far end is 197.
    StyledFlow flow(style, 320, 150);
    flow.Panel().SetFlowJustify(flow::fjCenter);
    flow.Panel().SetRowGap(5);
    for (int i = 0; i < 5; ++i) flow.Add({});
    ASSERT_EQ(flow.Panel().RowCount(), 2);
    // FrameOf turns panel coordinates into positions along and across the flow, which lets one set
    // of numbers serve every style, including those that run in columns or backwards.
    const auto [lo0, hi0] = flow.FrameOf(flow.Panel().Row(0).bounds);
    const auto [lo1, hi1] = flow.FrameOf(flow.Panel().Row(1).bounds);
    const std::string name = testing_support::StyleName(style);
    EXPECT_EQ(lo0, (FlowPos{10, 0})) << name;
    EXPECT_EQ(hi0, (FlowPos{310, 25})) << name;
    // The second row starts across the flow at 30: the first row's thickness of 25 plus the row
    // gap of 5.
    EXPECT_EQ(lo1, (FlowPos{122, 30})) << name;
    EXPECT_EQ(hi1, (FlowPos{197, 55})) << name;
    EXPECT_EQ(flow.Panel().Row(1).firstEntry, 4) << name;
  }
}

TEST(RowQueries, RowsSpanTheirThickestControlAndMoveWithDistribution) {
  FlowFixture f(320, 150);
  f.panel->SetRowDistribution(flow::rdEnd);
  f.Add(75, 25);
  f.Add(75, 40);
  // The thicker control sets the row's thickness to 40, and distribution to the end pushes the row
  // down to 150 - 40 = 110. The bounds must include that shift, or they would still start at 0.
  ExpectRow(f.panel->Row(0), {0, 110, 150, 150}, 0, 1, 2);
}

TEST(RowQueries, NameOnlyPlacedControls) {
  FlowFixture f(302, 150);
  f.AddMany(6);
  f.buttons[3]->SetVisible(false);  // the end of the first row
  f.buttons[5]->SetVisible(false);  // the end of the list
  // The hidden fourth leaves its place to the fifth, which ends the row.
  ASSERT_EQ(f.panel->RowCount(), 1);
  // Entries 0, 1, 2 and 4 are placed, so the row ends at entry 4 yet counts four controls, not
  // five. The trailing hidden entry 5 does not extend it.
  ExpectRow(f.panel->Row(0), {0, 0, 300, 25}, 0, 4, 4);
  f.Entry(3).SetWrapAfter(flow::waForce);  // the hidden entry's rule still breaks
  ASSERT_EQ(f.panel->RowCount(), 2);
  // The break comes from hidden entry 3, but the row ends at entry 2, the last one placed before
  // it: 3 * 75 = 225 wide.
  ExpectRow(f.panel->Row(0), {0, 0, 225, 25}, 0, 2, 3);
  ExpectRow(f.panel->Row(1), {0, 25, 75, 50}, 4, 4, 1);
  // Hidden, null and unlisted controls all answer -1 instead of throwing, unlike Row with a bad
  // index.
  EXPECT_EQ(f.panel->RowOfControl(f.buttons[3]), -1);
  EXPECT_EQ(f.panel->RowOfControl(f.buttons[5]), -1);
  EXPECT_EQ(f.panel->RowOfControl(nullptr), -1);
  tk::TButton loose(nullptr);
  EXPECT_EQ(f.panel->RowOfControl(&loose), -1);
}

TEST(RowQueries, ReportARowOverTheLimit) {
  // At 1000 wide all six buttons, 450 in total, would fit in one row, so the breaks below come
  // from the limit and not from the width.
  FlowFixture f(1000, 150);
  f.panel->SetMaxControlsPerRow(2);
  f.AddMany(6);
  // Forbidding a wrap after entries 1, 2 and 3 ties entries 1 to 4 into one unbreakable run.
  for (int i : {1, 2, 3}) f.Entry(i).SetWrapAfter(flow::waForbid);
  ASSERT_EQ(f.panel->RowCount(), 3);
  // The first row stops at one control although two are allowed: a break after entry 1 is
  // forbidden, so taking it would bring the whole run of four along. The run gets its own row, and
  // 4 against a limit of 2 sets the flag.
  ExpectRow(f.panel->Row(0), {0, 0, 75, 25}, 0, 0, 1);
  ExpectRow(f.panel->Row(1), {0, 25, 300, 50}, 1, 4, 4, true);
  ExpectRow(f.panel->Row(2), {0, 50, 75, 75}, 5, 5, 1);
  // Without automatic wrapping the limit no longer breaks rows, but the single row of six is still
  // reported as over it.
  f.panel->SetAutoWrap(false);
  ASSERT_EQ(f.panel->RowCount(), 1);
  EXPECT_TRUE(f.panel->Row(0).overLimit);
}

TEST(RowQueries, EmptyAndOutOfRange) {
  FlowFixture f(302, 150);
  EXPECT_EQ(f.panel->RowCount(), 0);
  // A list that holds only hidden controls has no rows, the same as an empty one.
  f.Add()->SetVisible(false);
  EXPECT_EQ(f.panel->RowCount(), 0);
  f.Add();
  EXPECT_EQ(f.panel->RowCount(), 1);
  // Valid indexes run from 0 to RowCount() - 1, so with one row both neighbours of 0 must throw.
  EXPECT_THROW(f.panel->Row(1), tk::EListError);
  EXPECT_THROW(f.panel->Row(-1), tk::EListError);
  f.buttons[1]->SetParent(nullptr);
  f.buttons[0]->SetParent(nullptr);
  EXPECT_EQ(f.panel->RowCount(), 0);
}

TEST(FlowSettings, DefaultToTheClassicFlow) {
  flow::TFlowPanel panel(nullptr);
  EXPECT_EQ(panel.Settings(), flow::FlowSettings{});
  // The values are also spelled out one by one, because the comparison above would still pass if
  // the defaults of FlowSettings and the panel changed together.
  EXPECT_EQ(panel.ControlGap(), 0);
  EXPECT_EQ(panel.RowGap(), 0);
  EXPECT_EQ(panel.FlowJustify(), flow::fjStart);
  EXPECT_EQ(panel.RowDistribution(), flow::rdStart);
  EXPECT_EQ(panel.MaxControlsPerRow(), 0);
  EXPECT_FALSE(panel.BalancedRows());
  EXPECT_TRUE(panel.AutoWrap());
}

TEST(FlowSettings, AllAtOnceInOnePassAndReadBackByEachProperty) {
  FlowFixture f(302, 150);
  f.AddMany(3);
  flow::TFlowPanel& p = *f.panel;
  // The gaps, justification, distribution, limit, balancing and wrapping all differ from their
  // defaults, so a field that SetSettings failed to carry over would read back as its default and
  // be noticed.
  const flow::FlowSettings s{.style = flow::fsTopBottomRightLeft,
                             .controlGap = 3,
                             .rowGap = 4,
                             .justify = flow::fjEnd,
                             .distribution = flow::rdCenter,
                             .maxPerRow = 2,
                             .balanced = true,
                             .autoWrap = false,
                             .layout = flow::tlBottom};
  uint64_t passes = p.LayoutPassCount();
  p.SetSettings(s);
  EXPECT_EQ(p.LayoutPassCount(), passes + 1);
  EXPECT_EQ(p.Settings(), s);
  EXPECT_EQ(p.FlowStyle(), s.style);
  EXPECT_EQ(p.ControlGap(), 3);
  EXPECT_EQ(p.RowGap(), 4);
  EXPECT_EQ(p.FlowJustify(), flow::fjEnd);
  EXPECT_EQ(p.RowDistribution(), flow::rdCenter);
  EXPECT_EQ(p.MaxControlsPerRow(), 2);
  EXPECT_TRUE(p.BalancedRows());
  EXPECT_FALSE(p.AutoWrap());
  EXPECT_EQ(p.FlowLayout(), flow::tlBottom);
  passes = p.LayoutPassCount();
  p.SetSettings(s);
  EXPECT_EQ(p.LayoutPassCount(), passes) << "equal settings ask for no pass";
}

TEST(FlowSettings, UnknownValuesAreRefusedByNameAndChangeNothing) {
  FlowFixture f(302, 150);
  f.AddMany(3);
  flow::TFlowPanel& p = *f.panel;
  // The last case pairs a valid control gap of 5 with a bad row gap. If values were stored as they
  // were checked, the 5 would remain, so every check has to come before the first store.
  const std::pair<const char*, flow::FlowSettings> bad[] = {
      {"FlowStyle has no value 8", {.style = static_cast<flow::TFlowStyle>(8)}},
      {"FlowJustify has no value 6", {.justify = static_cast<flow::TFlowJustify>(6)}},
      {"RowDistribution has no value 9", {.distribution = static_cast<flow::TRowDistribution>(9)}},
      {"FlowLayout has no value 3", {.layout = static_cast<flow::TTextLayout>(3)}},
      {"RowGap must be 0 or more, not -2", {.controlGap = 5, .rowGap = -2}},
  };
  const uint64_t passes = p.LayoutPassCount();
  for (const auto& [message, settings] : bad) {
    try {
      p.SetSettings(settings);
      // Reached only if nothing was thrown. It records a failure without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << message;
    } catch (const tk::EPropertyError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
    EXPECT_EQ(p.Settings(), flow::FlowSettings{});
  }
  EXPECT_EQ(p.LayoutPassCount(), passes);
}

// The settings the panel does not store are checked as the stored ones, and the pass follows
// them; those that size or align the controls are the controls' own on a panel.
TEST(FlowSettings, TheUnstoredSettingsAreCheckedAndPlace) {
  FlowFixture f(302, 150);
  f.AddMany(6);
  flow::TFlowPanel& p = *f.panel;
  // A cell height is refused even without uniform cells being asked for, with the same message as
  // the other two sizing settings.
  const std::pair<const char*, flow::FlowSettings> bad[] = {
      {"lastRow has no value 2", {.lastRow = static_cast<flow::LastRow>(2)}},
      {"minPerRow must be 0 or more, not -1", {.minPerRow = -1}},
      {"the panel has no stretched items or uniform cells", {.stretchItems = true}},
      {"the panel has no stretched items or uniform cells", {.uniformCells = true}},
      {"the panel has no stretched items or uniform cells", {.cellHeight = 20}},
  };
  for (const auto& [message, settings] : bad) {
    try {
      p.SetSettings(settings);
      ADD_FAILURE() << message;
    } catch (const tk::EPropertyError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
    EXPECT_EQ(p.Settings(), flow::FlowSettings{});
  }
  // Four 75 px buttons a row, the last row two: justified, they span it; aligned, they stand
  // where the row before's first two stand.
  p.SetSettings({.justify = flow::fjSpaceBetween});
  // Button 5 is the second control of the last row and button 1 the second of the first, so equal
  // left edges mean the two rows line up.
  const int32_t justified = f.buttons[5]->Left();
  EXPECT_NE(justified, f.buttons[1]->Left());
  p.SetSettings({.justify = flow::fjSpaceBetween, .lastRow = flow::LastRow::kAligned});
  EXPECT_EQ(f.buttons[5]->Left(), f.buttons[1]->Left());
  // At least five a row: the first row runs past the width rather than wrap.
  p.SetSettings({.minPerRow = 5});
  // SetSettings replaces the whole set, so justification is back at its default here. Five buttons
  // need 375 of the 302 available, yet the fifth stays in the first row and only the sixth wraps.
  EXPECT_EQ(f.buttons[4]->Top(), f.buttons[0]->Top());
  EXPECT_GT(f.buttons[5]->Top(), f.buttons[0]->Top());
}

// Changes inside the list's update bracket, nested or not, are laid out once, at its end.
TEST(ListUpdate, DefersThePassToTheOutermostEnd) {
  FlowFixture f(302, 150);
  f.AddMany(8);
  flow::TFlowPanel& p = *f.panel;
  flow::TFlowPanelControlList& list = p.ControlList();
  const uint64_t passes = p.LayoutPassCount();
  {
    tk::CollectionUpdateGuard outer(list);
    for (int i = 0; i < 8; ++i) f.Entry(i).SetWrapAfter(flow::waForce);
    {
      tk::CollectionUpdateGuard inner(list);
      f.Entry(0).SetGrow(1);
    }
    // The inner bracket has already closed here, so an unchanged count shows that its end alone
    // does not trigger the pass.
    EXPECT_EQ(p.LayoutPassCount(), passes);
    EXPECT_EQ(f.buttons[1]->Top(), 0) << "nothing moved yet";
  }
  EXPECT_EQ(p.LayoutPassCount(), passes + 1);
  // With a forced break after every entry each button has a row of its own, 25 thick, so button i
  // stands at 25 * i.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(f.buttons[static_cast<size_t>(i)]->Top(), 25 * i);
  // A bracket with no change asks for no pass; one inside the panel's own bracket waits for
  // both.
  { tk::CollectionUpdateGuard quiet(list); }
  EXPECT_EQ(p.LayoutPassCount(), passes + 1);
  // Updating and Updated must be paired. The list's bracket closes between them, and its request
  // has to survive until Updated runs the pass.
  p.Updating();
  {
    tk::CollectionUpdateGuard update(list);
    f.Entry(0).SetWrapAfter(flow::waAuto);
  }
  EXPECT_EQ(p.LayoutPassCount(), passes + 1);
  p.Updated();
  EXPECT_EQ(p.LayoutPassCount(), passes + 2);
  // Entry 0 wraps automatically again, so button 1 moves back up beside it into the first row.
  EXPECT_EQ(f.buttons[1]->Top(), 0);
}

TEST(FlowSettings, NegativeCountsAreRefusedByName) {
  FlowFixture f(302, 150);
  f.AddMany(3);
  const uint64_t passes = f.panel->LayoutPassCount();
  struct Setter {
    const char* name;
    std::function<void(int32_t)> set;
    std::function<int32_t()> get;
  };
  flow::TFlowPanel& p = *f.panel;
  // Each row pairs a setter with its getter, and the name is the one the exception message must
  // start with.
  const Setter setters[] = {
      {"ControlGap", [&](int32_t v) { p.SetControlGap(v); }, [&] { return p.ControlGap(); }},
      {"RowGap", [&](int32_t v) { p.SetRowGap(v); }, [&] { return p.RowGap(); }},
      {"MaxControlsPerRow", [&](int32_t v) { p.SetMaxControlsPerRow(v); },
       [&] { return p.MaxControlsPerRow(); }},
  };
  for (const Setter& s : setters) {
    try {
      s.set(-1);
      ADD_FAILURE() << s.name << " took -1";
    } catch (const tk::EPropertyError& e) {
      EXPECT_EQ(std::string(e.what()), std::string(s.name) + " must be 0 or more, not -1");
    }
    EXPECT_EQ(s.get(), 0);
  }
  EXPECT_EQ(f.panel->LayoutPassCount(), passes);
}

TEST(FlowSettings, OnlyChangesRequestAPass) {
  FlowFixture f(302, 150);
  f.AddMany(3);
  flow::TFlowPanel& p = *f.panel;
  // These calls repeat the defaults, so they must run before the second table: after it, the same
  // calls would be real changes and would each cause a pass.
  const std::function<void()> unchanged[] = {[&] { p.SetControlGap(0); },
                                             [&] { p.SetRowGap(0); },
                                             [&] { p.SetFlowJustify(flow::fjStart); },
                                             [&] { p.SetRowDistribution(flow::rdStart); },
                                             [&] { p.SetMaxControlsPerRow(0); },
                                             [&] { p.SetBalancedRows(false); }};
  const std::function<void()> changed[] = {[&] { p.SetControlGap(4); },
                                           [&] { p.SetRowGap(4); },
                                           [&] { p.SetFlowJustify(flow::fjEnd); },
                                           [&] { p.SetRowDistribution(flow::rdEnd); },
                                           [&] { p.SetMaxControlsPerRow(2); },
                                           [&] { p.SetBalancedRows(true); }};
  for (const auto& set : unchanged) {
    const uint64_t passes = p.LayoutPassCount();
    set();
    EXPECT_EQ(p.LayoutPassCount(), passes);
  }
  for (const auto& set : changed) {
    // The count is cumulative, so it is read again before each setter. What is counted is the
    // pass, not movement: the three buttons fit in one row, so the row gap moves nothing and still
    // has to cause one.
    const uint64_t passes = p.LayoutPassCount();
    set();
    EXPECT_EQ(p.LayoutPassCount(), passes + 1);
  }
}

}  // namespace
