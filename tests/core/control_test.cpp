// Controls and containers: bounds, parents, the re-layout bracket, alignment and the panel frame.
#include <gtest/gtest.h>

#include "toolkit/controls/button.h"
#include "toolkit/controls/panel.h"
#include "toolkit/core/exceptions.h"

namespace {

// Checks how containers place their children, using a container that counts its alignment passes
// and records children coming and going. The override of AlignControls passes on to the base
// class, so the real layout still happens and the resulting bounds can be compared too. Tests take
// the pass count as a baseline after the setup, since setting parents and bounds may run passes of
// its own. The root component owns the controls and frees them, while SetParent decides separately
// which container lays them out.
struct Counting : tk::TWinControl {
  using TWinControl::TWinControl;
  void AlignControls(tk::TControl* c, tk::TRect& area) override {
    ++passes;
    // Copied before the base call, because area is a reference that the base may change while it
    // places children.
    lastArea = area;
    TWinControl::AlignControls(c, area);
  }
  void ControlChange(tk::TControl* child, bool inserting) override {
    changes.push_back((inserting ? "+" : "-") + child->Name());
  }
  int passes = 0;
  tk::TRect lastArea;
  std::vector<std::string> changes;
};

TEST(Control, SetBoundsWithTheSameBoundsDoesNothing) {
  tk::TComponent root(nullptr);
  auto* parent = new Counting(&root);
  auto* child = new tk::TButton(&root);
  child->SetParent(parent);
  const int passes = parent->passes;
  child->SetBounds(child->Left(), child->Top(), child->Width(), child->Height());
  EXPECT_EQ(parent->passes, passes);
  // The position changes but the size does not, so the container has nothing to share out anew.
  child->SetBounds(5, 5, child->Width(), child->Height());
  EXPECT_EQ(parent->passes, passes) << "a pure move needs no layout";
  child->SetWidth(10);
  EXPECT_EQ(parent->passes, passes + 1);
  child->SetBounds(0, 0, -4, -1);
  EXPECT_EQ(child->BoundsRect(), (tk::TRect{0, 0, 0, 0})) << "negative sizes become 0";
}

TEST(Control, ParentChangesReachBothContainers) {
  tk::TComponent root(nullptr);
  auto* a = new Counting(&root);
  auto* b = new Counting(&root);
  auto* child = new tk::TButton(&root);
  // Named before it gets a parent, since ControlChange writes the name into the log at the moment
  // of the change.
  child->SetName("C");
  child->SetParent(a);
  child->SetParent(b);
  EXPECT_EQ(a->changes, (std::vector<std::string>{"+C", "-C"}));
  EXPECT_EQ(b->changes, (std::vector<std::string>{"+C"}));
  EXPECT_EQ(a->ControlCount(), 0);
  EXPECT_EQ(b->Controls(0), child);
  EXPECT_THROW(b->SetParent(b), tk::EInvalidOperation);
  auto* inner = new Counting(&root);
  inner->SetParent(b);
  // The inner container already sits in b, so this would make each the parent of the other.
  EXPECT_THROW(b->SetParent(inner), tk::EInvalidOperation) << "no cycles";
}

TEST(Control, SuspendedRequestsRunOnceOnResume) {
  tk::TComponent root(nullptr);
  auto* parent = new Counting(&root);
  parent->SetBounds(0, 0, 100, 100);
  const int passes = parent->passes;
  parent->SuspendRelayout();
  // Suspensions nest: after two of them the first resume leaves one open, and only the second runs
  // the pending layout, once for both requests.
  parent->SuspendRelayout();
  parent->RequestRelayout();
  parent->RequestRelayout();
  parent->ResumeRelayout();
  EXPECT_EQ(parent->passes, passes);
  parent->ResumeRelayout();
  EXPECT_EQ(parent->passes, passes + 1);
  EXPECT_EQ(parent->lastArea, (tk::TRect{0, 0, 100, 100})) << "called with the client area";
  // Loading holds requests back in the same way, and Loaded runs the one that is waiting.
  parent->BeginLoading();
  parent->RequestRelayout();
  EXPECT_EQ(parent->passes, passes + 1);
  parent->Loaded();
  EXPECT_EQ(parent->passes, passes + 2);
}

TEST(Control, AlignClientFillsWhatTheOtherAlignmentsLeave) {
  tk::TComponent root(nullptr);
  auto* form = new tk::TWinControl(&root);
  form->SetBounds(0, 0, 300, 200);
  auto* top = new tk::TButton(&root);
  top->SetAlign(tk::alTop);
  top->SetParent(form);
  auto* client = new tk::TButton(&root);
  client->SetAlign(tk::alClient);
  client->BorderSpacing().SetAround(2);
  client->SetParent(form);
  EXPECT_EQ(top->BoundsRect(), (tk::TRect{0, 0, 300, 25}));
  // The top button keeps its height of 25, and the spacing of 2 is taken off each side of the
  // rest: 0 + 2, 25 + 2, 300 - 2 and 200 - 2.
  EXPECT_EQ(client->BoundsRect(), (tk::TRect{2, 27, 298, 198}));
  form->SetBounds(0, 0, 400, 300);
  EXPECT_EQ(client->BoundsRect(), (tk::TRect{2, 27, 398, 298}));
}

TEST(Control, AnchorsKeepDistancesToTheirEdges) {
  tk::TComponent root(nullptr);
  auto* form = new tk::TWinControl(&root);
  form->SetBounds(0, 0, 300, 200);
  auto* right = new tk::TButton(&root);
  right->SetParent(form);
  right->SetBounds(200, 150, 75, 25);
  // The distances kept are those at this moment: 300 - 275 = 25 to the right and 200 - 175 = 25 to
  // the bottom. In a form of 350 by 220 the far corner therefore lands at 325, 195.
  right->SetAnchors(tk::akRight | tk::akBottom);
  auto* stretch = new tk::TButton(&root);
  stretch->SetParent(form);
  stretch->SetBounds(10, 10, 100, 25);
  // Anchored on both sides, the button keeps its left at 10 and its right distance of 300 - 110 =
  // 190, so it widens to end at 350 - 190 = 160.
  stretch->SetAnchors(tk::akLeft | tk::akRight | tk::akTop);
  form->SetBounds(0, 0, 350, 220);
  EXPECT_EQ(right->BoundsRect(), (tk::TRect{250, 170, 325, 195}));
  EXPECT_EQ(stretch->BoundsRect(), (tk::TRect{10, 10, 160, 35}));
}

TEST(Panel, InnerAreaSubtractsBorderAndBevels) {
  tk::TPanel panel(nullptr);
  EXPECT_EQ(panel.InnerArea({0, 0, 100, 100}), (tk::TRect{1, 1, 99, 99})) << "raised outer bevel";
  panel.SetBorderWidth(2);
  panel.SetBevelInner(tk::bvLowered);
  panel.SetBevelWidth(3);
  // Each side loses the border of 2 and two bevels of 3, which makes 8.
  EXPECT_EQ(panel.InnerArea({0, 0, 100, 100}), (tk::TRect{8, 8, 92, 92}));
  panel.SetBevelOuter(tk::bvNone);
  panel.SetBevelInner(tk::bvNone);
  panel.SetBorderWidth(0);
  // The bevel width is still 3, but it takes no room while both bevels are off.
  EXPECT_EQ(panel.InnerArea({0, 0, 100, 100}), (tk::TRect{0, 0, 100, 100}));
  EXPECT_THROW(panel.SetBevelWidth(0), tk::EPropertyError);
  EXPECT_THROW(panel.SetBorderWidth(-1), tk::EPropertyError);
}

TEST(Control, TabOrderFollowsInsertionAndCanBeMoved) {
  tk::TComponent root(nullptr);
  auto* form = new tk::TWinControl(&root);
  std::vector<tk::TButton*> b;
  for (int i = 0; i < 3; ++i) {
    b.push_back(new tk::TButton(&root));
    b.back()->SetParent(form);
  }
  EXPECT_EQ(b[2]->TabOrder(), 2);
  b[2]->SetTabOrder(0);
  EXPECT_EQ(form->TabList(), (std::vector<tk::TWinControl*>{b[2], b[0], b[1]}));
  EXPECT_TRUE(b[0]->TabStop());
  // Every control knows its place after moves and removals.
  auto places = [form](const char* step) {
    for (size_t i = 0; i < form->TabList().size(); ++i)
      EXPECT_EQ(form->TabList()[i]->TabOrder(), static_cast<int>(i)) << step;
  };
  places("moved");
  // The list was b2, b0, b1, so this gives b2, b1, b0 and moves b1 forward one place.
  b[0]->SetTabOrder(2);
  places("moved back");
  delete b[2];
  places("first freed");
  form->ReorderTabList({b[1], b[0]});
  places("reordered");
  EXPECT_EQ(form->TabList(), (std::vector<tk::TWinControl*>{b[1], b[0]}));
  // A new order must name each control in the list exactly once: a repeated or a left out one is
  // refused.
  EXPECT_THROW(form->ReorderTabList({b[1], b[1]}), tk::EListError);
  EXPECT_THROW(form->ReorderTabList({b[1]}), tk::EListError);
  // Without a parent the button has no place in any tab list, which shows as -1; the root still
  // owns and frees it.
  b[1]->SetParent(nullptr);
  EXPECT_EQ(b[1]->TabOrder(), -1);
  places("one left");
}

}  // namespace
