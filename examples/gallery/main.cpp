// The gallery: one window that shows the flow panel's settings at work.
//   gallery [--preset NAME]
// NAME (classic, centred, columns, limited) starts with that set of settings instead of the
// stored ones.
#include <cstdio>
#include <string>

#include "examples/gallery/gallery_form.h"
#include "flowpanel/flow_registration.h"
#include "toolkit/controls/application.h"
#include "toolkit/controls/platform.h"

int main(int argc, char* argv[]) {
  std::string preset;
  if (argc == 3 && std::string(argv[1]) == "--preset") {
    preset = argv[2];
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: gallery [--preset classic|centred|columns|limited]\n");
    return 1;
  }
  const auto platform = tk::InstallPlatformBackend(argc, argv);
  tk::TApplication application(nullptr);
  flow::RegisterFlowPanelClasses();

  tk::RequireDerivedFormResource = true;
  tk::Application->SetScaled(true);
  tk::Application->Initialize();
  tk::Application->CreateForm(GalleryForm);
  if (!preset.empty() && !GalleryForm->ApplyPreset(preset)) {
    std::fprintf(stderr, "gallery: unknown preset '%s'\n", preset.c_str());
    return 1;
  }
  return tk::Application->Run();
}
