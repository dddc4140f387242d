// The program: one main window, Form1, until it is closed.
#include "app/Unit1.h"
#include "flowpanel/flow_registration.h"
#include "toolkit/controls/application.h"
#include "toolkit/controls/platform.h"

int main(int argc, char* argv[]) {
  // The runtime and the units: the window system, the application object, the classes the
  // stored definition names.
  const auto platform = tk::InstallPlatformBackend(argc, argv);
  tk::TApplication application(nullptr);
  flow::RegisterFlowPanelClasses();

  tk::RequireDerivedFormResource = true;
  tk::Application->SetScaled(true);
  tk::Application->Initialize();
  tk::Application->CreateForm(Form1);
  return tk::Application->Run();
}
