// The flow panel component: keeping the list in step with the children, re-layout requests,
// the preferred size and tear-down.
#include <gtest/gtest.h>

#include "panel_fixture.h"
#include "toolkit/controls/form.h"

namespace {

using testing_support::FlowFixture;
using testing_support::Pos;
using P = std::vector<Pos>;

TEST(FlowPanel, StartsWithAutoWrapAndTheZeroStyles) {
  flow::TFlowPanel panel(nullptr);
  EXPECT_TRUE(panel.AutoWrap());
  EXPECT_EQ(panel.FlowStyle(), flow::fsLeftRightTopBottom);
  EXPECT_EQ(panel.FlowLayout(), flow::tlTop);
  EXPECT_EQ(panel.ControlList().Count(), 0);
  // The raised outer bevel is on from the start, so a plain panel has a frame even with a border
  // width of 0. AlignControlsHandsBackTheInnerArea below counts on it.
  EXPECT_EQ(panel.BevelOuter(), tk::bvRaised);
}

TEST(FlowPanel, RunTimeInsertionAppendsAndRemovalClosesUp) {
  FlowFixture f(302, 150);
  f.AddMany(3);
  // The count is read after the first three insertions, so the check below sees the fourth alone.
  uint64_t passes = f.panel->LayoutPassCount();
  tk::TButton* fourth = f.Add();
  EXPECT_EQ(f.panel->LayoutPassCount(), passes + 1) << "one pass per insertion";
  EXPECT_EQ(f.panel->ControlList().IndexOfControl(fourth), 3);
  EXPECT_EQ(f.Positions(), (P{{0, 0}, {75, 0}, {150, 0}, {225, 0}}));

  passes = f.panel->LayoutPassCount();
  // f.buttons keeps the pointer of the button taken out, so indexes 2 and 3 still mean the third
  // and fourth buttons. They close up from 150 and 225 to 75 and 150.
  f.buttons[1]->SetParent(nullptr);
  EXPECT_EQ(f.panel->LayoutPassCount(), passes + 1);
  EXPECT_EQ(f.panel->ControlList().Count(), 3);
  EXPECT_EQ(f.buttons[2]->Left(), 75);
  EXPECT_EQ(f.buttons[3]->Left(), 150);
}

TEST(FlowPanel, InsertionDiscardsAlignAndAnchors) {
  FlowFixture f(302, 150);
  auto* b = new tk::TButton(&f.root);
  // Alignment, anchors and an off-origin place are set before SetParent, because insertion is the
  // step that must clear them. Set afterwards, they would test the setters instead.
  b->SetAlign(tk::alClient);
  b->SetAnchors(tk::akLeft | tk::akTop);
  b->SetBounds(40, 40, 75, 25);
  b->SetParent(f.panel);
  EXPECT_EQ(b->Align(), tk::alNone);
  EXPECT_EQ(b->Anchors(), 0);
  EXPECT_EQ(b->BoundsRect(), (tk::TRect{0, 0, 75, 25}));
  b->SetParent(nullptr);
  EXPECT_EQ(b->Align(), tk::alNone) << "the old alignment is gone for good";
  delete b;
}

TEST(FlowPanel, NoOpSettersCauseNoPass) {
  FlowFixture f(302, 150);
  f.AddMany(8);
  // Each call in this first group hands over the value already held. Button 3 stands at 3 * 75 =
  // 225 in the first row, so its SetBounds is no change either.
  const uint64_t start = f.panel->LayoutPassCount();
  f.panel->SetFlowStyle(f.panel->FlowStyle());
  f.panel->SetFlowLayout(f.panel->FlowLayout());
  f.panel->SetAutoWrap(true);
  f.panel->SetBounds(0, 0, 302, 150);
  f.panel->SetBorderWidth(0);
  f.buttons[3]->SetBounds(225, 0, 75, 25);
  EXPECT_EQ(f.panel->LayoutPassCount(), start);

  // Four real changes give four passes. A setter that asked twice, or not at all, would show in
  // the total.
  f.panel->SetFlowStyle(flow::fsRightLeftTopBottom);
  f.panel->SetFlowLayout(flow::tlCenter);
  f.panel->SetAutoWrap(false);
  f.panel->SetWidth(300);
  EXPECT_EQ(f.panel->LayoutPassCount(), start + 4);
}

TEST(FlowPanel, ResizeReflows) {
  FlowFixture f(302, 150);
  f.AddMany(8);
  // Four buttons of 75 fit in a panel 302 wide but not in one of 300. Narrowing it by 2 therefore
  // turns rows of four into rows of three, and the eight buttons fill three rows.
  f.panel->SetWidth(300);
  EXPECT_EQ(f.Positions(),
            (P{{0, 0}, {75, 0}, {150, 0}, {0, 25}, {75, 25}, {150, 25}, {0, 50}, {75, 50}}));
  f.panel->SetWidth(302);
  EXPECT_EQ(f.buttons[3]->BoundsRect(), (tk::TRect{225, 0, 300, 25}));
}

TEST(FlowPanel, AChildChangingSizeReflows) {
  FlowFixture f(302, 150);
  f.AddMany(3);
  f.buttons[0]->SetWidth(100);
  EXPECT_EQ(f.buttons[1]->Left(), 100);
  // Left spacing lies in front of the button: 100 + 10 = 110. The third button follows at 110 + 75
  // = 185.
  f.buttons[1]->BorderSpacing().SetLeft(10);
  EXPECT_EQ(f.buttons[1]->Left(), 110);
  EXPECT_EQ(f.buttons[2]->Left(), 185);
}

TEST(FlowPanel, AlignControlsHandsBackTheInnerArea) {
  struct Probe : flow::TFlowPanel {
    using TFlowPanel::TFlowPanel;
    // The area comes in by value, so AlignControls shrinks this local copy and the caller gets the
    // result back.
    tk::TRect Run(tk::TRect area) {
      AlignControls(nullptr, area);
      return area;
    }
  };
  tk::TComponent root(nullptr);
  auto* panel = new Probe(&root);
  panel->SetBorderWidth(2);  // plus the raised outer bevel of 1
  EXPECT_EQ(panel->Run({0, 0, 100, 50}), (tk::TRect{0, 0, 100, 50})) << "empty: untouched";
  auto* b = new tk::TButton(&root);
  b->SetParent(panel);
  // With a child listed, the frame comes off each side: 2 of border and 1 of bevel make 3, which
  // leaves 3 to 97 across and 3 to 47 down.
  EXPECT_EQ(panel->Run({0, 0, 100, 50}), (tk::TRect{3, 3, 97, 47}));
}

// One row of the table below: which style, frame and hidden button to set up, and the size the
// panel must then ask for.
struct PreferredCase {
  const char* name;
  flow::TFlowStyle style;
  bool frame;
  bool hiddenFarAway;
  bool designing;
  int32_t expectedWidth, expectedHeight;
};

class PreferredSize : public testing::TestWithParam<PreferredCase> {};

TEST_P(PreferredSize, CoversThePlacedControls) {
  const PreferredCase& c = GetParam();
  FlowFixture f(160, 100);
  // The border of 2 and two bevels of 3 make 8 on each side. Growing the panel by 16 both ways
  // keeps the inner area at 160 x 100, so the controls wrap alike with and without the frame.
  if (c.frame) {
    f.panel->SetBorderWidth(2);
    f.panel->SetBevelOuter(tk::bvRaised);
    f.panel->SetBevelInner(tk::bvLowered);
    f.panel->SetBevelWidth(3);
    f.panel->SetBounds(0, 0, 176, 116);  // inner 160 x 100
  }
  f.panel->SetFlowStyle(c.style);
  f.AddMany(3);  // two per row (column) in style 0 (4)
  if (c.hiddenFarAway) {
    tk::TButton* hidden = f.Add();
    hidden->SetVisible(false);
    // If the bounds of this button counted, the answer would be at least 975 x 925, so a mistake
    // cannot pass unnoticed.
    hidden->SetBounds(900, 900, 75, 25);
  }
  // Designing is switched on after the controls are in, and the Realign below places them by the
  // new mode. The hidden button then takes the free second place of the second row, which leaves
  // the size at 150 x 50.
  f.root.SetDesigning(c.designing);
  f.panel->Realign();
  int32_t w = 0, h = 0;
  f.panel->GetPreferredSize(w, h);
  EXPECT_EQ(w, c.expectedWidth);
  EXPECT_EQ(h, c.expectedHeight);
}

// The function at the end turns each name into part of the test's name, so the names must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferredSize,
    testing::Values(
        // Rows at tops 0 and 25, 25 high: 50. The width is the container's own: 150.
        PreferredCase{"Rows", flow::fsLeftRightTopBottom, false, false, false, 150, 50},
        // The frame counts once on each side: 8 + 50 + 8 (and 8 + 150 + 8).
        PreferredCase{"RowsInAFrame", flow::fsLeftRightTopBottom, true, false, false, 166, 66},
        PreferredCase{"HiddenControlsDoNotCount", flow::fsLeftRightTopBottom, false, true, false,
                      150, 50},
        // While designing the hidden control is placed like the others: 2 rows.
        PreferredCase{"DesigningCountsHiddenControls", flow::fsLeftRightTopBottom, false, true,
                      true, 150, 50},
        // One column of three, 75 high; in the frame 8 + 75 + 8 both ways.
        PreferredCase{"Columns", flow::fsTopBottomLeftRight, false, false, false, 75, 75},
        PreferredCase{"ColumnsInAFrame", flow::fsTopBottomLeftRight, true, false, false, 91, 91}),
    [](const testing::TestParamInfo<PreferredCase>& p) { return std::string(p.param.name); });

TEST(FlowPanel, SetControlListKeepsEveryChildListed) {
  FlowFixture source(302, 150), f(302, 150);
  source.AddMany(2);
  // The source has two entries and the target three children. The rule of entry 0 must come over
  // while the entries go on naming the target's own buttons, and the third child, with no entry to
  // match it in the source, must still be listed.
  source.Entry(0).SetWrapAfter(flow::waForce);
  f.AddMany(3);
  f.panel->SetControlList(source.panel->ControlList());
  ASSERT_EQ(f.panel->ControlList().Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.Entry(i).Control(), f.buttons[static_cast<size_t>(i)]);
  EXPECT_EQ(f.Entry(0).WrapAfter(), flow::waForce);
  EXPECT_EQ(f.Positions(), (P{{0, 0}, {0, 25}, {75, 25}}));
}

TEST(FlowPanel, TearDownUnregistersEveryChildFirst) {
  tk::TComponent root(nullptr);
  auto* panel = new flow::TFlowPanel(&root);
  // The buttons are owned by root and only parented to the panel. They outlive the panel and are
  // freed with root at the end of the test.
  auto* a = new tk::TButton(&root);
  auto* b = new tk::TButton(&root);
  a->SetParent(panel);
  b->SetParent(panel);
  delete panel;  // children stay alive: their owner frees them
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), nullptr);
}

TEST(FlowPanel, AnEntryDoesNotOutliveAControlFreedElsewhere) {
  FlowFixture f(302, 150);
  f.AddMany(1);
  // With neither owner nor parent, this button is tied to the panel by its list entry alone.
  // Deleting it must take that entry away, or the list would hold a dangling pointer.
  auto* loose = new tk::TButton(nullptr);
  f.panel->ControlList().RegisterControl(loose);
  ASSERT_EQ(f.panel->ControlList().Count(), 2);
  delete loose;
  ASSERT_EQ(f.panel->ControlList().Count(), 1);
  EXPECT_EQ(f.Entry(0).Control(), f.buttons[0]);
}

// Every change of the list reaches the panel, however it is made: the controls stand at their
// new places with no re-align asked for.
TEST(FlowPanel, EveryListChangeLaysTheControlsOut) {
  // The change is a plain function pointer, so the lambdas cannot capture and get the fixture and
  // the extra button as arguments. The expected places go by button, not by list order: after
  // Move(0, 1) the first button stands at 75 and the second at 0.
  struct Case {
    const char* name;
    void (*change)(FlowFixture&, tk::TControl* loose);
    P expected;  // buttons 1-3
  };
  const Case cases[] = {
      {"Move",
       [](FlowFixture& f, tk::TControl*) { f.panel->ControlList().Move(0, 1); },
       {{75, 0}, {0, 0}, {150, 0}}},
      {"MoveToTheEnd",
       [](FlowFixture& f, tk::TControl*) { f.panel->ControlList().Move(0, 2); },
       {{150, 0}, {0, 0}, {75, 0}}},
      {"Reorder",
       [](FlowFixture& f, tk::TControl*) {
         tk::TCollection& list = f.panel->ControlList();
         list.Reorder({list.Items(2), list.Items(1), list.Items(0)});
       },
       {{150, 0}, {75, 0}, {0, 0}}},
      // The first entry, a control that is not a child, goes: the children move up.
      {"DeleteAnEntry",
       [](FlowFixture& f, tk::TControl*) { f.panel->ControlList().Delete(0); },
       {{0, 0}, {75, 0}, {150, 0}}},
      {"FreeAListedControlThatIsNoChild",
       [](FlowFixture&, tk::TControl* loose) { delete loose; },
       {{0, 0}, {75, 0}, {150, 0}}},
      {"ARuleThroughAnEntry",
       [](FlowFixture& f, tk::TControl*) { f.Entry(1).SetWrapAfter(flow::waForce); },
       {{0, 0}, {75, 0}, {0, 25}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlowFixture f(302, 150);
    f.AddMany(3);
    tk::TButton* loose = nullptr;
    // The beginning of the case name decides whether the extra entry is set up. A case renamed
    // away from "Delete" or "Free" would run without it, with loose still null.
    if (std::string(c.name).find("Delete") == 0 || std::string(c.name).find("Free") == 0) {
      loose = new tk::TButton(&f.root);
      loose->SetBounds(0, 0, 75, 25);
      f.panel->ControlList().RegisterControl(loose, -1);
      f.panel->ControlList().Move(f.panel->ControlList().Count() - 1, 0);
      // This Realign belongs to the setup. It puts the extra control first and the buttons at 75,
      // 150 and 225, so the change under test has something to close up.
      f.panel->Realign();
      ASSERT_EQ(f.Positions(), (P{{75, 0}, {150, 0}, {225, 0}}));
    }
    c.change(f, loose);
    EXPECT_EQ(f.Positions(), c.expected);
  }
}

// A list that names only controls that are not children still places them.
TEST(FlowPanel, PlacesAListOfControlsThatAreNoChildren) {
  FlowFixture f(302, 150);
  auto* other = new tk::TPanel(&f.root);
  std::vector<tk::TButton*> loose;
  for (int i = 0; i < 2; ++i) {
    auto* b = new tk::TButton(&f.root);
    b->SetBounds(0, 0, 75, 25);
    b->SetParent(other);
    f.panel->ControlList().RegisterControl(b);
    loose.push_back(b);
  }
  // The panel has two entries but no children, so a pass that gave up on a child count of 0 would
  // leave both buttons at 0.
  ASSERT_EQ(f.panel->ControlCount(), 0);
  f.panel->Realign();
  EXPECT_EQ(loose[0]->Left(), 0);
  EXPECT_EQ(loose[1]->Left(), 75);
}

TEST(FlowPanel, FreeingAChildRemovesItsEntryAndReflows) {
  FlowFixture f(302, 150);
  f.AddMany(3);
  delete f.buttons[0];
  // The freed button's pointer has to leave f.buttons before Positions() reads the buttons.
  f.buttons.erase(f.buttons.begin());
  EXPECT_EQ(f.panel->ControlList().Count(), 2);
  EXPECT_EQ(f.Positions(), (P{{0, 0}, {75, 0}}));
}

}  // namespace

namespace {

TEST(FlowPanel, AControlGivenANewEntryIsPlacedThereWhereverItStood) {
  // The button's new place is 150. It starts on the place that C takes, on its own new place, and
  // far outside the panel, and the outcome must not depend on which.
  for (int32_t start : {75, 150, 600}) {
    FlowFixture f(302, 150);
    f.AddMany(3);
    f.panel->ControlList().Add()->SetControl(f.buttons[0]);  // entries -, B, C, A
    f.buttons[0]->SetBounds(start, 0, 75, 25);
    f.panel->Realign();
    // The second pass must leave the result of the first as it is.
    f.panel->Realign();
    EXPECT_EQ(f.Positions(), (P{{150, 0}, {0, 0}, {75, 0}})) << "starting at " << start;
  }
}

}  // namespace
