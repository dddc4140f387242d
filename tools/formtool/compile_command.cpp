#include "commands.h"
#include "file_io.h"
#include "loaded_form.h"
#include "toolkit/persistence/stream/binary_writer.h"
#include "toolkit/persistence/stream/errors.h"

namespace formtool {

namespace {
constexpr const char* kHelp =
    "usage: formtool compile IN OUT\n"
    "\n"
    "Reads IN (text form, or a binary component stream), checks it by reading it into live\n"
    "components (unknown classes or properties, wrong value types, references to missing\n"
    "components fail), and writes it to OUT as a binary component stream. OUT is replaced\n"
    "only when everything succeeded.\n";
}  // namespace

int RunCompile(const Args& args) {
  if (WantsHelp(args, kHelp)) return 0;
  if (args.size() != 2) return UsageError("compile", "expected IN and OUT");
  const std::string& in = args[0];
  const auto tree = ReadDefinitionFile(in);
  LoadForm(tree, in);
  std::vector<uint8_t> bytes;
  try {
    bytes = tk::stream::writeBinary(tree);
  } catch (const tk::stream::StreamError& e) {
    throw ToolError(in + ": " + e.what());
  }
  WriteFileAtomically(args[1], bytes);
  return 0;
}

}  // namespace formtool
