// A window built in code with the toolkit, no stored definition: a form whose client area is a
// flow panel of eight buttons, as in the main program, plus gaps and a click handler.
//
//   code_form              opens the window
//   code_form --headless   lays the form out without a window system and prints where each
//                          button stands, at the form's width and at 160 pixels
#include <cstdio>
#include <string>

#include "flowpanel/flow_panel.h"
#include "toolkit/controls/application.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"
#include "toolkit/controls/platform.h"

class TCodeForm : public tk::TForm {
 public:
  explicit TCodeForm(tk::TComponent* owner) : tk::TForm(owner, CreateNewTag{}) {
    SetName("CodeForm");
    SetCaption("A form built in code");
    SetBounds(100, 100, 330, 150);
    SetAutoScroll(true);

    // The form owns every component; the panel is the buttons' parent.
    Panel = new flow::TFlowPanel(this);
    Panel->SetName("FlowPanel1");
    Panel->SetBevelOuter(tk::bvNone);
    Panel->SetAlign(tk::alClient);
    Panel->SetControlGap(6);
    Panel->SetRowGap(6);
    Panel->SetParent(this);
    for (int i = 1; i <= 8; ++i) {
      auto* button = new tk::TButton(this);
      button->SetName("Button" + std::to_string(i));
      button->SetCaption("Button" + std::to_string(i));
      button->SetBounds(0, 0, 75, 25);
      button->OnClick = [](tk::TControl& c) { std::printf("%s clicked\n", c.Name().c_str()); };
      button->SetParent(Panel);  // joins the panel's control list at its end
    }
    Panel->ControlList().Items(3)->SetWrapAfter(flow::waForce);  // Button5 starts a row
  }
  std::string ClassName() const override { return "TCodeForm"; }

  flow::TFlowPanel* Panel = nullptr;
};

namespace {

void PrintPlaces(const TCodeForm& form) {
  std::printf("form %d x %d\n", form.Width(), form.Height());
  for (const tk::TControl* c : form.Panel->Children())
    std::printf("%s %d %d\n", c->Name().c_str(), c->Left(), c->Top());
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool headless = argc == 2 && std::string(argv[1]) == "--headless";
  if (argc > 1 && !headless) {
    std::fprintf(stderr, "usage: code_form [--headless]\n");
    return 2;
  }
  // Without a backend the model lays itself out all the same; it just shows nothing.
  std::unique_ptr<tk::Backend> platform;
  if (!headless) platform = tk::InstallPlatformBackend(argc, argv);
  tk::TApplication application(nullptr);
  TCodeForm* form = nullptr;
  tk::Application->CreateForm(form);
  if (headless) {
    PrintPlaces(*form);
    form->SetWidth(160);
    PrintPlaces(*form);
    return 0;
  }
  return tk::Application->Run();
}
