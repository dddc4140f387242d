/*
 * Prints a definition as canonical text, working on the stored tree alone, without building a form
 * or consulting the class registry.
 */
#include "commands.h"
#include "file_io.h"
#include "loaded_form.h"
#include "toolkit/persistence/stream/errors.h"
#include "toolkit/persistence/stream/text_printer.h"

namespace formtool {

namespace {
constexpr const char* kHelp =
    "usage: formtool print IN\n"
    "\n"
    "Prints IN (text form, or a binary component stream) as canonical text on standard\n"
    "output. It needs no classes: any class and property names print, and every value keeps\n"
    "its type and integer width. Printing a binary stream and compiling the text gives the\n"
    "same bytes.\n";
}  // namespace

int RunPrint(const Args& args) {
  if (WantsHelp(args, kHelp)) return 0;
  // Options are not recognised apart from help, so any other single argument is taken as the path.
  if (args.size() != 1) return UsageError("print", "expected IN");
  std::string text;
  try {
    // The text is complete before any of it is written, so a fault leaves standard output empty.
    text = tk::stream::printText(ReadDefinitionFile(args[0]));
  } catch (const tk::stream::StreamError& e) {
    throw ToolError(args[0] + ": " + e.what());
  }
  WriteStandardOutput(text);
  return 0;
}

}  // namespace formtool
