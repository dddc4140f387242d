// A stored definition read from a file into live components, headlessly: the root object goes
// into a plain form, every child is created from the class registry.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls/form.h"
#include "toolkit/persistence/component_reader.h"
#include "toolkit/persistence/stream/stored_object.h"

namespace formtool {

// Reads and parses the file; stream faults become ToolError "<path>: byte N: ..." or
// "<path>: line L, column C: ...".
tk::stream::StoredObject ReadDefinitionFile(const std::string& path);

struct LoadedForm {
  std::unique_ptr<tk::TForm> form;
  std::vector<tk::TComponent*> components;  // in read order
};

// Which classes the root object may name. The plain form stands in for a registered form
// class or for a program's own form class named with --form-class; compile takes any name
// that is not a registered class of another kind, since it only translates.
struct RootClasses {
  bool anyName = false;
  std::vector<std::string> formClasses;  // declared as derived from TForm
};

// Takes "--form-class NAME" at args[i] into classes (advancing i); false when args[i] is not
// that option. A missing NAME or one that is not an identifier sets usageError.
bool TakeFormClassOption(const std::vector<std::string>& args, std::size_t& i, RootClasses& classes,
                         std::string& usageError);

// Reads the tree into a new form; the first problem becomes ToolError "<path>: <where>: ...".
LoadedForm LoadForm(const tk::stream::StoredObject& tree, const std::string& path,
                    const RootClasses& classes = RootClasses{true, {}});

// Reads the tree into a new form and returns every problem found (the form is then discarded).
std::vector<tk::ReadProblem> CheckForm(const tk::stream::StoredObject& tree,
                                       const RootClasses& classes);

}  // namespace formtool
