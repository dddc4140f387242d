// Native places through the Win32 backend: on a scrolling form of many buttons, windows far
// from the client area keep their place while the model moves them, and every window that can
// be seen stands where the model says, after random resizes and scroll-bar use, when a control
// is scrolled into view, and when Tab takes the focus to a control out of view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flowpanel/flow_panel.h"
#include "native.h"
#include "tests/core/scrolling_flow.h"
#include "tests/model/random.h"
#include "toolkit/controls/application.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"
#include "toolkit/win32/win32_backend.h"

namespace {

using win32_test::Drain;
using win32_test::Handle;
using win32_test::ModelRect;
using win32_test::Rect;

tk::Backend& TheBackend() {
  static std::unique_ptr<tk::Backend> backend = tk::win32::CreateWin32Backend();
  return *backend;
}

class CodeForm : public tk::TForm {
 public:
  explicit CodeForm(tk::TComponent* owner) : tk::TForm(owner, CreateNewTag{}) {}
};

bool Meets(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// 300 tab-stop buttons in a frameless flow panel aligned to the top of a form that scrolls.
class Win32NativePlaces : public ::testing::Test {
 protected:
  static constexpr int kButtons = 300;

  void SetUp() override {
    tk::SetCurrentBackend(&TheBackend());
    app = std::make_unique<tk::TApplication>(nullptr);
    app->CreateForm(form);
    form->SetCaption("Places");
    form->SetBounds(40, 40, 320, 200);
    auto content = test_support::FillScrollingForm(*form, kButtons);
    panel = content.panel;
    buttons = content.buttons;
    form->Show();
    hwnd = Handle(form);
    ASSERT_NE(hwnd, nullptr);
    Drain(TheBackend());
  }
  void TearDown() override {
    app.reset();
    tk::SetCurrentBackend(nullptr);
  }

  void Resize(int width, int height) {
    win32_test::SetClientSize(hwnd, width, height);
    Drain(TheBackend());
  }

  // The window's rectangle in the form's client area.
  Rect InForm(HWND w) const {
    RECT r;
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
    return win32_test::ToRect(r);
  }

  // Every button whose window, or whose model rectangle, meets the client area stands where
  // the model says; returns how many windows stand elsewhere.
  int CheckSeenInPlace(const std::string& what) const {
    const Rect client = win32_test::ClientRect(hwnd);
    EXPECT_EQ(win32_test::RectInParent(Handle(panel)), ModelRect(*panel)) << what;
    const Rect panelAt = InForm(Handle(panel));
    int elsewhere = 0;
    for (const tk::TButton* b : buttons) {
      const Rect native = win32_test::RectInParent(Handle(b));
      const Rect model = ModelRect(*b);
      if (native != model) ++elsewhere;
      const Rect wanted{model.left + panelAt.left, model.top + panelAt.top,
                        model.right + panelAt.left, model.bottom + panelAt.top};
      if (!Meets(InForm(Handle(b)), client) && !Meets(wanted, client)) continue;
      EXPECT_EQ(native, model) << what << ": " << b->Name();
    }
    return elsewhere;
  }

  bool Shown(const tk::TControl& c) const {
    const Rect r = InForm(Handle(&c)), client = win32_test::ClientRect(hwnd);
    return r.left >= client.left && r.top >= client.top && r.right <= client.right &&
           r.bottom <= client.bottom;
  }

  std::unique_ptr<tk::TApplication> app;
  CodeForm* form = nullptr;
  flow::TFlowPanel* panel = nullptr;
  std::vector<tk::TButton*> buttons;
  HWND hwnd = nullptr;
};

TEST_F(Win32NativePlaces, SeenWindowsFollowRandomResizesAndScrolls) {
  model::Random rnd(11);
  int elsewhere = 0;
  for (int step = 0; step < 30; ++step) {
    std::string what = "step " + std::to_string(step);
    if (rnd.Chance(50)) {
      const auto w = static_cast<int>(rnd.Between(120, 600));
      const auto h = static_cast<int>(rnd.Between(80, 400));
      what += ": resized to " + std::to_string(w) + "x" + std::to_string(h);
      Resize(w, h);
    } else {
      const auto pages = rnd.Between(0, 12);
      what += ": scrolled " + std::to_string(pages) + " pages from the top";
      SendMessageW(hwnd, WM_VSCROLL, SB_TOP, 0);
      for (int i = 0; i < pages; ++i) SendMessageW(hwnd, WM_VSCROLL, SB_PAGEDOWN, 0);
      Drain(TheBackend());
    }
    elsewhere += CheckSeenInPlace(what);
  }
  EXPECT_GT(elsewhere, 0) << "no window was ever left behind";
}

TEST_F(Win32NativePlaces, ScrollingToAnyButtonShowsItInPlace) {
  // Three buttons a row, then five: most move far outside the client area.
  Resize(250, 150);
  Resize(420, 150);
  ASSERT_GT(CheckSeenInPlace("re-flowed"), 0);
  for (int i : {kButtons - 1, 0, kButtons / 2, kButtons - 2, 1}) {
    const tk::TButton* b = buttons[static_cast<size_t>(i)];
    form->ScrollInView(*b);
    Drain(TheBackend());
    EXPECT_EQ(win32_test::RectInParent(Handle(b)), ModelRect(*b)) << "scrolled to " << i;
    EXPECT_TRUE(Shown(*b)) << "scrolled to " << i;
    CheckSeenInPlace("scrolled to " + std::to_string(i));
  }
}

TEST_F(Win32NativePlaces, TabToAButtonOutOfViewBringsItIntoViewInPlace) {
  Resize(250, 150);
  Resize(420, 150);
  SetFocus(Handle(buttons[0]));
  Drain(TheBackend());
  ASSERT_EQ(GetFocus(), Handle(buttons[0]));
  // Shift+Tab from the first goes round to the last, far below.
  win32_test::PressTab(TheBackend(), true);
  ASSERT_EQ(GetFocus(), Handle(buttons.back()));
  EXPECT_EQ(form->ActiveControl(), buttons.back());
  EXPECT_EQ(win32_test::RectInParent(Handle(buttons.back())), ModelRect(*buttons.back()));
  EXPECT_TRUE(Shown(*buttons.back()));
  CheckSeenInPlace("back-tabbed to the last");
  win32_test::PressTab(TheBackend(), false);
  EXPECT_EQ(GetFocus(), Handle(buttons[0]));
  EXPECT_EQ(form->VertScrollBar().position, 0);
  CheckSeenInPlace("tabbed to the first");
}

}  // namespace
