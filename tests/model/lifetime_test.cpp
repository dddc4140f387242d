// Tear-down and lifetime: panels, forms and controls destroyed in every order, with entries
// that name controls freed elsewhere. The sanitizer build turns any use after free or leak
// here into a failure; the probes below catch layout passes on containers that are dying.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "flowpanel/flow_panel.h"
#include "toolkit/controls/application.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"

namespace {

// Counts layout passes, and those that run while the container is being destroyed.
struct PassLog {
  int passes = 0;
  int whileDying = 0;
};

class ProbePanel : public flow::TFlowPanel {
 public:
  ProbePanel(tk::TComponent* owner, PassLog& log) : flow::TFlowPanel(owner), log_(log) {
    SetBevelOuter(tk::bvNone);
    SetBounds(0, 0, 302, 150);
  }

 protected:
  void AlignControls(tk::TControl* control, tk::TRect& area) override {
    ++log_.passes;
    if (IsDestroying()) ++log_.whileDying;
    flow::TFlowPanel::AlignControls(control, area);
  }

 private:
  PassLog& log_;
};

// Counts how often something sets its bounds.
class BoundsProbe : public tk::TButton {
 public:
  using tk::TButton::TButton;
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override {
    ++calls;
    tk::TButton::SetBounds(left, top, width, height);
  }
  int calls = 0;
};

// Watches one component and notes when it is told that component is freed.
class FreeWitness : public tk::TComponent {
 public:
  explicit FreeWitness(tk::TComponent* watched) : tk::TComponent(nullptr), watched_(watched) {
    watched->FreeNotification(this);
  }
  bool told = false;

 protected:
  void Notification(tk::TComponent* component, tk::TOperation operation) override {
    if (component == watched_ && operation == tk::TOperation::opRemove) told = true;
    tk::TComponent::Notification(component, operation);
  }

 private:
  tk::TComponent* watched_;
};

std::vector<tk::TButton*> AddButtons(tk::TComponent* owner, tk::TWinControl* parent, int n,
                                     const std::string& name = "Button") {
  std::vector<tk::TButton*> out;
  for (int i = 0; i < n; ++i) {
    auto* b = new tk::TButton(owner);
    b->SetName(name + std::to_string(i + 1));
    b->SetBounds(0, 0, 75, 25);
    b->SetParent(parent);
    out.push_back(b);
  }
  return out;
}

TEST(Lifetime, PanelOwningItsChildren) {
  PassLog log;
  auto* panel = new ProbePanel(nullptr, log);
  AddButtons(panel, panel, 8);
  const int before = log.passes;
  delete panel;
  EXPECT_EQ(log.passes, before) << "a dying panel lays nothing out";
}

TEST(Lifetime, PanelDestroyedBeforeChildrenOwnedElsewhere) {
  PassLog log;
  tk::TComponent root(nullptr);
  auto* panel = new ProbePanel(nullptr, log);
  std::vector<tk::TButton*> buttons = AddButtons(&root, panel, 8);
  const int before = log.passes;
  delete panel;
  EXPECT_EQ(log.passes, before);
  for (tk::TButton* b : buttons) EXPECT_EQ(b->Parent(), nullptr) << "children are let go";
}

TEST(Lifetime, OwnerFreesPanelAndChildrenInCreationOrderReversed) {
  // The buttons are created after the panel, so the owner frees them first, while the panel
  // still exists but is already marked as going away.
  PassLog log;
  auto* root = new tk::TComponent(nullptr);
  auto* panel = new ProbePanel(root, log);
  AddButtons(root, panel, 8);
  const int before = log.passes;
  delete root;
  EXPECT_EQ(log.passes, before);
}

TEST(Lifetime, FormWithPanelAndButtons) {
  // A form's own override is gone while its base destructor runs, so a pass of the dying form
  // is seen through a child that outlives it: the pass would place that child again.
  PassLog panelLog;
  tk::TComponent elsewhere(nullptr);
  auto* witness = new BoundsProbe(&elsewhere);
  auto* form = new tk::TForm(nullptr, tk::TCustomForm::CreateNewTag{});
  form->SetBounds(0, 0, 302, 150);
  auto* panel = new ProbePanel(form, panelLog);
  panel->SetAlign(tk::alClient);
  panel->SetParent(form);
  AddButtons(form, panel, 8);
  witness->SetAlign(tk::alBottom);
  witness->SetParent(form);
  const int placedBefore = witness->calls, panelBefore = panelLog.passes;
  delete form;
  EXPECT_EQ(witness->calls, placedBefore) << "no layout of a form that is being freed";
  EXPECT_EQ(panelLog.passes, panelBefore);
  EXPECT_EQ(witness->Parent(), nullptr);
}

TEST(Lifetime, ApplicationFreesItsForms) {
  PassLog panelLog;
  tk::TComponent elsewhere(nullptr);
  auto* witness = new BoundsProbe(&elsewhere);
  int placedBefore = 0;
  {
    tk::TApplication app(nullptr);
    auto* form = new tk::TForm(&app, tk::TCustomForm::CreateNewTag{});
    auto* panel = new ProbePanel(form, panelLog);
    panel->SetAlign(tk::alClient);
    panel->SetParent(form);
    AddButtons(form, panel, 3);
    witness->SetAlign(tk::alTop);
    witness->SetParent(form);
    placedBefore = witness->calls;
  }
  EXPECT_EQ(witness->calls, placedBefore);
  EXPECT_EQ(panelLog.whileDying, 0);
  EXPECT_EQ(tk::Application, nullptr);
}

TEST(Lifetime, FreeingAListedChildRemovesItsEntry) {
  PassLog log;
  tk::TComponent root(nullptr);
  auto* panel = new ProbePanel(&root, log);
  std::vector<tk::TButton*> b = AddButtons(&root, panel, 3);
  delete b[1];
  ASSERT_EQ(panel->ControlList().Count(), 2);
  EXPECT_EQ(panel->ControlList().Items(0)->Control(), b[0]);
  EXPECT_EQ(panel->ControlList().Items(1)->Control(), b[2]);
  EXPECT_EQ(b[2]->Left(), 75) << "the rest close up";
}

// Entries can name controls that are not children (registered directly, or connected and
// then moved to another parent); freeing such a control must not leave the entry behind.
TEST(Lifetime, EntriesOfControlsFreedElsewhere) {
  struct Case {
    const char* name;
    std::function<void(flow::TFlowPanel&, tk::TButton&, tk::TWinControl&)> list;
  };
  const Case cases[] = {
      {"registered, never a child", [](flow::TFlowPanel& p, tk::TButton& b,
                                       tk::TWinControl&) { p.ControlList().RegisterControl(&b); }},
      {"registered at an index",
       [](flow::TFlowPanel& p, tk::TButton& b, tk::TWinControl&) {
         p.ControlList().Add();
         p.ControlList().RegisterControl(&b, p.ControlList().Count() - 1);
       }},
      {"connected, then moved to another parent and registered again",
       [](flow::TFlowPanel& p, tk::TButton& b, tk::TWinControl& other) {
         p.ControlList().Add()->SetControl(&b);
         b.SetParent(&other);
         p.ControlList().RegisterControl(&b);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PassLog log;
    tk::TComponent root(nullptr), elsewhere(nullptr);
    auto* panel = new ProbePanel(&root, log);
    auto* other = new tk::TPanel(&elsewhere);
    AddButtons(&root, panel, 2);
    auto* loose = new tk::TButton(&elsewhere);
    loose->SetBounds(0, 0, 75, 25);
    c.list(*panel, *loose, *other);
    ASSERT_GE(panel->ControlList().IndexOfControl(loose), 0);
    delete loose;
    EXPECT_LT(panel->ControlList().IndexOfControl(loose), 0);
    for (int i = 0; i < panel->ControlList().Count(); ++i)
      EXPECT_NE(panel->ControlList().Items(i)->Control(), loose);
    panel->Realign();  // must not reach the freed control
    EXPECT_EQ(panel->ControlList().Items(0)->GetDisplayName(), "[Button1]");
  }
}

TEST(Lifetime, PanelFreedBeforeAWatchedControl) {
  // The panel watches a listed control that is not its child; once the panel is gone the
  // control must not tell it anything.
  tk::TComponent elsewhere(nullptr);
  auto* loose = new tk::TButton(&elsewhere);
  FreeWitness witness(loose);
  {
    PassLog log;
    ProbePanel panel(nullptr, log);
    panel.ControlList().RegisterControl(loose);
  }
  delete loose;
  EXPECT_TRUE(witness.told) << "the control's other watchers still hear that it is freed";
}

TEST(Lifetime, PanelFreedInsideBrackets) {
  PassLog log;
  tk::TComponent root(nullptr);
  auto* panel = new ProbePanel(&root, log);
  AddButtons(&root, panel, 3);
  panel->Updating();
  panel->ControlList().Items(0)->SetWrapAfter(flow::waForce);  // laid out when the bracket ends
  panel->SuspendRelayout();
  panel->SetFlowStyle(flow::fsRightLeftTopBottom);  // pending until resumed
  const int before = log.passes;
  delete panel;
  EXPECT_EQ(log.passes, before) << "pending changes die with the panel";
}

TEST(Lifetime, NestedPanels) {
  PassLog outerLog, innerLog;
  auto* outer = new ProbePanel(nullptr, outerLog);
  auto* inner = new ProbePanel(outer, innerLog);
  inner->SetBounds(0, 0, 150, 50);
  inner->SetParent(outer);
  AddButtons(outer, inner, 3, "Inner");
  AddButtons(outer, outer, 3, "Outer");
  const int outerBefore = outerLog.passes, innerBefore = innerLog.passes;
  delete outer;
  EXPECT_EQ(outerLog.passes, outerBefore);
  EXPECT_EQ(innerLog.passes, innerBefore);
}

TEST(Lifetime, ChildOwnedByThePanelButParentedElsewhere) {
  PassLog log, otherLog;
  tk::TComponent root(nullptr);
  auto* other = new ProbePanel(&root, otherLog);
  auto* panel = new ProbePanel(&root, log);
  auto* b = new tk::TButton(panel);
  b->SetBounds(0, 0, 75, 25);
  b->SetParent(other);
  delete panel;
  EXPECT_EQ(other->ControlCount(), 0) << "the owner's freeing takes it out of its parent";
  EXPECT_EQ(other->ControlList().Count(), 0);
}

}  // namespace
