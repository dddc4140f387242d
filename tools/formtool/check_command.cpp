/*
 * Checks a form definition without writing any output file. The arguments give one input and
 * optional root class names; the file is read into a tree, and CheckForm returns the problems as a
 * list, so all of them are printed before the exit status is chosen.
 */
#include <cstdio>

#include "commands.h"
#include "file_io.h"
#include "loaded_form.h"

namespace formtool {

namespace {
constexpr const char* kHelp =
    "usage: formtool check IN [--form-class NAME]...\n"
    "\n"
    "Reads IN into live components and reports every problem found, one a line as\n"
    "'IN: line L, column C: ...' (or 'byte N' for binary input). Exit status 2 when there\n"
    "is any; otherwise prints 'IN: ok, N components'.\n"
    "The root object's class must be a registered form class (TForm) or a program's own form\n"
    "class derived from TForm, named with --form-class (such as --form-class TForm1).\n";
}  // namespace

int RunCheck(const Args& args) {
  if (WantsHelp(args, kHelp)) return 0;
  std::string in;
  RootClasses classes;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string error;
    // A true result means the argument belonged to this option, even when its value was bad; the
    // error text tells the two apart.
    if (TakeFormClassOption(args, i, classes, error)) {
      if (!error.empty()) return UsageError("check", error);
    } else if (!args[i].empty() && args[i][0] == '-') {
      return UsageError("check", "unknown option '" + args[i] + "'");
    } else if (in.empty()) {
      in = args[i];
    } else {
      return UsageError("check", "more than one input file");
    }
  }
  if (in.empty()) return UsageError("check", "expected IN");
  const auto tree = ReadDefinitionFile(in);
  const auto problems = CheckForm(tree, classes);
  if (!problems.empty()) {
    for (const tk::ReadProblem& p : problems)
      std::fprintf(stderr, "formtool: %s: %s\n", in.c_str(), p.Describe().c_str());
    return 2;
  }
  std::size_t count = 0;
  // The lambda receives itself as a parameter in order to recurse. The root is not counted: a form
  // with one panel holding two buttons gives 3.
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
