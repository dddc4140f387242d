// The gallery's window without a window system: its stored definition, and that each settings
// button changes what its caption says.
#include <gtest/gtest.h>

#include "examples/gallery/gallery_form.h"
#include "flowpanel/flow_registration.h"

namespace {

// Each test gets a form of its own, so clicks in one test do not carry over into the next. The
// form has no owner; the pointer deletes it.
class Gallery : public testing::Test {
 protected:
  void SetUp() override {
    // Comes before the form, whose constructor reads a definition that contains flow panels. It
    // runs once per test, so repeated registration has to work.
    flow::RegisterFlowPanelClasses();
    form = std::make_unique<TGalleryForm>(nullptr);
  }
  static void Click(tk::TButton* b) {
    // A failed ASSERT leaves only this helper: the null button is not dereferenced, and the
    // calling test goes on.
    ASSERT_NE(b, nullptr);
    b->Click();
  }
  std::unique_ptr<TGalleryForm> form;
};

TEST_F(Gallery, DefinitionGivesThirtyItemsAndTheSettingsPanel) {
  ASSERT_NE(form->Flow, nullptr);
  ASSERT_NE(form->Settings, nullptr);
  EXPECT_EQ(form->Flow->ControlList().Count(), 30);
  EXPECT_EQ(form->Flow->ControlGap(), 6);
  EXPECT_EQ(form->Flow->RowGap(), 6);
  EXPECT_EQ(form->Flow->Align(), tk::alClient);
  EXPECT_EQ(form->Settings->Align(), tk::alRight);
  EXPECT_GT(form->Flow->RowCount(), 1);
  // The settings panel is a flow too: its full-width buttons stand one per row.
  EXPECT_EQ(form->Settings->RowOfControl(form->LayoutButton), 1);
  // Rows count from 0. Rows 4 to 6 leave one row for each of the three groups of minus, middle and
  // plus buttons, so the balanced button follows in row 7.
  EXPECT_EQ(form->Settings->RowOfControl(form->GapMore), 4);
  EXPECT_EQ(form->Settings->RowOfControl(form->BalancedButton), 7);
}

// One form takes all the clicks, so later expectations build on earlier ones.
TEST_F(Gallery, EachButtonChangesItsSetting) {
  flow::TFlowPanel& f = *form->Flow;
  Click(form->StyleButton);
  EXPECT_EQ(f.FlowStyle(), flow::fsRightLeftTopBottom);
  EXPECT_EQ(form->StyleButton->Caption(), "Style: right-left, top-bottom");
  Click(form->LayoutButton);
  EXPECT_EQ(f.FlowLayout(), flow::tlCenter);
  Click(form->JustifyButton);
  EXPECT_EQ(f.FlowJustify(), flow::fjCenter);
  Click(form->DistributionButton);
  EXPECT_EQ(f.RowDistribution(), flow::rdCenter);
  Click(form->GapMore);
  // One step of 2 from the stored 6.
  EXPECT_EQ(f.ControlGap(), 8);
  EXPECT_EQ(form->GapButton->Caption(), "Control gap: 8");
  Click(form->RowGapButton);
  EXPECT_EQ(f.RowGap(), 0);
  // Asks for 0 - 2 = -2, which SetNumber raises to 0.
  Click(form->RowGapLess);
  EXPECT_EQ(f.RowGap(), 0) << "never below 0";
  Click(form->MaxMore);
  EXPECT_EQ(f.MaxControlsPerRow(), 1);
  EXPECT_EQ(form->MaxButton->Caption(), "Max per row: 1");
  Click(form->BalancedButton);
  EXPECT_TRUE(f.BalancedRows());
  Click(form->AutoWrapButton);
  EXPECT_FALSE(f.AutoWrap());
  // The form starts with kind 1, so one click gives kind 2.
  Click(form->FrameButton);
  EXPECT_EQ(f.FrameWidth(), 12);  // border 8, bevels 2 + 2
  EXPECT_EQ(form->FrameButton->Caption(), "Frame: border and two bevels");

  Click(form->ResetButton);
  EXPECT_EQ(f.FlowStyle(), flow::fsLeftRightTopBottom);
  EXPECT_EQ(f.ControlGap(), 6);
  EXPECT_EQ(f.RowGap(), 6);
  EXPECT_EQ(f.MaxControlsPerRow(), 0);
  EXPECT_TRUE(f.AutoWrap());
  // One raised bevel of width 1 and no border.
  EXPECT_EQ(f.FrameWidth(), 1);
}

TEST_F(Gallery, TheSelectedControlsRuleAndVisibility) {
  flow::TFlowPanel& f = *form->Flow;
  tk::TControl* third = f.ControlList().Items(2)->Control();
  third->Click();  // clicking an item selects it
  EXPECT_EQ(third->Caption(), "[Blueberry]");
  EXPECT_EQ(form->SelectButton->Caption(), "Selected: Blueberry (next)");
  // One click takes the rule from auto to force, the next value in order.
  Click(form->WrapButton);
  EXPECT_EQ(f.ControlList().Items(2)->WrapAfter(), flow::waForce);
  EXPECT_EQ(f.RowOfControl(f.ControlList().Items(3)->Control()), 1) << "forced to a new row";
  Click(form->VisibleButton);
  EXPECT_FALSE(third->Visible());
  // A hidden control stands in no row, which is reported as -1.
  EXPECT_EQ(f.RowOfControl(third), -1);
  // The next item is counted from the one clicked, 2 + 1 = 3, and the old one loses its brackets
  // although it is hidden.
  Click(form->SelectButton);
  EXPECT_EQ(third->Caption(), "Blueberry");
  EXPECT_EQ(form->SelectButton->Caption(), "Selected: Kiwi (next)");
  Click(form->ResetButton);
  EXPECT_TRUE(third->Visible());
  EXPECT_EQ(f.ControlList().Items(2)->WrapAfter(), flow::waAuto);
}

TEST_F(Gallery, PresetsApplyAndUnknownOnesAreRefused) {
  // The presets go onto the same form one after another, and only their acceptance is checked
  // here.
  for (const char* name : {"classic", "centred", "columns", "limited"})
    EXPECT_TRUE(form->ApplyPreset(name)) << name;
  EXPECT_FALSE(form->ApplyPreset("sideways"));
  form->ApplyPreset("limited");
  bool overLimit = false;
  // One row over the limit is enough, so the flag gathers the answers of all the rows.
  for (int r = 0; r < form->Flow->RowCount(); ++r) overLimit |= form->Flow->Row(r).overLimit;
  EXPECT_TRUE(overLimit) << "the forbidden chain of four under a limit of three";
}

}  // namespace
