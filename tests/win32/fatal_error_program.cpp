// A GUI program on the Win32 backend that ends on an error leaving main, started by the
// fatal-error tests:
//   fatal_error_program missing-form   creates TForm1, whose stored definition it lacks
//   fatal_error_program click-error    runs a form whose button's click handler fails
#include <memory>
#include <string>

#include "native.h"
#include "toolkit/controls/application.h"
#include "toolkit/controls/button.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/controls/form.h"
#include "toolkit/controls/platform.h"

namespace {

class TForm1 : public tk::TForm {
 public:
  explicit TForm1(tk::TComponent* owner) : tk::TForm(owner, CreateNewTag{}) {
    InitInheritedComponent();
  }
  std::string ClassName() const override { return "TForm1"; }
};

class ClickForm : public tk::TForm {
 public:
  explicit ClickForm(tk::TComponent* owner) : tk::TForm(owner, CreateNewTag{}) {
    SetCaption("Click error");
    button = new tk::TButton(this);
    button->SetCaption("Fail");
    button->SetParent(this);
    button->OnClick = [](tk::TControl&) {
      throw tk::EInvalidOperation("the click handler failed");
    };
  }
  tk::TButton* button = nullptr;
};

}  // namespace

int main(int argc, char* argv[]) {
  const auto platform = tk::InstallPlatformBackend(argc, argv);
  tk::TApplication application(nullptr);
  tk::RequireDerivedFormResource = true;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "missing-form") {
    TForm1* form = nullptr;
    tk::Application->CreateForm(form);
  } else if (mode == "click-error") {
    ClickForm* form = nullptr;
    tk::Application->CreateForm(form);
    form->Show();
    // Clicked as a user would: the error arises in the event loop, in a handler.
    PostMessageW(win32_test::Handle(form->button), BM_CLICK, 0, 0);
  } else {
    return 2;
  }
  return tk::Application->Run();
}
