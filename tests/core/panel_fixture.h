// A headless flow panel with buttons, owned by one root component.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "flowpanel/flow_panel.h"
#include "toolkit/controls/button.h"

namespace testing_support {

// Builds a flow panel that has no parent, fills it with buttons and reads back their places as
// values a test can compare and print. Add records buttons in creation order, and Positions
// reports in that order.
struct Pos {
  int32_t left, top;
  friend bool operator==(const Pos&, const Pos&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Pos& p) {
    return os << "(" << p.left << "," << p.top << ")";
  }
};

class FlowFixture {
 public:
  // A frameless panel of the given size.
  FlowFixture(int32_t width, int32_t height) {
    panel = new flow::TFlowPanel(&root);
    panel->SetName("FlowPanel1");
    panel->SetBevelOuter(tk::bvNone);
    panel->SetBounds(0, 0, width, height);
  }

  tk::TButton* Add(int32_t width = 75, int32_t height = 25) {
    auto* b = new tk::TButton(&root);
    // The button joins the list only further down, so the first sees size 0 and becomes Button1.
    b->SetName("Button" + std::to_string(buttons.size() + 1));
    // Sized before it gets its parent, so the panel receives it with its final extent.
    b->SetBounds(0, 0, width, height);
    b->SetParent(panel);
    buttons.push_back(b);
    return b;
  }

  void AddMany(int n, int32_t width = 75, int32_t height = 25) {
    for (int i = 0; i < n; ++i) Add(width, height);
  }

  flow::TFlowPanelControl& Entry(int i) { return *panel->ControlList().Items(i); }

  std::vector<Pos> Positions() const {
    std::vector<Pos> out;
    for (const tk::TButton* b : buttons) out.push_back({b->Left(), b->Top()});
    return out;
  }

  tk::TComponent root{nullptr};
  flow::TFlowPanel* panel = nullptr;
  // Non-owning, since root owns the buttons; Positions reads through every pointer, so each must
  // still be alive then.
  std::vector<tk::TButton*> buttons;
};

}  // namespace testing_support
