#include "forms_test_support.h"

#include "flowpanel/flow_panel.h"
#include "toolkit/controls/button.h"
#include "toolkit/persistence/component_writer.h"

namespace {

using formstest::FormFixture;
using tk::stream::parseText;
using tk::stream::printText;

class ComponentWriter : public FormFixture {};

// Stands for the program's form class, which only adds published fields.
class TForm1 : public tk::TForm {
 public:
  TForm1() : TForm(nullptr, CreateNewTag{}) {}
  std::string ClassName() const override { return "TForm1"; }
};

// Read into components and written back, the app's definition comes out as it went in.
TEST_F(ComponentWriter, WritesTheAppDefinitionBackUnchanged) {
  const std::string text = formstest::AppFormText();
  TForm1 form;
  tk::ReadComponent(parseText(text), form);
  const tk::stream::StoredObject written = tk::WriteComponent(form);
  EXPECT_EQ(printText(written), text);
  EXPECT_EQ(tk::stream::writeBinary(written), tk::stream::writeBinary(parseText(text)));
}

TEST_F(ComponentWriter, OmitsValuesAtTheirStoredDefault) {
  auto* button = new tk::TButton(form_.get());
  button->SetName("Button1");
  button->SetParent(form_.get());
  EXPECT_EQ(printText(tk::WriteComponent(*form_)),
            "object TForm\n"
            "  Left = 0\n"
            "  Top = 0\n"
            "  Width = 320\n"
            "  Height = 240\n"
            "  ClientWidth = 320\n"
            "  ClientHeight = 240\n"
            "  object Button1: TButton\n"
            "    Left = 0\n"
            "    Top = 0\n"
            "    Width = 75\n"
            "    Height = 25\n"
            "    TabOrder = 0\n"
            "  end\n"
            "end\n");
}

TEST_F(ComponentWriter, WhatItWritesReadsBackToTheSameComponents) {
  Read(formstest::AppFormText());
  auto* panel = dynamic_cast<flow::TFlowPanel*>(form_->FindComponent("FlowPanel1"));
  ASSERT_NE(panel, nullptr);
  panel->SetFlowStyle(flow::fsTopBottomRightLeft);
  panel->SetAutoWrap(false);
  panel->SetBorderWidth(3);
  panel->SetControlGap(2);
  panel->SetFlowJustify(flow::fjSpaceBetween);
  panel->ControlList().Items(2)->SetWrapAfter(flow::waForbid);
  auto* button = dynamic_cast<tk::TControl*>(form_->FindComponent("Button5"));
  button->BorderSpacing().SetAround(4);
  button->SetVisible(false);
  const std::string first = printText(tk::WriteComponent(*form_));
  EXPECT_NE(first.find("    AutoWrap = False\n"), std::string::npos);
  EXPECT_NE(first.find("    ControlGap = 2\n"), std::string::npos);
  EXPECT_NE(first.find("    FlowJustify = fjSpaceBetween\n"), std::string::npos);
  EXPECT_NE(first.find("      BorderSpacing.Around = 4\n"), std::string::npos);

  tk::TForm again(nullptr, tk::TCustomForm::CreateNewTag{});
  tk::ReadComponent(parseText(first), again);
  EXPECT_EQ(printText(tk::WriteComponent(again)), first);
}

}  // namespace

namespace {

// A control the flow panel grew keeps its own size in what is written, so reading the result
// back grows it from the same size again rather than from the grown one.
TEST_F(ComponentWriter, WritesAGrownControlsOwnSize) {
  auto* panel = new flow::TFlowPanel(form_.get());
  panel->SetName("FlowPanel1");
  panel->SetBevelOuter(tk::bvNone);
  panel->SetParent(form_.get());
  panel->SetBounds(0, 0, 300, 100);
  auto* button = new tk::TButton(form_.get());
  button->SetName("Button1");
  button->SetBounds(0, 0, 75, 25);
  button->SetParent(panel);
  panel->ControlList().Items(0)->SetGrow(1);
  ASSERT_EQ(button->Width(), 300) << "grown over the whole row";

  auto buttonPart = [&] {
    const std::string text = printText(tk::WriteComponent(*form_));
    return text.substr(text.find("object Button1"));
  };
  EXPECT_NE(buttonPart().find("Width = 75\n"), std::string::npos) << buttonPart();

  // Once the control is given a size from outside, that size is its own and is written.
  panel->ControlList().Items(0)->SetGrow(0);
  button->SetWidth(120);
  EXPECT_NE(buttonPart().find("Width = 120\n"), std::string::npos) << buttonPart();
}

}  // namespace

namespace {

// Panels nested in code, each inside the one before, the outermost on the form.
void NestPanels(tk::TForm& form, int count) {
  tk::TWinControl* parent = &form;
  for (int i = 0; i < count; ++i) {
    auto* panel = new tk::TPanel(&form);
    panel->SetName("Panel" + std::to_string(i + 1));
    panel->SetParent(parent);
    parent = panel;
  }
}

// A definition nests at most 64 levels, the form being the first: the writer refuses more
// before it descends, however deep the controls go (100,000 levels overflowed the stack; fewer
// here, since placing each panel walks up its ancestors).
TEST_F(ComponentWriter, RefusesNestingPastTheReadersLimit) {
  NestPanels(*form_, 63);
  const std::string text = printText(tk::WriteComponent(*form_));
  tk::TForm again(nullptr, tk::TCustomForm::CreateNewTag{});
  EXPECT_EQ(tk::ReadComponent(parseText(text), again).size(), 63u);
  EXPECT_EQ(tk::stream::readBinary(tk::stream::writeBinary(tk::WriteComponent(again))),
            parseText(text));

  // A flow panel's list and its entries are two levels more.
  for (const int depth : {60, 61}) {
    SCOPED_TRACE(depth);
    tk::TForm form(nullptr, tk::TCustomForm::CreateNewTag{});
    NestPanels(form, depth);
    auto* flowPanel = new flow::TFlowPanel(&form);
    flowPanel->SetName("FlowPanel1");
    flowPanel->SetParent(
        dynamic_cast<tk::TWinControl*>(form.FindComponent("Panel" + std::to_string(depth))));
    auto* button = new tk::TButton(&form);
    button->SetName("Button1");
    button->SetParent(flowPanel);
    if (depth == 60) {
      EXPECT_NO_THROW(tk::stream::writeBinary(tk::WriteComponent(form)));
      continue;
    }
    try {
      tk::WriteComponent(form);
      ADD_FAILURE() << "wrote entries 65 levels deep";
    } catch (const tk::EWriteError& e) {
      EXPECT_STREQ(
          e.what(),
          "property ControlList of FlowPanel1: TFlowPanel is nested deeper than 64 levels");
    }
  }

  for (const int depth : {64, 10'000}) {
    SCOPED_TRACE(depth);
    tk::TForm deep(nullptr, tk::TCustomForm::CreateNewTag{});
    NestPanels(deep, depth);
    try {
      tk::WriteComponent(deep);
      ADD_FAILURE() << "wrote " << depth << " nested panels";
    } catch (const tk::EWriteError& e) {
      EXPECT_STREQ(e.what(), "object Panel64: TPanel is nested deeper than 64 levels");
    }
  }
}

// A caption set in code holds any bytes: those that are not UTF-8 are written as they are, in
// text and binary, and read back the same.
TEST_F(ComponentWriter, WritesACaptionOfAnyBytes) {
  auto* button = new tk::TButton(form_.get());
  button->SetName("Button1");
  button->SetParent(form_.get());
  for (const std::string caption : {"\xFF"
                                    "ab\xC3",
                                    "Gr\xC3\xBC\xC3\x9F"
                                    "e",
                                    "\x80"}) {
    button->SetCaption(caption);
    const tk::stream::StoredObject written = tk::WriteComponent(*form_);
    for (const auto& tree : {parseText(printText(written)),
                             tk::stream::readBinary(tk::stream::writeBinary(written))}) {
      tk::TForm again(nullptr, tk::TCustomForm::CreateNewTag{});
      tk::ReadComponent(tree, again);
      EXPECT_EQ(dynamic_cast<tk::TButton*>(again.FindComponent("Button1"))->Caption(), caption);
    }
  }
}

// A panel the form owns but that is out of the form (its parent freed, or taken out in code) is
// written under the form with what it holds: read back, its children are still its own.
TEST_F(ComponentWriter, APanelOutsideTheFormKeepsItsChildren) {
  auto* outer = new tk::TPanel(form_.get());
  outer->SetName("Outer");
  outer->SetParent(form_.get());
  auto* inner = new tk::TPanel(form_.get());
  inner->SetName("Inner");
  inner->SetParent(outer);
  auto* button = new tk::TButton(form_.get());
  button->SetName("Button1");
  button->SetParent(inner);
  delete outer;
  ASSERT_EQ(inner->Parent(), nullptr);

  tk::TForm again(nullptr, tk::TCustomForm::CreateNewTag{});
  tk::ReadComponent(parseText(printText(tk::WriteComponent(*form_))), again);
  auto* innerAgain = dynamic_cast<tk::TPanel*>(again.FindComponent("Inner"));
  auto* buttonAgain = dynamic_cast<tk::TButton*>(again.FindComponent("Button1"));
  ASSERT_NE(innerAgain, nullptr);
  ASSERT_NE(buttonAgain, nullptr);
  EXPECT_EQ(innerAgain->Parent(), &again) << "read into the form, as every object is";
  EXPECT_EQ(buttonAgain->Parent(), innerAgain);
}

// A control given a second entry of one panel and then moved to another panel is listed by the
// second panel alone: what is written reads back.
TEST_F(ComponentWriter, AControlGivenASecondEntryLeavesWithNoEntryBehind) {
  flow::TFlowPanel* panels[2];
  for (int i = 0; i < 2; ++i) {
    panels[i] = new flow::TFlowPanel(form_.get());
    panels[i]->SetName("FlowPanel" + std::to_string(i + 1));
    panels[i]->SetParent(form_.get());
  }
  auto* button = new tk::TButton(form_.get());
  button->SetName("Button1");
  button->SetParent(panels[0]);
  panels[0]->ControlList().Add()->SetControl(button);
  button->SetParent(panels[1]);
  EXPECT_FALSE(panels[0]->ControlList().Lists(button));

  const std::string written = printText(tk::WriteComponent(*form_));
  tk::TForm again(nullptr, tk::TCustomForm::CreateNewTag{});
  tk::ReadComponent(parseText(written), again);
  auto* panelAgain = dynamic_cast<flow::TFlowPanel*>(again.FindComponent("FlowPanel2"));
  ASSERT_NE(panelAgain, nullptr);
  EXPECT_EQ(panelAgain->ControlList().IndexOfControl(
                dynamic_cast<tk::TControl*>(again.FindComponent("Button1"))),
            0);
  EXPECT_EQ(printText(tk::WriteComponent(again)), written);
}

// A definition refers to components by name: a list entry naming an unnamed control is refused
// when written, saying which (an empty name was written, which the stream writers refused).
TEST_F(ComponentWriter, RefusesAReferenceToAnUnnamedControl) {
  auto* panel = new flow::TFlowPanel(form_.get());
  panel->SetName("FlowPanel1");
  panel->SetParent(form_.get());
  auto* button = new tk::TButton(form_.get());
  button->SetParent(panel);
  ASSERT_EQ(panel->ControlList().Items(0)->Control(), button);
  try {
    tk::WriteComponent(*form_);
    ADD_FAILURE() << "wrote a reference to an unnamed button";
  } catch (const tk::EWriteError& e) {
    EXPECT_STREQ(e.what(),
                 "property Control of item 0 of ControlList of FlowPanel1: TFlowPanel names an "
                 "unnamed TButton, which a definition cannot refer to");
  }
  button->SetName("Button1");
  EXPECT_NE(printText(tk::WriteComponent(*form_)).find("Control = Button1\n"), std::string::npos);
}

}  // namespace
