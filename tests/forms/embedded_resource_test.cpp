#include "forms_test_support.h"

#include "flowpanel/flow_panel.h"
#include "toolkit/controls/button.h"
#include "toolkit/persistence/resources.h"

namespace {

// The program's main window class as the app declares it: nine published fields, and a
// constructor that reads the definition named after the class.
class TForm1 : public tk::TForm {
 public:
  explicit TForm1(tk::TComponent* owner) : TForm(owner, CreateNewTag{}) {
    PublishField("Button1", Button1);
    PublishField("Button8", Button8);
    PublishField("FlowPanel1", FlowPanel1);
    InitInheritedComponent();
  }
  std::string ClassName() const override { return "TForm1"; }
  tk::TButton* Button1 = nullptr;
  tk::TButton* Button8 = nullptr;
  flow::TFlowPanel* FlowPanel1 = nullptr;
};

// This test executable embeds app/Unit1.form as "TFORM1" the way the program does.
TEST(EmbeddedResource, TheBuildCompilesTheAppDefinitionIntoTheProgram) {
  const auto embedded = tk::LookupResource("TFORM1");
  ASSERT_TRUE(embedded.has_value());
  const auto expected = tk::stream::writeBinary(tk::stream::parseText(formstest::AppFormText()));
  EXPECT_TRUE(std::equal(embedded->begin(), embedded->end(), expected.begin(), expected.end()));
}

TEST(EmbeddedResource, TheMainWindowReadsItAndBindsItsFields) {
  flow::RegisterFlowPanelClasses();
  const bool saved = tk::RequireDerivedFormResource;
  tk::RequireDerivedFormResource = true;
  TForm1 form(nullptr);
  tk::RequireDerivedFormResource = saved;
  EXPECT_EQ(form.Name(), "Form1");
  ASSERT_NE(form.FlowPanel1, nullptr);
  ASSERT_NE(form.Button8, nullptr);
  EXPECT_EQ(form.Button8->Parent(), form.FlowPanel1);
  EXPECT_EQ(form.Button8->Left(), 225);
  EXPECT_EQ(form.Button8->Top(), 25);
  EXPECT_EQ(form.FlowPanel1->ControlList().Items(0)->Control(), form.Button1);
}

}  // namespace
