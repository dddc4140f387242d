// formtool: one binary for stored window definitions. See --help.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "commands.h"
#include "flowpanel/flow_registration.h"

namespace {

constexpr const char* kHelp =
    "usage: formtool <command> [arguments]\n"
    "\n"
    "Commands:\n"
    "  compile IN OUT [--check]\n"
    "                          text or binary definition in, binary component stream out\n"
    "                          (--check: also against the classes, as check does)\n"
    "  print IN                canonical text form to standard output\n"
    "  check IN                reads IN into live components and reports every problem\n"
    "  layout IN --client WxH [--designing]\n"
    "                          lays the form out at that client size and prints\n"
    "                          NAME LEFT TOP WIDTH HEIGHT for each control in read order\n"
    "\n"
    "compile and print convert definitions of any classes; check and layout know the\n"
    "toolkit's and the flow panel's classes.\n"
    "\n"
    "'formtool <command> --help' describes a command. Exit status: 0 success, 1 usage error,\n"
    "2 bad input or output (one message naming the file and the byte offset or line, or what\n"
    "failed and why; no output file).\n";

}  // namespace

// Looks at every argument, so help wins wherever it stands, even beside arguments that would be
// usage errors. Commands call this first and return 0 when it is true.
bool formtool::WantsHelp(const Args& args, const char* help) {
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::fputs(help, stdout);
      return true;
    }
  return false;
}

// Returns the exit status for wrong usage, so a command can report and leave in one return
// statement. The message goes to stderr, which keeps it out of redirected output.
int formtool::UsageError(const char* command, const std::string& message) {
  std::fprintf(stderr, "formtool %s: %s\n(see 'formtool %s --help')\n", command, message.c_str(),
               command);
  return 1;
}

namespace {

// Passes the command's own status back to main. Help that was asked for goes to stdout with status
// 0; an unknown command prints the same text to stderr with status 1.
int RunCommand(const std::string& command, const formtool::Args& args) {
  if (command == "compile") return formtool::RunCompile(args);
  if (command == "print") return formtool::RunPrint(args);
  if (command == "check") return formtool::RunCheck(args);
  if (command == "layout") return formtool::RunLayout(args);
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kHelp, stdout);
    return 0;
  }
  std::fprintf(stderr, "formtool: unknown command '%s'\n\n%s", command.c_str(), kHelp);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to run before any command, since check and layout look classes up in the registry while
  // reading a form.
  flow::RegisterFlowPanelClasses();
  // Also guards the range below: with argc of at least 2, argv + 2 is at most argv + argc, so a
  // command without arguments gets an empty list.
  if (argc < 2) {
    std::fputs(kHelp, stderr);
    return 1;
  }
  const std::string command = argv[1];
  const formtool::Args args(argv + 2, argv + argc);
  int status = 0;
  try {
    status = RunCommand(command, args);
  } catch (const std::exception& e) {  // ToolError and the toolkit's errors alike
    // Every failure thrown by a command ends here as status 2, so commands need no handlers of
    // their own just to set the exit status.
    std::fprintf(stderr, "formtool: %s\n", e.what());
    return 2;
  }
  // What the commands printed is still buffered: a full disk or a closed pipe shows here.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "formtool: standard output: cannot write: %s\n", std::strerror(errno));
    return 2;
  }
  // Reached only after the flush succeeded; a failed one replaces even a status of 0 or 1 with 2.
  return status;
}
