// The start of a window program, shared by the program and the gallery: its command line
// (--help, --version, its own options), the window system, the application object, its forms
// and the event loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tk {

struct WindowProgram {
  const char* name;         // as the program is called: "flowapp"
  const char* usage;        // the command line after the name: "[--preset NAME]", or ""
  const char* description;  // what it does, for --help; lines end with '\n'
  // How to run it where there is no display, for the message that says there is none:
  // "scripts/run.sh" (a command that starts a virtual X server for it).
  const char* virtualDisplay;
  // Takes the arguments other than --help and --version; returns a usage error's message, or
  // "" when they are fine. Without it the program takes none.
  std::function<std::string(const std::vector<std::string>&)> takeArguments;
  // Creates the forms once the application object runs; returns 0 to go on to the event loop,
  // or the status to end with.
  std::function<int()> createForms;
};

// Runs the program to its end and returns its exit status. --help and --version answer on
// standard output with status 0, without a window system; a usage error is one line on standard
// error and status 1. Then the window system starts: without a display that answers, one line on
// standard error says so and how to run without one, and the status is 1. Then the application
// object (scaled, each form read from its stored definition), createForms and the event loop.
// Errors from createForms and the loop leave through the uncaught-error handler.
int RunWindowProgram(int argc, char* argv[], const WindowProgram& program);

}  // namespace tk
