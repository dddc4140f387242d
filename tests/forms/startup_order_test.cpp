// A program whose own global constructor reads and writes a definition: the registry and the
// identifier lists behind it must exist then, whatever order the globals are built in. This file
// is linked ahead of the libraries, so its global is built before theirs would be.
#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "flowpanel/flow_registration.h"
#include "toolkit/controls/form.h"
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

TEST(StartUpOrder, AGlobalConstructorReadsAndWritesAsMainDoes) {
  EXPECT_EQ(g_atStartUp, ReadAndWrite());
  EXPECT_EQ(g_atStartUp.rfind("error: ", 0), std::string::npos) << g_atStartUp;
}

}  // namespace
