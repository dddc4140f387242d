/*
 * Turns a definition file into a form in two steps: the bytes are parsed into a stored tree, then
 * the tree is read into a plain TForm. Loading and checking both declare the permitted root
 * classes in the shared registry before reading, because the reader consults those declarations.
 * Stream and read errors are rethrown as ToolError with the path in front.
 */
#include "loaded_form.h"

#include "file_io.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/persistence/class_registry.h"
#include "toolkit/persistence/stream/definition.h"
#include "toolkit/persistence/stream/errors.h"
#include "toolkit/persistence/stream/names.h"

namespace formtool {

namespace {

// Declares the classes the root may name, so that the reader's rule (the root names a form
// class derived from the one it is read into) lets the plain form stand in for them.
void DeclareRootClasses(const tk::stream::StoredObject& tree, const RootClasses& classes) {
  tk::ClassRegistry& registry = tk::ClassRegistry::Instance();
  for (const std::string& name : classes.formClasses) registry.Declare(name, "TForm");
  // The lookup keeps a registered class of another kind from being redeclared as a form.
  if (classes.anyName && registry.Find(tree.className) == nullptr)
    registry.Declare(tree.className, "TForm");
}

}  // namespace

tk::stream::StoredObject ReadDefinitionFile(const std::string& path) {
  // Stays outside the try: its errors are ToolErrors that already name the path.
  const std::vector<uint8_t> bytes = ReadInputFile(path);
  try {
    return tk::stream::readDefinition(bytes);
  } catch (const tk::stream::StreamError& e) {
    throw ToolError(path + ": " + e.what());
  }
}

bool TakeFormClassOption(const std::vector<std::string>& args, std::size_t& i, RootClasses& classes,
                         std::string& usageError) {
  if (args[i] != "--form-class") return false;
  if (i + 1 >= args.size()) {
    usageError = "--form-class needs a class name";
    return true;
  }
  // Leaves i on the NAME, so the caller's own increment moves past it: with the option at 2, i
  // becomes 3 and the loop goes on at 4. A rejected name is consumed as well, but not added to
  // classes.
  const std::string& name = args[++i];
  if (!tk::stream::isIdentifier(name))
    usageError = "--form-class takes a class name, not '" + name + "'";
  else
    classes.formClasses.push_back(name);
  return true;
}

LoadedForm LoadForm(const tk::stream::StoredObject& tree, const std::string& path,
                    const RootClasses& classes) {
  DeclareRootClasses(tree, classes);
  LoadedForm loaded;
  loaded.form = std::make_unique<tk::TForm>(nullptr, tk::TCustomForm::CreateNewTag{});
  try {
    loaded.components = tk::ReadComponent(tree, *loaded.form);
  } catch (const tk::EReadError& e) {
    throw ToolError(path + ": " + e.what());
  }
  return loaded;
}

// Unlike LoadForm, gathers problems in a list instead of stopping at the first.
std::vector<tk::ReadProblem> CheckForm(const tk::stream::StoredObject& tree,
                                       const RootClasses& classes) {
  DeclareRootClasses(tree, classes);
  tk::TForm form(nullptr, tk::TCustomForm::CreateNewTag{});
  return tk::CheckComponent(tree, form);
}

}  // namespace formtool
