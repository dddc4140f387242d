// The gallery: one window that shows the flow panel's settings at work.
//   gallery [--preset NAME]
// NAME (classic, centred, columns, limited) starts with that set of settings instead of the
// stored ones.
#include <cstdio>
#include <string>

#include "examples/gallery/gallery_form.h"
#include "flowpanel/flow_registration.h"
#include "toolkit/controls/application.h"
#include "toolkit/program/window_program.h"

int main(int argc, char* argv[]) {
  std::string preset;
  return tk::RunWindowProgram(
      argc, argv,
      {.name = "gallery",
       .usage = "[--preset classic|centred|columns|limited]",
       .description =
           "Shows the flow panel's settings at work in one window, each changeable while\n"
           "it runs. --preset starts with that set of settings instead of the stored ones.\n",
       .virtualDisplay = "xvfb-run gallery",
       .takeArguments = [&preset](const std::vector<std::string>& args) -> std::string {
         if (args.empty()) return "";
         if (args.size() == 2 && args[0] == "--preset") {
           preset = args[1];
           return "";
         }
         return "expected no arguments or --preset NAME";
       },
       .createForms =
           [&preset] {
             flow::RegisterFlowPanelClasses();
             tk::Application->CreateForm(GalleryForm);
             if (!preset.empty() && !GalleryForm->ApplyPreset(preset)) {
               std::fprintf(stderr, "gallery: unknown preset '%s'\n", preset.c_str());
               return 1;
             }
             return 0;
           }});
}
