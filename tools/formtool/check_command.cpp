#include <cstdio>

#include "commands.h"
#include "file_io.h"
#include "loaded_form.h"

namespace formtool {

namespace {
constexpr const char* kHelp =
    "usage: formtool check IN\n"
    "\n"
    "Reads IN into live components and reports every problem found, one a line as\n"
    "'IN: line L, column C: ...' (or 'byte N' for binary input). Exit status 2 when there\n"
    "is any; otherwise prints 'IN: ok, N components'.\n";
}  // namespace

int RunCheck(const Args& args) {
  if (WantsHelp(args, kHelp)) return 0;
  if (args.size() != 1) return UsageError("check", "expected IN");
  const std::string& in = args[0];
  const auto tree = ReadDefinitionFile(in);
  const auto problems = CheckForm(tree);
  if (!problems.empty()) {
    for (const tk::ReadProblem& p : problems)
      std::fprintf(stderr, "formtool: %s: %s\n", in.c_str(), p.Describe().c_str());
    return 2;
  }
  std::size_t count = 0;
  auto countObjects = [&count](auto& self, const tk::stream::StoredObject& o) -> void {
    for (const auto& c : o.children) {
      ++count;
      self(self, c);
    }
  };
  countObjects(countObjects, tree);
  std::printf("%s: ok, %zu components\n", in.c_str(), count);
  return 0;
}

}  // namespace formtool
