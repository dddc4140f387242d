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

// Reads the tree into a new form; the first problem becomes ToolError "<path>: <where>: ...".
LoadedForm LoadForm(const tk::stream::StoredObject& tree, const std::string& path);

// Reads the tree into a new form and returns every problem found (the form is then discarded).
std::vector<tk::ReadProblem> CheckForm(const tk::stream::StoredObject& tree);

}  // namespace formtool
