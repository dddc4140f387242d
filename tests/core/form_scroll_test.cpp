// Automatic scrolling of a form: which scroll bars show for the content, their ranges, that a
// resize lays the flow out once, that every control can be scrolled into view, and that bars
// which take each other's room settle instead of flipping.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "flowpanel/flow_panel.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"

namespace {

constexpr int32_t kBar = 17;

// The main window built in code: a frameless flow panel filling the client area and eight
// 75x25 buttons, on a form that scrolls automatically with bars 17 pixels thick.
class ScrollForm : public tk::TForm {
 public:
  ScrollForm() : tk::TForm(nullptr, CreateNewTag{}) {
    SetScrollBarThickness(kBar);
    SetAutoScroll(true);
    SetBounds(0, 0, 302, 150);
    panel = new flow::TFlowPanel(this);
    panel->SetBevelOuter(tk::bvNone);
    panel->SetAlign(tk::alClient);
    panel->SetParent(this);
    for (int i = 0; i < 8; ++i) AddButton();
  }

  tk::TButton* AddButton(int32_t width = 75) {
    auto* b = new tk::TButton(this);
    b->SetBounds(0, 0, width, 25);
    b->SetParent(panel);
    buttons.push_back(b);
    return b;
  }

  void Resize(int32_t width, int32_t height = 150) { NativeClientResized(width, height); }

  // Buttons per row, rows from the top.
  std::vector<int> Rows() const {
    std::map<int32_t, int> byTop;
    for (const tk::TButton* b : buttons)
      if (b->Visible()) ++byTop[b->Top()];
    std::vector<int> rows;
    for (const auto& [top, count] : byTop) rows.push_back(count);
    return rows;
  }

  // A control's rectangle in the form's client coordinates.
  static tk::TRect InForm(const tk::TControl& c) {
    int32_t left = c.Left(), top = c.Top();
    for (const tk::TWinControl* p = c.Parent(); p != nullptr && p->Parent() != nullptr;
         p = p->Parent()) {
      left += p->Left();
      top += p->Top();
    }
    return {left, top, left + c.Width(), top + c.Height()};
  }

  bool InView(const tk::TControl& c) const {
    const tk::TRect r = InForm(c), client = ClientRect();
    return r.left >= client.left && r.top >= client.top && r.right <= client.right &&
           r.bottom <= client.bottom;
  }

  flow::TFlowPanel* panel = nullptr;
  std::vector<tk::TButton*> buttons;
};

struct SizeCase {
  int32_t width, height;
  bool horz, vert;
  std::vector<int> rows;
  int32_t horzRange, vertRange;  // content extents
};

class FormScrollSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FormScrollSizes, BarsRangesAndRows) {
  const SizeCase& c = GetParam();
  ScrollForm form;
  form.Resize(c.width, c.height);
  EXPECT_EQ(form.HorzScrollBar().visible, c.horz);
  EXPECT_EQ(form.VertScrollBar().visible, c.vert);
  EXPECT_EQ(form.Rows(), c.rows);
  const tk::TRect client = form.ClientRect();
  EXPECT_EQ(client.Width(), c.width - (c.vert ? kBar : 0));
  EXPECT_EQ(client.Height(), c.height - (c.horz ? kBar : 0));
  EXPECT_EQ(form.HorzScrollBar().contentExtent, c.horzRange);
  EXPECT_EQ(form.VertScrollBar().contentExtent, c.vertRange);
  EXPECT_EQ(form.HorzScrollBar().clientExtent, client.Width());
  EXPECT_EQ(form.VertScrollBar().clientExtent, client.Height());
  // The panel covers the whole content, so no button lies outside its parent.
  EXPECT_EQ(form.panel->Width(), c.horzRange);
  EXPECT_EQ(form.panel->Height(), c.vertRange);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, FormScrollSizes,
    ::testing::Values(SizeCase{302, 150, false, false, {4, 4}, 302, 150},
                      SizeCase{300, 150, false, false, {3, 3, 2}, 300, 150},
                      // Eight rows of 25 need 200: a vertical bar, and the flow gets 150 - 17.
                      SizeCase{150, 150, false, true, {1, 1, 1, 1, 1, 1, 1, 1}, 133, 200},
                      SizeCase{100, 150, false, true, {1, 1, 1, 1, 1, 1, 1, 1}, 83, 200},
                      // Narrower than a button once the vertical bar is in: both bars.
                      SizeCase{80, 150, true, true, {1, 1, 1, 1, 1, 1, 1, 1}, 75, 200},
                      // Tall enough for one column of eight: no bar.
                      SizeCase{100, 200, false, false, {1, 1, 1, 1, 1, 1, 1, 1}, 100, 200}));

TEST(FormScroll, EveryButtonCanBeScrolledIntoView) {
  ScrollForm form;
  form.Resize(100, 150);
  ASSERT_TRUE(form.VertScrollBar().visible);
  EXPECT_TRUE(form.InView(*form.buttons[0]));
  EXPECT_FALSE(form.InView(*form.buttons[7]));
  form.ScrollTo(tk::sbVertical, 1000);
  EXPECT_EQ(form.VertScrollBar().position, 50) << "clamped to content - client";
  EXPECT_EQ(form.panel->Top(), -50);
  EXPECT_TRUE(form.InView(*form.buttons[7]));
  EXPECT_EQ(ScrollForm::InForm(*form.buttons[7]).bottom, 150);
  form.ScrollTo(tk::sbVertical, -5);
  EXPECT_EQ(form.VertScrollBar().position, 0);
  EXPECT_EQ(form.panel->Top(), 0);
  form.ScrollTo(tk::sbHorizontal, 30);
  EXPECT_EQ(form.HorzScrollBar().position, 0) << "no horizontal bar, nothing to scroll";
}

TEST(FormScroll, ScrollingMovesThePanelWithoutReflowing) {
  ScrollForm form;
  form.Resize(100, 150);
  const uint64_t passes = form.panel->LayoutPassCount();
  for (int32_t pos : {10, 50, 20, 0}) {
    form.ScrollTo(tk::sbVertical, pos);
    EXPECT_EQ(form.panel->Top(), -pos);
  }
  EXPECT_EQ(form.panel->LayoutPassCount(), passes);
}

TEST(FormScroll, FocusScrollsTheFocusedButtonIntoView) {
  ScrollForm form;
  form.Resize(100, 150);
  form.NativeFocusChanged(form.buttons[7]);
  EXPECT_EQ(form.ActiveControl(), form.buttons[7]);
  EXPECT_EQ(form.VertScrollBar().position, 50);
  EXPECT_TRUE(form.InView(*form.buttons[7]));
  form.NativeFocusChanged(form.buttons[4]);  // rows 100..125: already in view
  EXPECT_EQ(form.VertScrollBar().position, 50);
  form.NativeFocusChanged(form.buttons[0]);
  EXPECT_EQ(form.VertScrollBar().position, 0);
}

TEST(FormScroll, ActiveControlIsForgottenWhenFreed) {
  ScrollForm form;
  form.NativeFocusChanged(form.buttons[2]);
  delete form.buttons[2];
  EXPECT_EQ(form.ActiveControl(), nullptr);
}

TEST(FormScroll, BarGoesWhenTheButtonsFitAgain) {
  ScrollForm form;
  form.Resize(100, 150);
  form.ScrollTo(tk::sbVertical, 50);
  form.Resize(302, 150);
  EXPECT_FALSE(form.VertScrollBar().visible);
  EXPECT_EQ(form.VertScrollBar().position, 0);
  EXPECT_EQ(form.panel->BoundsRect(), (tk::TRect{0, 0, 302, 150}));
  EXPECT_EQ(form.Rows(), (std::vector<int>{4, 4}));
}

TEST(FormScroll, ShrinkingKeepsThePositionInRange) {
  ScrollForm form;
  form.Resize(100, 100);
  form.ScrollTo(tk::sbVertical, 100);
  EXPECT_EQ(form.VertScrollBar().position, 100);
  form.Resize(100, 150);
  EXPECT_EQ(form.VertScrollBar().position, 50);
  EXPECT_EQ(form.panel->Top(), -50);
}

TEST(FormScroll, EachResizeLaysTheFlowOutOnce) {
  ScrollForm form;
  // Bars come (150) and go (302) along the way; the bars are chosen before anything moves.
  for (int32_t width : {300, 150, 100, 302, 150, 302}) {
    const uint64_t passes = form.panel->LayoutPassCount();
    form.Resize(width);
    EXPECT_EQ(form.panel->LayoutPassCount(), passes + 1) << "resize to " << width;
  }
}

TEST(FormScroll, ContentThatGrowsAtRunTimeGetsABar) {
  ScrollForm form;
  ASSERT_FALSE(form.VertScrollBar().visible);
  // Four a row would need eight rows of 25; beside the bar (285 wide) three a row need 11.
  while (form.buttons.size() < 32) form.AddButton();
  EXPECT_TRUE(form.VertScrollBar().visible);
  EXPECT_EQ(form.Rows().front(), 3);
  EXPECT_EQ(form.VertScrollBar().contentExtent, 275);
  form.panel->SetFlowStyle(flow::fsTopBottomLeftRight);
  // Columns of five fill 7 x 75 = 525 across: a horizontal bar instead.
  EXPECT_TRUE(form.HorzScrollBar().visible);
  EXPECT_FALSE(form.VertScrollBar().visible);
  EXPECT_EQ(form.HorzScrollBar().contentExtent, 525);
}

TEST(FormScroll, WithoutAutoScrollTheButtonsOverflow) {
  ScrollForm form;
  form.Resize(100, 150);
  form.SetAutoScroll(false);
  EXPECT_FALSE(form.VertScrollBar().visible);
  EXPECT_EQ(form.panel->BoundsRect(), (tk::TRect{0, 0, 100, 150}));
  EXPECT_EQ(form.buttons[7]->Top(), 175);
}

TEST(FormScroll, ThicknessReportedLaterRelaysOut) {
  ScrollForm form;
  form.Resize(100, 150);
  form.SetScrollBarThickness(30);
  EXPECT_EQ(form.ClientRect().Width(), 70);
  EXPECT_EQ(form.panel->Width(), 75) << "a button overhangs: the content is as wide as it";
  EXPECT_TRUE(form.HorzScrollBar().visible);
}

// A free control far out and a panel that does not know its height for a width.
TEST(FormScroll, FreeControlsAndPlainPanelsScrollToo) {
  tk::TForm form(nullptr, tk::TForm::CreateNewTag{});
  form.SetScrollBarThickness(kBar);
  form.SetAutoScroll(true);
  form.SetBounds(0, 0, 200, 100);
  auto* free = new tk::TButton(&form);
  free->SetBounds(250, 300, 75, 25);
  free->SetParent(&form);
  EXPECT_TRUE(form.HorzScrollBar().visible);
  EXPECT_TRUE(form.VertScrollBar().visible);
  EXPECT_EQ(form.HorzScrollBar().contentExtent, 325);
  EXPECT_EQ(form.VertScrollBar().contentExtent, 325);
  form.ScrollTo(tk::sbVertical, 100);
  EXPECT_EQ(free->Top(), 200) << "free controls move with the content";
  form.ScrollTo(tk::sbVertical, 0);
  EXPECT_EQ(free->Top(), 300);

  auto* panel = new tk::TPanel(&form);
  panel->SetAlign(tk::alClient);
  panel->SetParent(&form);
  free->SetParent(panel);
  // In the panel's own coordinates now; the panel grows to show it.
  EXPECT_EQ(panel->Width(), 326) << "the button's right edge plus the bevel";
  EXPECT_EQ(panel->Height(), 326);
}

// A control whose need shrinks when it gets less room, the kind of content that makes a bar
// undo itself: 200 high at 100 or more wide, else 100 high.
class Contrary : public tk::TWinControl {
 public:
  using tk::TWinControl::TWinControl;
  bool HeightForWidth(int32_t width, int32_t& height) const override {
    height = width >= 100 ? 200 : 100;
    return true;
  }
};

TEST(FormScroll, BarsThatUndoThemselvesSettle) {
  tk::TForm form(nullptr, tk::TForm::CreateNewTag{});
  form.SetScrollBarThickness(kBar);
  form.SetAutoScroll(true);
  form.SetBounds(0, 0, 110, 150);
  auto* c = new Contrary(&form);
  c->SetAlign(tk::alClient);
  c->SetParent(&form);
  // Without a bar it needs 200 > 150; with one it gets 93 and needs 100: the bar stays.
  EXPECT_TRUE(form.VertScrollBar().visible);
  for (int i = 0; i < 3; ++i) {
    form.Realign();
    EXPECT_TRUE(form.VertScrollBar().visible) << "no flip on pass " << i;
  }
  EXPECT_EQ(form.ClientRect().Width(), 93);
  EXPECT_EQ(c->Width(), 93);
}

// The alignment's measuring mode, which the scrolling form predicts its content with, says
// what placing then gives: a client flow panel beside stacks on every side is placed exactly
// as tall (wide, in columns) as the measure said it needs at the width (height) it is given.
class Aligned : public tk::TWinControl {
 public:
  using tk::TWinControl::MeasureAlignment;
  using tk::TWinControl::TWinControl;
};

struct MeasureCase {
  const char* name;
  flow::TFlowStyle style;
  int32_t width, height;  // the area measured
  int64_t needWidth, needHeight;
};

class AlignmentMeasure : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(AlignmentMeasure, EqualsWhatPlacingGives) {
  const MeasureCase& c = GetParam();
  Aligned box(nullptr);
  box.SetBounds(0, 0, c.width, c.height);
  auto stacked = [&box](tk::TAlign align, int32_t w, int32_t h, int32_t around) {
    auto* b = new tk::TButton(&box);
    b->SetBounds(0, 0, w, h);
    b->BorderSpacing().SetAround(around);
    b->SetAlign(align);
    b->SetParent(&box);
  };
  stacked(tk::alTop, 10, 20, 2);     // 24 high
  stacked(tk::alBottom, 10, 10, 0);  // 10 high
  stacked(tk::alLeft, 30, 10, 0);    // 30 wide
  stacked(tk::alRight, 5, 10, 0);    // 5 wide
  auto* panel = new flow::TFlowPanel(&box);
  panel->SetBevelOuter(tk::bvNone);
  panel->SetFlowStyle(c.style);
  panel->BorderSpacing().SetAround(1);
  panel->SetAlign(tk::alClient);
  panel->SetParent(&box);
  for (int i = 0; i < 8; ++i) {
    auto* b = new tk::TButton(&box);
    b->SetBounds(0, 0, 75, 25);
    b->SetParent(panel);
  }
  const auto need = box.MeasureAlignment(box.ClientRect());
  EXPECT_EQ(need.width, c.needWidth);
  EXPECT_EQ(need.height, c.needHeight);
  // Given what it needs, the panel's rows fill it exactly.
  const bool rows = flow::IsRowStyle(c.style);
  box.SetBounds(0, 0, rows ? c.width : static_cast<int32_t>(need.width),
                rows ? static_cast<int32_t>(need.height) : c.height);
  int32_t cross = 0;
  if (rows) {
    ASSERT_TRUE(panel->HeightForWidth(panel->Width(), cross));
    EXPECT_EQ(panel->Height(), cross);
  } else {
    ASSERT_TRUE(panel->WidthForHeight(panel->Height(), cross));
    EXPECT_EQ(panel->Width(), cross);
  }
}

// Rows: the panel gets 302 - 35 - 2 = 265 (three buttons a row, three rows) or 163 (two a
// row, four rows), beside 34 of stacks and 2 of its spacing. Columns: it gets 150 - 34 - 2 =
// 114 (four a column, two columns) or 64 (two a column, four columns), beside 35 and 2.
INSTANTIATE_TEST_SUITE_P(
    Stacks, AlignmentMeasure,
    ::testing::Values(MeasureCase{"RowsWide", flow::fsLeftRightTopBottom, 302, 50, 35, 111},
                      MeasureCase{"RowsNarrow", flow::fsLeftRightTopBottom, 200, 50, 35, 136},
                      MeasureCase{"ColumnsTall", flow::fsTopBottomLeftRight, 50, 150, 187, 34},
                      MeasureCase{"ColumnsShort", flow::fsTopBottomLeftRight, 50, 100, 337, 34}),
    [](const ::testing::TestParamInfo<MeasureCase>& p) { return std::string(p.param.name); });

}  // namespace
