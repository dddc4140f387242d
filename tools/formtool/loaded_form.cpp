#include "loaded_form.h"

#include "file_io.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/persistence/stream/definition.h"
#include "toolkit/persistence/stream/errors.h"

namespace formtool {

tk::stream::StoredObject ReadDefinitionFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadInputFile(path);
  try {
    return tk::stream::readDefinition(bytes);
  } catch (const tk::stream::StreamError& e) {
    throw ToolError(path + ": " + e.what());
  }
}

LoadedForm LoadForm(const tk::stream::StoredObject& tree, const std::string& path) {
  LoadedForm loaded;
  loaded.form = std::make_unique<tk::TForm>(nullptr, tk::TCustomForm::CreateNewTag{});
  try {
    loaded.components = tk::ReadComponent(tree, *loaded.form);
  } catch (const tk::EReadError& e) {
    throw ToolError(path + ": " + e.what());
  }
  return loaded;
}

std::vector<tk::ReadProblem> CheckForm(const tk::stream::StoredObject& tree) {
  tk::TForm form(nullptr, tk::TCustomForm::CreateNewTag{});
  return tk::CheckComponent(tree, form);
}

}  // namespace formtool
