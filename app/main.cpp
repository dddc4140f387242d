// The program: one main window, Form1, until it is closed.
#include "app/Unit1.h"
#include "flowpanel/flow_registration.h"
#include "toolkit/controls/application.h"
#include "toolkit/program/window_program.h"

// The exit status is whatever RunWindowProgram returns; the form is made in the createForms
// callback, not here.
int main(int argc, char* argv[]) {
  return tk::RunWindowProgram(
      argc, argv,
      {.name = "flowapp",
       .usage = "",
       .description = "Opens the window Form1: eight buttons in a flow panel that re-flow as the\n"
                      "window is resized. Ends when the window is closed.\n",
       .virtualDisplay = "scripts/run.sh",
       .takeArguments = nullptr,
       .createForms = [] {
         // Registration comes before the form, because reading Form1's stored definition has to
         // find the flow panel class it names.
         flow::RegisterFlowPanelClasses();
         tk::Application->CreateForm(Form1);
         return 0;
       }});
}
