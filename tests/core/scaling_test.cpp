// Scaling a form to another pixel density: every pixel-valued property of every control,
// whatever layer its class comes from.
#include <gtest/gtest.h>

#include "flowpanel/flow_panel.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"

namespace {

TEST(Scaling, EveryPixelSettingOfAFlowPanelFollowsTheDensity) {
  tk::TForm form(nullptr, tk::TCustomForm::CreateNewTag{});
  form.SetBounds(10, 20, 302, 150);
  auto* panel = new flow::TFlowPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(0, 0, 302, 150);
  panel->SetBorderWidth(4);
  panel->SetControlGap(4);
  panel->SetRowGap(4);
  panel->BorderSpacing().SetAround(4);
  auto* button = new tk::TButton(&form);
  button->SetBounds(0, 0, 75, 25);
  button->BorderSpacing().SetLeft(2);
  button->SetParent(panel);

  form.ScaleForPPI(144);

  EXPECT_EQ(panel->BorderWidth(), 6);
  EXPECT_EQ(panel->ControlGap(), 6);
  EXPECT_EQ(panel->RowGap(), 6);
  EXPECT_EQ(panel->BorderSpacing().Around(), 6);
  EXPECT_EQ(button->BorderSpacing().Left(), 3);
  EXPECT_EQ(button->Width(), 113) << "75 * 1.5, rounded half away from zero";
  EXPECT_EQ(button->Height(), 38);
  // A window keeps its place on the screen; only its size follows.
  EXPECT_EQ(form.Left(), 10);
  EXPECT_EQ(form.Top(), 20);
  EXPECT_EQ(form.Width(), 453);
}

}  // namespace
