// Fuzzes reading definitions (text or binary) into live components. A definition that fails
// must leave the form without components; one that reads must write a tree that reads back
// into components writing the very same tree, and must lay out at any client size.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "flowpanel/flow_registration.h"
#include "toolkit/controls/form.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/persistence/class_registry.h"
#include "toolkit/persistence/component_reader.h"
#include "toolkit/persistence/component_writer.h"
#include "toolkit/persistence/stream/definition.h"
#include "toolkit/persistence/stream/errors.h"

namespace {
[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "component round trip broken: %s\n", what);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  flow::RegisterFlowPanelClasses();
  // The seeds' root class; a plain form stands in for it, as in formtool.
  tk::ClassRegistry::Instance().Declare("TForm1", "TForm");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tk::TCustomForm;
  tk::stream::StoredObject tree;
  try {
    tree = tk::stream::readDefinition(std::span<const std::uint8_t>(data, size));
  } catch (const tk::stream::StreamError&) {
    return 0;
  }
  tk::TForm form(nullptr, TCustomForm::CreateNewTag{});
  try {
    tk::ReadComponent(tree, form);
  } catch (const tk::EReadError&) {
    if (form.ComponentCount() != 0) broken("a failed read left components alive");
    return 0;
  }
  const tk::stream::StoredObject written = tk::WriteComponent(form);
  tk::TForm again(nullptr, TCustomForm::CreateNewTag{});
  try {
    tk::ReadComponent(written, again);
  } catch (const tk::EReadError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    broken("what the writer wrote does not read back");
  }
  if (!(tk::WriteComponent(again) == written)) broken("read, write, read, write differs");
  for (int32_t width : {0, 1, 150, 100000}) {
    form.SetClientWidth(width);
    form.SetClientHeight(width / 2);
  }
  return 0;
}
