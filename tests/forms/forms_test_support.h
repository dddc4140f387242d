// Shared pieces of the form tests: the app's definition, and a fixture with the flow panel's
// classes registered and a form to read into.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "flowpanel/flow_registration.h"
#include "toolkit/controls/form.h"
#include "toolkit/persistence/class_registry.h"
#include "toolkit/persistence/component_reader.h"
#include "toolkit/persistence/stream/definition.h"

namespace formstest {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string AppFormText() {
  return ReadFile(APP_FORM);
}

// The app's definition with one line replaced (the first that contains `from`).
inline std::string AppFormWith(const std::string& from, const std::string& to) {
  std::string text = AppFormText();
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Test names from a case table's "label" field.
template <class Case>
std::string LabelName(const testing::TestParamInfo<Case>& param) {
  std::string name;
  for (char c : std::string(param.param.label))
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

class FormFixture : public testing::Test {
 protected:
  void SetUp() override {
    flow::RegisterFlowPanelClasses();
    // The app's definition names its form class TForm1; the plain form stands in for it.
    tk::ClassRegistry::Instance().Declare("TForm1", "TForm");
    form_ = std::make_unique<tk::TForm>(nullptr, tk::TCustomForm::CreateNewTag{});
  }
  std::vector<tk::TComponent*> Read(const std::string& text) {
    return tk::ReadComponent(tk::stream::parseText(text), *form_);
  }
  std::unique_ptr<tk::TForm> form_;
};

}  // namespace formstest
