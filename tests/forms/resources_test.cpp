/*
 * Checks that a form, while being constructed, reads the definition registered under its class
 * name, and how it fails when that definition is missing, broken or of the wrong type. Embed
 * compiles text to the binary stream and registers it; constructing TTestForm then looks it up, so
 * registration has to come first. The registry and RequireDerivedFormResource are global to the
 * process, and TearDown restores both.
 */
#include "forms_test_support.h"

#include "toolkit/controls/button.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/persistence/resources.h"

namespace {

// A form class of the kind a program declares: its constructor reads the definition named
// after the class, and its fields are bound to the components of the same name.
class TTestForm : public tk::TForm {
 public:
  explicit TTestForm(tk::TComponent* owner) : TForm(owner, CreateNewTag{}) {
    // Publishing comes before the read, which fills the field in. Both calls sit in this
    // constructor because the ClassName override is not yet in effect while the base constructor
    // runs.
    PublishField("Button1", Button1);
    InitInheritedComponent();
  }
  std::string ClassName() const override { return "TTestForm"; }
  tk::TButton* Button1 = nullptr;
};

class Resources : public testing::Test {
 protected:
  void SetUp() override {
    flow::RegisterFlowPanelClasses();
    saved_ = tk::RequireDerivedFormResource;
  }
  void TearDown() override {
    tk::UnregisterResource("TTESTFORM");
    tk::RequireDerivedFormResource = saved_;
  }
  void Embed(const std::string& text) {
    // Held in a member so that the bytes are still alive when TearDown unregisters the resource.
    bytes_ = tk::stream::writeBinary(tk::stream::parseText(text));
    tk::RegisterResource("TTESTFORM", bytes_);
  }
  std::vector<uint8_t> bytes_;
  bool saved_ = false;
};

TEST_F(Resources, NamesCompareWithoutCase) {
  const uint8_t data[] = {1, 2, 3};
  tk::RegisterResource("tTestForm", data);
  const auto found = tk::LookupResource("TTESTFORM");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->size(), 3u);
  EXPECT_FALSE(tk::LookupResource("TOTHER").has_value());
}

TEST_F(Resources, AFormReadsTheResourceNamedAfterItsClass) {
  Embed(
      "object TestForm1: TTestForm\n"
      "  Caption = 'Hello'\n"
      "  object Button1: TButton\n"
      "  end\n"
      "end\n");
  TTestForm form(nullptr);
  EXPECT_EQ(form.Name(), "TestForm1");
  EXPECT_EQ(form.Caption(), "Hello");
  ASSERT_NE(form.Button1, nullptr);
  EXPECT_EQ(form.Button1->Name(), "Button1");
  EXPECT_EQ(form.Button1->Parent(), &form);
}

// A field is found by the component's name without regard to case, as names are.
TEST_F(Resources, AFieldBindsWhateverTheCaseOfTheName) {
  Embed(
      "object TestForm1: TTestForm\n"
      "  object BUTTON1: TButton\n"
      "  end\n"
      "end\n");
  TTestForm form(nullptr);
  ASSERT_NE(form.Button1, nullptr);
  EXPECT_EQ(form.Button1->Name(), "BUTTON1");
}

TEST_F(Resources, AFieldOfAnotherClassIsAReadError) {
  Embed(
      "object TestForm1: TTestForm\n"
      "  object Button1: TPanel\n"
      "  end\n"
      "end\n");
  try {
    TTestForm form(nullptr);
    FAIL();
  } catch (const tk::EReadError& e) {
    // Byte 25 is where Button1 starts: 4 for the signature, 1 + 9 for the class name, 1 + 9 for
    // the form's name and 1 for the end of its empty property list.
    EXPECT_STREQ(e.what(),
                 "resource TTESTFORM: byte 25: field Button1 of TTestForm cannot hold a TPanel");
  }
}

TEST_F(Resources, AMissingDefinitionFailsOnlyWhenOneIsRequired) {
  tk::RequireDerivedFormResource = false;
  EXPECT_NO_THROW(TTestForm form(nullptr));
  tk::RequireDerivedFormResource = true;
  try {
    TTestForm form(nullptr);
    FAIL();
  } catch (const tk::EResNotFound& e) {
    EXPECT_STREQ(e.what(),
                 "Form resource TTestForm not found. For resourceless forms CreateNew constructor "
                 "must be used. See "
                 "the global variable RequireDerivedFormResource.");
  }
}

TEST_F(Resources, ABrokenResourceNamesItselfAndTheByte) {
  // A valid signature, then at byte 4 a length of 9 with nothing after it, so the name is missed
  // from byte 5 on.
  bytes_ = {'T', 'P', 'F', '0', 9};
  tk::RegisterResource("TTESTFORM", bytes_);
  try {
    TTestForm form(nullptr);
    FAIL();
  } catch (const tk::EReadError& e) {
    EXPECT_STREQ(e.what(),
                 "resource TTESTFORM: byte 5: truncated stream: class name needs 9 bytes, 0 left");
  }
}

}  // namespace
