// A program whose own global constructors read and write a definition and keep an error: the
// registry, the identifier lists behind it and the kept error must exist then, whatever order
// the globals are built in. This file is linked ahead of the libraries, so in a static build its
// globals are built before theirs would be.
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>

#include "flowpanel/flow_registration.h"
#include "toolkit/controls/form.h"
#include "toolkit/controls/kept_error.h"
#include "toolkit/persistence/component_reader.h"
#include "toolkit/persistence/component_writer.h"
#include "toolkit/persistence/stream/definition.h"

namespace {

// Every identifier list the toolkit and the flow panel register, one value of each.
constexpr const char* kDefinition = R"(object Form1: TForm
  Width = 400
  Height = 200
  ClientWidth = 400
  ClientHeight = 200
  Position = poScreenCenter
  BorderStyle = bsDialog
  BorderIcons = [biSystemMenu]
  WindowState = wsMaximized
  object FlowPanel1: TFlowPanel
    Left = 0
    Top = 0
    Width = 400
    Height = 200
    Align = alClient
    Anchors = [akLeft, akTop]
    BevelOuter = bvLowered
    ControlList = <
      item
        Control = Button1
        WrapAfter = waForce
        Index = 0
      end>
    FlowLayout = tlCenter
    FlowStyle = fsRightLeftBottomTop
    FlowJustify = fjSpaceAround
    RowDistribution = rdEnd
    TabOrder = 0
    object Button1: TButton
      Left = 0
      Top = 0
      Width = 75
      Height = 25
      TabOrder = 0
    end
  end
end
)";

// The definition read into a form and written again, or the error that stopped it.
std::string ReadAndWrite() {
  try {
    flow::RegisterFlowPanelClasses();
    tk::TForm form(nullptr, tk::TCustomForm::CreateNewTag{});
    tk::ReadComponent(tk::stream::parseText(kDefinition), form);
    return tk::stream::printText(tk::WriteComponent(form));
  } catch (const std::exception& e) {
    return std::string("error: ") + e.what();
  }
}

const std::string g_atStartUp = ReadAndWrite();

// No backend runs yet: the error is only kept.
const bool g_keptAtStartUp = [] {
  tk::KeepError(std::make_exception_ptr(std::runtime_error("kept at start-up")));
  return true;
}();

TEST(StartUpOrder, AGlobalConstructorReadsAndWritesAsMainDoes) {
  EXPECT_EQ(g_atStartUp, ReadAndWrite());
  EXPECT_EQ(g_atStartUp.rfind("error: ", 0), std::string::npos) << g_atStartUp;
}

TEST(StartUpOrder, AnErrorKeptByAGlobalConstructorIsRaisedLater) {
  ASSERT_TRUE(g_keptAtStartUp);
  try {
    tk::RethrowKeptError();
    FAIL() << "the error kept at start-up was lost";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "kept at start-up");
  }
  EXPECT_NO_THROW(tk::RethrowKeptError()) << "raised once";
}

}  // namespace
