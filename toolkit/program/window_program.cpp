/*
 * Takes a window program from its command line to its exit status. Help, version and usage errors
 * return before the window system is touched, so they need no display. After that come the
 * platform backend, the application object, the forms and the event loop, in that order. The
 * backend and the application are locals, so on return the application is destroyed before the
 * backend.
 */
#include "toolkit/program/window_program.h"

#include <cstdio>
#include <string>

#include "toolkit/controls/application.h"
#include "toolkit/controls/form.h"
#include "toolkit/controls/platform.h"
#include "toolkit/core/exceptions.h"

namespace tk {

namespace {

void PrintHelp(const WindowProgram& program) {
  // usage must not be null: its first character decides whether a space follows the name.
  std::printf("usage: %s%s%s\n\n%s\n", program.name, *program.usage ? " " : "", program.usage,
              program.description);
  std::printf(
      "  --help     this text\n"
      "  --version  the version\n");
#ifndef _WIN32
  std::printf(
      "\n"
      "Without a display, run it on a virtual X server (%s), or with\n"
      "QT_QPA_PLATFORM=offscreen to run it without showing windows.\n",
      program.virtualDisplay);
#endif
}

int UsageError(const WindowProgram& program, const std::string& message) {
  std::fprintf(stderr, "%s: %s (see '%s --help')\n", program.name, message.c_str(), program.name);
  return 1;
}

}  // namespace

int RunWindowProgram(int argc, char* argv[], const WindowProgram& program) {
  std::vector<std::string> arguments;
  // Arguments are only collected here, so --help or --version is answered even after an unknown
  // one; whichever comes first wins.
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      PrintHelp(program);
      return 0;
    }
    if (argument == "--version") {
      std::printf("%s %s\n", program.name, FLOW_VERSION);
      return 0;
    }
    arguments.push_back(argument);
  }
  if (!program.takeArguments && !arguments.empty())
    return UsageError(program, "unknown argument '" + arguments.front() + "'");
  if (program.takeArguments) {
    const std::string problem = program.takeArguments(arguments);
    if (!problem.empty()) return UsageError(program, problem);
  }

  // Declared outside the try so that the backend lives through the event loop. Exceptions other
  // than ENoDisplay pass to the caller.
  std::unique_ptr<Backend> platform;
  try {
    platform = InstallPlatformBackend(argc, argv);
  } catch (const ENoDisplay& e) {
    std::fprintf(stderr,
                 "%s: %s; run it on a virtual X server with %s, or without showing windows with "
                 "QT_QPA_PLATFORM=offscreen\n",
                 program.name, e.what(), program.virtualDisplay);
    return 1;
  }
  TApplication application(nullptr);
  // Set before createForms, since it has to hold for the first form already.
  RequireDerivedFormResource = true;
  Application->SetScaled(true);
  Application->Initialize();
  if (const int status = program.createForms(); status != 0) return status;
  return Application->Run();
}

}  // namespace tk
