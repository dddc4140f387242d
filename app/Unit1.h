// Unit Unit1: the main window. Its whole client area is a flow panel holding eight buttons;
// everything about it comes from its stored definition "TFORM1".
#pragma once

#include "flowpanel/flow_panel.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"

class TForm1 : public tk::TForm {
 public:
  // Reads the stored definition into the new form; EResNotFound when the program lacks it.
  explicit TForm1(tk::TComponent* owner);
  std::string ClassName() const override { return "TForm1"; }

  // Published: bound by name to the components the definition creates.
  tk::TButton* Button1 = nullptr;
  tk::TButton* Button2 = nullptr;
  tk::TButton* Button3 = nullptr;
  tk::TButton* Button4 = nullptr;
  tk::TButton* Button5 = nullptr;
  tk::TButton* Button6 = nullptr;
  tk::TButton* Button7 = nullptr;
  tk::TButton* Button8 = nullptr;
  flow::TFlowPanel* FlowPanel1 = nullptr;
};

extern TForm1* Form1;
