// Scroll positions across a pass whose first tries show other bars than the last: the content
// of a client-aligned panel that does not wrap is only known once it is laid out, so a pass may
// try without the bar it ends with, and the position asked for must survive that.
#include <gtest/gtest.h>

#include "flowpanel/flow_panel.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"

namespace {

struct Case {
  const char* name;
  flow::TFlowStyle style;
  tk::TScrollBarKind bar;
};

class ScrollPosition : public testing::TestWithParam<Case> {};

TEST_P(ScrollPosition, SurvivesTriesWithoutTheBar) {
  const Case& c = GetParam();
  const bool horizontal = c.bar == tk::sbHorizontal;
  tk::TForm form(nullptr, tk::TCustomForm::CreateNewTag{});
  form.SetBounds(0, 0, 300, 150);
  form.SetAutoScroll(true);
  auto* panel = new flow::TFlowPanel(&form);
  panel->SetBevelOuter(tk::bvNone);
  panel->SetAlign(tk::alClient);
  panel->SetFlowStyle(c.style);
  panel->SetAutoWrap(false);  // one row (column) of eight: 600 wide, or 200 tall
  panel->SetParent(&form);
  for (int i = 0; i < 8; ++i) {
    auto* b = new tk::TButton(&form);
    b->SetBounds(0, 0, 75, 25);
    b->SetParent(panel);
  }
  tk::TControlScrollBar& bar = horizontal ? form.HorzScrollBar() : form.VertScrollBar();
  ASSERT_TRUE(bar.visible);

  form.ScrollTo(c.bar, 24);
  EXPECT_EQ(bar.position, 24);
  EXPECT_EQ(horizontal ? panel->Left() : panel->Top(), -24) << "the content moved with it";

  // Once the content fits the bar goes, and with it the position.
  form.SetBounds(0, 0, 700, 250);
  EXPECT_FALSE(bar.visible);
  EXPECT_EQ(bar.position, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, ScrollPosition,
    testing::Values(Case{"Row", flow::fsLeftRightTopBottom, tk::sbHorizontal},
                    Case{"Column", flow::fsTopBottomLeftRight, tk::sbVertical}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
