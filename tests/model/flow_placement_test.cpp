// Placements of the real pass against the reference pass, over random lists, areas and
// settings: first the bare pass, then the whole panel (frame, designing, the moves it makes
// and the preferred size it reports).
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "flow/pass.h"
#include "flow_case.h"
#include "flowpanel/flow_panel.h"
#include "toolkit/controls/button.h"

namespace {

using model::FlowCase;
using model::Random;

constexpr uint64_t kSeeds[] = {1, 20260101, 0xF10A7};

tk::TRect ToRect(const reference::Rect64& r) {
  return {reference::Clamp32(r.left), reference::Clamp32(r.top), reference::Clamp32(r.right),
          reference::Clamp32(r.bottom)};
}

TEST(FlowPlacementModel, PassAgreesWithTheReference) {
  constexpr int kSteps = 3000;
  for (uint64_t seed : kSeeds) {
    Random rng(seed);
    for (int step = 0; step < kSteps; ++step) {
      const FlowCase c = model::RandomFlowCase(rng, 200);
      const reference::Settings& s = c.settings;
      std::vector<flow::FlowItem> items;
      for (const reference::Control& e : c.entries) items.push_back(model::ToItem(e, s.designing));
      flow::LayOutFlow({ToRect(s.area), s.style, s.layout, s.autoWrap}, items);
      const auto expected = reference::FlowPlacements(s, c.entries);
      for (size_t i = 0; i < items.size(); ++i) {
        // The reference gives no position to entries that take no part, and the bare pass is not
        // checked for those.
        if (!expected[i]) continue;
        if (items[i].left != expected[i]->left || items[i].top != expected[i]->top) {
          FAIL() << "seed " << seed << " step " << step << ": entry " << i << " placed at ("
                 << items[i].left << "," << items[i].top << "), reference (" << expected[i]->left
                 << "," << expected[i]->top << ")\n"
                 << model::Describe(c);
        }
      }
    }
  }
}

// The same comparison through a real panel: entries are connected to buttons as a stored
// definition would do it, the frame and the client size come from the panel, and the pass
// moves the buttons.
class PanelPlacement {
 public:
  // The panel and the buttons are created with root_ and never deleted here. One object serves
  // many cases, so whatever a case sets must be set again by the next.
  PanelPlacement() {
    panel_ = new flow::TFlowPanel(&root_);
    panel_->SetName("FlowPanel1");
  }

  // Rebuilds the panel for case c with one layout pass at the end; returns the frame used.
  int64_t Build(Random& rng, const FlowCase& c, int32_t clientWidth, int32_t clientHeight) {
    {
      tk::TWinControl::RelayoutGuard suspended(*panel_);
      Fill(rng, c, clientWidth, clientHeight);
      // Read while layout is still suspended. The pass runs when the guard goes out of scope, so
      // reading the count after the block would miss it.
      passesBefore_ = panel_->LayoutPassCount();
    }
    // Returned in 64 bits, as a border at the 32-bit limit plus bevels can go past that range.
    return panel_->FrameWidth();
  }

  flow::TFlowPanel& Panel() { return *panel_; }
  tk::TButton* Button(size_t i) { return pool_[i]; }
  uint64_t PassesSinceBuild() const { return panel_->LayoutPassCount() - passesBefore_; }

 private:
  // Everything of case c, with re-layout suspended.
  void Fill(Random& rng, const FlowCase& c, int32_t clientWidth, int32_t clientHeight) {
    // Takes the previous case's buttons off the panel, including those a shorter list will not use
    // again. The pool only grows.
    for (tk::TButton* b : pool_) b->SetParent(nullptr);
    while (pool_.size() < c.entries.size()) pool_.push_back(new tk::TButton(&root_));

    flow::TFlowPanelControlList source(nullptr);
    // Absent entries are added too, so list index, entry index and pool index stay the same
    // number.
    for (const reference::Control& e : c.entries) source.Add()->SetWrapAfter(e.wrapAfter);
    panel_->SetControlList(source);
    for (size_t i = 0; i < c.entries.size(); ++i) {
      const reference::Control& e = c.entries[i];
      if (!e.present) continue;
      tk::TButton* b = pool_[i];
      b->SetVisible(e.visible);
      b->SetBounds(kUnplaced, kUnplaced, static_cast<int32_t>(e.width),
                   static_cast<int32_t>(e.height));
      tk::TControlBorderSpacing& sp = b->BorderSpacing();
      // All five spacings are written each time, zeros included, because a reused button still has
      // those of an earlier case.
      sp.SetLeft(static_cast<int32_t>(e.spaceLeft));
      sp.SetTop(static_cast<int32_t>(e.spaceTop));
      sp.SetRight(static_cast<int32_t>(e.spaceRight));
      sp.SetBottom(static_cast<int32_t>(e.spaceBottom));
      sp.SetAround(static_cast<int32_t>(e.around));
      panel_->ControlList().Items(static_cast<int>(i))->SetControl(b);
    }

    // Drawn after the case itself, so the frame is not part of the case's text; the test adds it
    // to the message.
    const bool hugeFrame = rng.Chance(3);
    panel_->SetBorderWidth(hugeFrame ? std::numeric_limits<int32_t>::max()
                                     : static_cast<int32_t>(rng.Between(0, 6)));
    panel_->SetBevelOuter(rng.Pick<tk::TBevelCut>(4));
    panel_->SetBevelInner(rng.Pick<tk::TBevelCut>(4));
    panel_->SetBevelWidth(static_cast<int32_t>(rng.Between(1, 4)));
    panel_->SetDesigning(c.settings.designing);
    panel_->SetFlowStyle(c.settings.style);
    panel_->SetFlowLayout(c.settings.layout);
    panel_->SetAutoWrap(c.settings.autoWrap);
    panel_->SetBounds(0, 0, clientWidth, clientHeight);
  }

 public:
  // Marks a button that no pass has moved. It is -2147471303 and not the limit itself, so a
  // position saturated to the minimum is not mistaken for it.
  static constexpr int32_t kUnplaced = std::numeric_limits<int32_t>::min() + 12345;

 private:
  tk::TComponent root_{nullptr};
  flow::TFlowPanel* panel_ = nullptr;
  std::vector<tk::TButton*> pool_;
  uint64_t passesBefore_ = 0;
};

TEST(FlowPlacementModel, PanelAgreesWithTheReference) {
  constexpr int kSteps = 600;
  for (uint64_t seed : kSeeds) {
    // Changes the seed so that this test draws other cases than the one for the bare pass.
    Random rng(seed ^ 0x9A7E1);
    // Kept for all steps of a seed, so state left behind by one case would show as a mismatch in a
    // later one.
    PanelPlacement p;
    for (int step = 0; step < kSteps; ++step) {
      FlowCase c = model::RandomFlowCase(rng, 200);
      const auto clientWidth = static_cast<int32_t>(
          rng.Chance(5) ? std::numeric_limits<int32_t>::max() : rng.Between(0, 3000));
      const auto clientHeight = static_cast<int32_t>(
          rng.Chance(5) ? std::numeric_limits<int32_t>::max() : rng.Between(0, 3000));
      const int64_t frame = p.Build(rng, c, clientWidth, clientHeight);
      const reference::Rect64 client{0, 0, clientWidth, clientHeight};
      // Replaces the area drawn with the case by the one the panel really has, the client
      // rectangle less the frame. It must come before the text and the reference placements, which
      // both use it.
      c.settings.area = reference::Inset(client, frame);
      const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step) +
                                " client " + std::to_string(clientWidth) + "x" +
                                std::to_string(clientHeight) + " frame " + std::to_string(frame) +
                                "\n" + model::Describe(c);
      ASSERT_EQ(p.PassesSinceBuild(), 1u) << "one pass per bracket; " << where;

      const auto expected = reference::FlowPlacements(c.settings, c.entries);
      std::vector<reference::Child> children;
      for (size_t i = 0; i < c.entries.size(); ++i) {
        if (!c.entries[i].present) continue;
        const tk::TButton* b = p.Button(i);
        // An entry the reference does not place, such as a hidden control outside designing, must
        // still be at the marker: the panel may not move it.
        const int32_t wantLeft = expected[i] ? expected[i]->left : PanelPlacement::kUnplaced;
        const int32_t wantTop = expected[i] ? expected[i]->top : PanelPlacement::kUnplaced;
        ASSERT_TRUE(b->Left() == wantLeft && b->Top() == wantTop)
            << "entry " << i << " at (" << b->Left() << "," << b->Top() << "), expected ("
            << wantLeft << "," << wantTop << "); " << where;
        ASSERT_EQ(b->Width(), c.entries[i].width) << "the pass never resizes; " << where;
        const tk::TControlBorderSpacing& sp = b->BorderSpacing();
        // Taken from the real buttons after their positions have been checked, so a wrong
        // preferred size points to the measuring and not to the placement.
        children.push_back({true, b->Visible(), b->Left(), b->Top(), b->Width(), b->Height(),
                            sp.Right(), sp.Bottom(), sp.Around()});
      }

      int32_t w = 0, h = 0;
      p.Panel().GetPreferredSize(w, h);
      // Whether the list has entries is passed on its own, because a list of absent entries is not
      // empty although it gives no children.
      const reference::Size want = reference::PreferredSize(
          client, frame, c.settings.designing, c.settings.style, !c.entries.empty(), children);
      ASSERT_TRUE(w == want.width && h == want.height)
          << "preferred " << w << "x" << h << ", expected " << want.width << "x" << want.height
          << "; " << where;
    }
  }
}

}  // namespace
