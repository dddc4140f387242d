// The content of a scrolling form in the native-place tests (here, for Qt and for Win32): a
// frameless flow panel aligned to the top and as tall as its rows, holding n 75x25 tab-stop
// buttons named Button0, Button1, ... that the form owns.
#pragma once

#include <string>
#include <vector>

#include "flowpanel/flow_panel.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"

namespace test_support {

struct ScrollingFlow {
  flow::TFlowPanel* panel = nullptr;
  std::vector<tk::TButton*> buttons;
};

inline ScrollingFlow FillScrollingForm(tk::TForm& form, int n) {
  ScrollingFlow content;
  form.SetAutoScroll(true);
  content.panel = new flow::TFlowPanel(&form);
  content.panel->SetBevelOuter(tk::bvNone);
  content.panel->SetAlign(tk::alTop);
  content.panel->SetAutoSize(true);
  content.panel->SetParent(&form);
  tk::TWinControl::RelayoutGuard suspended(*content.panel);
  for (int i = 0; i < n; ++i) {
    auto* b = new tk::TButton(&form);
    b->SetName("Button" + std::to_string(i));
    b->SetCaption(std::to_string(i));
    b->SetTabStop(true);
    b->SetBounds(0, 0, 75, 25);
    b->SetParent(content.panel);
    content.buttons.push_back(b);
  }
  return content;
}

}  // namespace test_support
