/*
 * Converts a form definition to the binary stream. Arguments are sorted into the flag and two file
 * names, the input becomes a tree, and the tree is encoded in memory before the output is touched,
 * so a failed check or encoding leaves OUT as it was.
 */
#include "commands.h"
#include "file_io.h"
#include "loaded_form.h"
#include "toolkit/persistence/stream/binary_writer.h"
#include "toolkit/persistence/stream/errors.h"

namespace formtool {

namespace {
constexpr const char* kHelp =
    "usage: formtool compile IN OUT [--check]\n"
    "\n"
    "Reads IN (text form, or a binary component stream) and writes it to OUT as a binary\n"
    "component stream. The conversion needs no classes: any class and property names convert,\n"
    "and every value keeps its written type and integer width. --check also reads IN into live\n"
    "components first, as 'check' does (unknown classes or properties, wrong value types,\n"
    "references to missing components fail).\n"
    "\n"
    "A regular OUT (or a new one) is replaced only when everything succeeded, through a\n"
    "temporary file beside it; a symbolic link is followed and stays. '-' or /dev/stdout is\n"
    "standard output; a character device or a FIFO that a process reads is written through.\n"
    "A directory, a block device, a socket or a FIFO that nobody reads is refused.\n";
}  // namespace

int RunCompile(const Args& args) {
  if (WantsHelp(args, kHelp)) return 0;
  bool check = false;
  Args files;
  for (const std::string& a : args) {
    // The flag may stand anywhere among the arguments. A lone '-' is taken as a file name, since
    // only longer arguments starting with '-' count as options.
    if (a == "--check")
      check = true;
    else if (a.size() > 1 && a[0] == '-')
      return UsageError("compile", "unknown option '" + a + "'");
    else
      files.push_back(a);
  }
  if (files.size() != 2) return UsageError("compile", "expected IN and OUT");
  const std::string& in = files[0];
  const auto tree = ReadDefinitionFile(in);
  // Only a failure matters here: the result is dropped, and the bytes below still come from the
  // tree.
  if (check) LoadForm(tree, in);
  std::vector<uint8_t> bytes;
  try {
    bytes = tk::stream::writeBinary(tree);
  } catch (const tk::stream::StreamError& e) {
    // Turned into a ToolError so that the message names the input file.
    throw ToolError(in + ": " + e.what());
  }
  WriteOutputFile(files[1],
                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return 0;
}

}  // namespace formtool
