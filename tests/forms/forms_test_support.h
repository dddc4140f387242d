// Shared pieces of the form tests: the app's definition, and a fixture with the flow panel's
// classes registered and a form to read into.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "flowpanel/flow_registration.h"
#include "toolkit/controls/form.h"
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

class FormFixture : public testing::Test {
 protected:
  void SetUp() override {
    flow::RegisterFlowPanelClasses();
    form_ = std::make_unique<tk::TForm>(nullptr, tk::TCustomForm::CreateNewTag{});
  }
  std::vector<tk::TComponent*> Read(const std::string& text) {
    return tk::ReadComponent(tk::stream::parseText(text), *form_);
  }
  std::unique_ptr<tk::TForm> form_;
};

}  // namespace formstest
