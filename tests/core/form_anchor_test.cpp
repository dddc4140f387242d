// Scroll anchoring: a form that scrolls a flow panel keeps the first control it showed at the
// same place on screen when the flow re-flows.
#include <gtest/gtest.h>

#include <vector>

#include "flowpanel/flow_panel.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"

namespace {

constexpr int32_t kBar = 16;

// A scrolling form filled by a frameless flow panel of thirty 60 x 20 buttons, 320 x 60 with
// its vertical bar: a client 304 wide holds 5 per row, 6 rows of 20.
class Window : public tk::TForm {
 public:
  Window() : tk::TForm(nullptr, CreateNewTag{}) {
    SetScrollBarThickness(kBar);
    SetAutoScroll(true);
    SetBounds(0, 0, 320, 60);
    panel = new flow::TFlowPanel(this);
    panel->SetBevelOuter(tk::bvNone);
    panel->SetAlign(tk::alClient);
    panel->SetParent(this);
    for (int i = 0; i < 30; ++i) {
      auto* b = new tk::TButton(this);
      b->SetName("Button" + std::to_string(i + 1));
      b->SetBounds(0, 0, 60, 20);
      b->SetParent(panel);
      buttons.push_back(b);
    }
  }

  // Where a button stands on screen: in the form's client coordinates.
  tk::TPoint OnScreen(const tk::TControl& c) const {
    return {c.Left() + panel->Left(), c.Top() + panel->Top()};
  }

  flow::TFlowPanel* panel = nullptr;
  std::vector<tk::TButton*> buttons;
};

TEST(ScrollAnchor, TheFirstShownControlKeepsItsPlaceWhenTheFlowNarrows) {
  Window w;
  ASSERT_TRUE(w.VertScrollBar().visible);
  w.ScrollTo(tk::sbVertical, 45);  // row 2 (Button11 first) partly shown
  ASSERT_EQ(w.FirstControlIn(w.ClientRect()), w.buttons[10]);
  const tk::TPoint before = w.OnScreen(*w.buttons[10]);
  ASSERT_EQ(before.y, -5);

  w.NativeClientResized(200, 60);  // client 184: 3 per row, Button11 in row 3
  EXPECT_EQ(w.buttons[10]->Top(), 60);
  EXPECT_EQ(w.OnScreen(*w.buttons[10]).y, before.y);
  EXPECT_EQ(w.VertScrollBar().position, 65);

  w.NativeClientResized(440, 60);  // client 424: 7 per row, Button11 in row 1
  EXPECT_EQ(w.buttons[10]->Top(), 20);
  EXPECT_EQ(w.OnScreen(*w.buttons[10]).y, before.y);
  EXPECT_EQ(w.VertScrollBar().position, 25);
}

TEST(ScrollAnchor, UnscrolledContentStaysAtTheTop) {
  Window w;
  w.NativeClientResized(200, 60);
  EXPECT_EQ(w.VertScrollBar().position, 0);
  EXPECT_EQ(w.OnScreen(*w.buttons[0]).y, 0);
}

TEST(ScrollAnchor, TheRangeLimitsTheCorrection) {
  Window w;
  w.ScrollTo(tk::sbVertical, 1000);  // the end: 120 - 60
  ASSERT_EQ(w.VertScrollBar().position, 60);
  ASSERT_EQ(w.FirstControlIn(w.ClientRect()), w.buttons[15]);
  // 15 per row in 920: two rows of 20 fit in 60, nothing left to scroll.
  w.NativeClientResized(920, 60);
  EXPECT_FALSE(w.VertScrollBar().visible);
  EXPECT_EQ(w.VertScrollBar().position, 0);
  EXPECT_EQ(w.OnScreen(*w.buttons[0]).y, 0);
}

TEST(ScrollAnchor, ScrollingTakesANewAnchorAndTheFlowRunsOncePerResize) {
  Window w;
  w.ScrollTo(tk::sbVertical, 20);
  w.ScrollTo(tk::sbVertical, 40);  // not pulled back to the first anchor
  EXPECT_EQ(w.VertScrollBar().position, 40);
  EXPECT_EQ(w.OnScreen(*w.buttons[10]).y, 0);
  const uint64_t passes = w.panel->LayoutPassCount();
  w.NativeClientResized(200, 60);
  EXPECT_EQ(w.panel->LayoutPassCount(), passes + 1) << "the correction moves, it does not re-flow";
  EXPECT_EQ(w.OnScreen(*w.buttons[10]).y, 0);
}

TEST(ScrollAnchor, FollowsTheFlowOrderAndSurvivesItsAnchorGoing) {
  Window w;
  w.ScrollTo(tk::sbVertical, 40);
  ASSERT_EQ(w.FirstControlIn(w.ClientRect()), w.buttons[10]);
  // Button1 goes to the end of the flow: Button11 moves up a row, and the view with it.
  w.panel->ControlList().Items(0)->SetIndex(29);
  EXPECT_EQ(w.buttons[10]->Top(), 20);
  EXPECT_EQ(w.OnScreen(*w.buttons[10]).y, 0);
  // The first shown is the first in flow order, not in child order: Button7 heads row 1.
  EXPECT_EQ(w.FirstControlIn(w.ClientRect()), w.buttons[6]);
  delete w.buttons[6];  // the anchor goes: no correction, and nothing touches it
  w.buttons.erase(w.buttons.begin() + 6);
  w.NativeClientResized(200, 60);
  EXPECT_TRUE(w.VertScrollBar().visible);
}

}  // namespace
