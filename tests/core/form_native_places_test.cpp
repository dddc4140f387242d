// Native places on a scrolling form: controls that move far outside the client area keep their
// native windows where they were, and every window that can be seen stands where the model
// says, after resizes, scrolls, re-flows, focus and changes to the tree. The backend is a fake
// that records each control's native rectangle.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flowpanel/flow_panel.h"
#include "tests/core/scrolling_flow.h"
#include "tests/model/random.h"
#include "toolkit/controls/backend.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"
#include "toolkit/controls/panel.h"

namespace {

// Where each control's native window stands, in its parent's native window.
class RecordingBackend : public tk::Backend {
 public:
  class Peer : public tk::ControlPeer {
   public:
    Peer(RecordingBackend& backend, tk::TControl& control) : backend_(backend), control_(control) {
      BoundsChanged();
    }
    ~Peer() override { backend_.native_.erase(&control_); }
    void BoundsChanged() override {
      backend_.native_[&control_] = control_.BoundsRect();
      ++backend_.moves;
    }
    void VisibleChanged() override {}
    void TextChanged() override {}

   private:
    RecordingBackend& backend_;
    tk::TControl& control_;
  };

  std::unique_ptr<tk::ControlPeer> CreatePeer(tk::TControl& control) override {
    return std::make_unique<Peer>(*this, control);
  }
  int RunEventLoop() override { return 0; }
  void Quit(int) override {}

  tk::TRect Native(const tk::TControl& c) const { return native_.at(&c); }
  bool HasNative(const tk::TControl& c) const { return native_.count(&c) != 0; }

  uint64_t moves = 0;

 private:
  std::map<const tk::TControl*, tk::TRect> native_;
};

bool Meets(const tk::TRect& a, const tk::TRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

tk::TRect Moved(const tk::TRect& r, int64_t dx, int64_t dy) {
  return {tk::Saturate32(r.left + dx), tk::Saturate32(r.top + dy), tk::Saturate32(r.right + dx),
          tk::Saturate32(r.bottom + dy)};
}

// A shown form, scrolling automatically with 17-pixel bars, whose client area is a frameless
// flow panel (alTop, so the form scrolls its height) of n buttons.
class PlacesForm : public ::testing::Test {
 protected:
  void SetUp() override { tk::SetCurrentBackend(&backend); }
  void TearDown() override {
    delete form;
    tk::SetCurrentBackend(nullptr);
  }

  void Build(int n, int32_t width = 300, int32_t height = 200) {
    form = new tk::TForm(nullptr, tk::TForm::CreateNewTag{});
    form->SetScrollBarThickness(17);
    form->SetBounds(0, 0, width, height);
    auto content = test_support::FillScrollingForm(*form, n);
    panel = content.panel;
    buttons = content.buttons;
    form->Show();
  }

  tk::TButton* AddButton(tk::TWinControl* parent, int32_t width, int32_t height) {
    auto* b = new tk::TButton(form);
    b->SetName("B" + std::to_string(nextName_++));
    b->SetTabStop(true);
    b->SetBounds(0, 0, width, height);
    b->SetParent(parent);
    return b;
  }

  // The control's rectangle in the form's client coordinates, through the model's positions
  // (model) or the native windows' (native).
  tk::TRect InForm(const tk::TControl& c, bool native) const {
    tk::TRect r = native ? backend.Native(c) : c.BoundsRect();
    for (const tk::TWinControl* p = c.Parent(); p != form; p = p->Parent()) {
      const tk::TRect at = native ? backend.Native(*p) : p->BoundsRect();
      r = Moved(r, at.left, at.top);
    }
    return r;
  }

  // Every control whose model or native rectangle meets the client area stands natively where
  // the model says; returns how many are left behind elsewhere.
  int CheckVisibleInPlace(const std::string& what) const {
    const tk::TRect client = form->ClientRect();
    int behind = 0;
    std::vector<const tk::TControl*> all;
    auto walk = [&all](const tk::TWinControl& w, auto& self) -> void {
      for (const tk::TControl* c : w.Children()) {
        all.push_back(c);
        if (const auto* inner = dynamic_cast<const tk::TWinControl*>(c)) self(*inner, self);
      }
    };
    walk(*form, walk);
    for (const tk::TControl* c : all) {
      if (backend.Native(*c) != c->BoundsRect()) ++behind;
      const bool seen = Meets(InForm(*c, false), client) || Meets(InForm(*c, true), client);
      if (!seen) continue;
      const tk::TRect n = backend.Native(*c), m = c->BoundsRect();
      EXPECT_EQ(n, m) << what << ": " << c->Name() << " natively at " << n.left << "," << n.top
                      << ", in the model at " << m.left << "," << m.top;
    }
    EXPECT_EQ(static_cast<size_t>(behind), form->NativePlacesLeftBehind()) << what;
    return behind;
  }

  RecordingBackend backend;
  tk::TForm* form = nullptr;
  flow::TFlowPanel* panel = nullptr;
  std::vector<tk::TButton*> buttons;

 private:
  int nextName_ = 0;
};

TEST_F(PlacesForm, WindowsThatCanBeSeenFollowTheModelThroughRandomChanges) {
  Build(600);
  model::Random rnd(20260101);
  int leftBehind = 0;
  for (int step = 0; step < 300; ++step) {
    std::string what = "step " + std::to_string(step) + ": ";
    switch (rnd.Between(0, 4)) {
      case 0: {
        const auto w = static_cast<int32_t>(rnd.Between(60, 700));
        const auto h = static_cast<int32_t>(rnd.Between(40, 500));
        what += "resize to " + std::to_string(w) + "x" + std::to_string(h);
        form->NativeClientResized(w, h);
        break;
      }
      case 1:
      case 2: {
        const auto pos = static_cast<int32_t>(rnd.Between(0, form->VertScrollBar().contentExtent));
        what += "scroll to " + std::to_string(pos);
        form->ScrollTo(tk::sbVertical, pos);
        break;
      }
      case 3: {
        tk::TButton* b = buttons[static_cast<size_t>(rnd.Between(0, 599))];
        what += "resize " + b->Name();
        b->SetWidth(static_cast<int32_t>(rnd.Between(20, 200)));
        break;
      }
      default: {
        tk::TButton* b = buttons[static_cast<size_t>(rnd.Between(0, 599))];
        what += "toggle " + b->Name();
        b->SetVisible(!b->Visible());
        break;
      }
    }
    leftBehind += CheckVisibleInPlace(what);
  }
  EXPECT_GT(leftBehind, 0) << "no native window was ever left behind";
}

TEST_F(PlacesForm, ScrollingOrFocusingAnyControlShowsItInPlace) {
  Build(400);
  form->NativeClientResized(250, 150);
  const uint64_t before = backend.moves;
  form->NativeClientResized(420, 150);
  // A re-flow of 400 buttons moves only those near the client area natively.
  EXPECT_LT(backend.moves - before, 100u);
  ASSERT_GT(CheckVisibleInPlace("re-flowed"), 0);
  for (size_t i : {399u, 0u, 200u, 398u, 1u}) {
    form->ScrollInView(*buttons[i]);
    EXPECT_EQ(backend.Native(*buttons[i]), buttons[i]->BoundsRect()) << "scrolled to " << i;
    CheckVisibleInPlace("scrolled to " + std::to_string(i));
  }
  for (size_t i : {0u, 399u, 123u}) {
    form->NativeFocusChanged(buttons[i]);
    EXPECT_EQ(backend.Native(*buttons[i]), buttons[i]->BoundsRect()) << "focused " << i;
    EXPECT_TRUE(Meets(InForm(*buttons[i], true), form->ClientRect())) << "focused " << i;
    CheckVisibleInPlace("focused " + std::to_string(i));
  }
}

TEST_F(PlacesForm, WithoutAutoScrollOrPeersEveryWindowFollows) {
  Build(400);
  form->NativeClientResized(250, 150);
  form->NativeClientResized(420, 150);
  ASSERT_GT(form->NativePlacesLeftBehind(), 0u);
  form->SetAutoScroll(false);
  EXPECT_EQ(CheckVisibleInPlace("auto scroll off"), 0);
  form->NativeClientResized(250, 150);
  EXPECT_EQ(CheckVisibleInPlace("resized without auto scroll"), 0);
  form->SetAutoScroll(true);
  form->NativeClientResized(420, 150);
  ASSERT_GT(form->NativePlacesLeftBehind(), 0u);
  // New peers are made where the model says.
  form->DestroyPeers();
  EXPECT_EQ(form->NativePlacesLeftBehind(), 0u);
  form->CreatePeers();
  EXPECT_EQ(CheckVisibleInPlace("peers made again"), 0);
}

TEST_F(PlacesForm, ControlsLeftBehindCanLeaveAndDie) {
  Build(400);
  form->NativeClientResized(250, 150);
  form->NativeClientResized(420, 150);
  ASSERT_GT(form->NativePlacesLeftBehind(), 0u);
  tk::TButton* last = buttons.back();
  ASSERT_NE(backend.Native(*last), last->BoundsRect());
  // Freed while left behind: the form forgets it.
  delete last;
  buttons.pop_back();
  CheckVisibleInPlace("freed one");
  // Moved to another container while left behind: its new window is made in place.
  tk::TButton* moved = buttons.back();
  ASSERT_NE(backend.Native(*moved), moved->BoundsRect());
  auto* side = new tk::TPanel(form);
  side->SetBounds(0, 0, 50, 50);
  side->SetParent(form);
  moved->SetParent(side);
  EXPECT_EQ(backend.Native(*moved), moved->BoundsRect());
  CheckVisibleInPlace("moved one");
  // The panel with everything left behind in it goes.
  delete panel;
  panel = nullptr;
  buttons.clear();
  EXPECT_EQ(form->NativePlacesLeftBehind(), 0u);
}

TEST_F(PlacesForm, ANestedContainerBroughtNearBringsItsChildren) {
  Build(200);
  form->NativeClientResized(250, 150);
  // A free panel far below the content, holding buttons; moved into view in one step.
  auto* box = new tk::TPanel(form);
  box->SetBounds(0, 4000, 200, 100);
  box->SetParent(form);
  tk::TButton* inner = AddButton(box, 60, 20);
  inner->SetBounds(10, 10, 60, 20);
  box->SetTop(5000);
  inner->SetBounds(20, 30, 60, 20);
  EXPECT_NE(backend.Native(*inner), inner->BoundsRect()) << "the far button's move is left behind";
  CheckVisibleInPlace("nested far away");
  EXPECT_NE(backend.Native(*box), box->BoundsRect()) << "the far panel's move is left behind";
  box->SetTop(10);
  EXPECT_EQ(backend.Native(*box), box->BoundsRect());
  EXPECT_EQ(backend.Native(*inner), inner->BoundsRect());
  CheckVisibleInPlace("nested brought near");
}

}  // namespace
