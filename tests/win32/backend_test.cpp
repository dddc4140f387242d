// The Win32 backend against forms built in code: native windows follow the model, native
// events reach the model, dialog navigation, closing, panel frames.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "flowpanel/flow_panel.h"
#include "native.h"
#include "toolkit/controls/application.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/win32/win32_backend.h"

namespace {

using win32_test::ClassOf;
using win32_test::Drain;
using win32_test::Handle;
using win32_test::ModelRect;
using win32_test::Rect;
using win32_test::RectInParent;
using win32_test::Text;

// One backend per process: window classes are registered once.
tk::Backend& TheBackend() {
  // Created on the first call and kept until the process ends, so the tests share one backend and
  // one thread message queue. Whatever a test leaves posted there would meet the next test's event
  // loop.
  static std::unique_ptr<tk::Backend> backend = tk::win32::CreateWin32Backend();
  return *backend;
}

// The program's window, built in code: a frameless flow panel filling the client area and
// eight 75x25 buttons.
class CodeForm : public tk::TForm {
 public:
  explicit CodeForm(tk::TComponent* owner) : tk::TForm(owner, CreateNewTag{}) {
    SetName("Form1");
    SetCaption("Form1");
    // Left and top place the outer window on the screen, but 302x150 is the size of the client
    // area, as NativeWindowsMirrorTheModel checks.
    SetBounds(389, 232, 302, 150);
    panel = new flow::TFlowPanel(this);
    panel->SetName("FlowPanel1");
    panel->SetBevelOuter(tk::bvNone);
    panel->SetAlign(tk::alClient);
    panel->SetParent(this);
    // Four buttons take 300 of the 302 pixels, so the eight form two rows of four. The positions
    // expected in the tests follow from this width.
    for (int i = 1; i <= 8; ++i) {
      // The form is the owner and the panel the parent. The vector holds plain pointers that this
      // class never deletes, with Button1 at index 0.
      auto* b = new tk::TButton(this);
      b->SetName("Button" + std::to_string(i));
      b->SetCaption("Button" + std::to_string(i));
      b->SetParent(panel);
      buttons.push_back(b);
    }
  }
  flow::TFlowPanel* panel = nullptr;
  std::vector<tk::TButton*> buttons;
};

class Win32Form : public ::testing::Test {
 protected:
  void SetUp() override {
    // The backend must be current before the application and form exist, because showing the form
    // creates its native windows through it.
    tk::SetCurrentBackend(&TheBackend());
    app = std::make_unique<tk::TApplication>(nullptr);
    app->CreateForm(form);
    form->Show();
    hwnd = Handle(form);
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use hwnd
    // without checking it again.
    ASSERT_NE(hwnd, nullptr);
  }
  void TearDown() override {
    // Teardown runs in the reverse order of SetUp: the application goes while the backend is still
    // current, and the fixture never deletes form itself.
    app.reset();
    tk::SetCurrentBackend(nullptr);
  }
  // The index is zero-based, so Button(4) is the window captioned Button5. The handle is looked up
  // on each call and is null once the control has no native window.
  HWND Button(int i) const { return Handle(form->buttons[static_cast<size_t>(i)]); }

  std::unique_ptr<tk::TApplication> app;
  CodeForm* form = nullptr;
  HWND hwnd = nullptr;
};

TEST_F(Win32Form, NativeWindowsMirrorTheModel) {
  EXPECT_EQ(Text(hwnd), L"Form1");
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(win32_test::ClientRect(hwnd), (Rect{0, 0, 302, 150}));
  RECT outer;
  GetWindowRect(hwnd, &outer);
  EXPECT_EQ(outer.left, 389);
  EXPECT_EQ(outer.top, 232);
  const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  // WS_CAPTION is made of two style bits, so the masked value is compared with the whole constant;
  // a test for non-zero would pass with just one of them set.
  for (LONG_PTR bit : {WS_CAPTION, WS_THICKFRAME, WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX})
    EXPECT_EQ(style & bit, bit) << std::hex << bit;

  HWND panel = Handle(form->panel);
  EXPECT_EQ(GetParent(panel), hwnd);
  EXPECT_EQ(RectInParent(panel), (Rect{0, 0, 302, 150}));
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    HWND b = Button(i);
    EXPECT_EQ(GetParent(b), panel);
    EXPECT_EQ(_wcsicmp(ClassOf(b).c_str(), L"Button"), 0);
    EXPECT_EQ(Text(b), L"Button" + std::to_wstring(i + 1));
    EXPECT_TRUE(GetWindowLongPtrW(b, GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(RectInParent(b), ModelRect(*form->buttons[static_cast<size_t>(i)]));
  }
  // The first row ends at 4 * 75 = 300, and a fifth button would need 375 of the 302 pixels, so
  // index 4 starts the second row at y = 25.
  EXPECT_EQ(RectInParent(Button(4)), (Rect{0, 25, 75, 50}));
}

TEST_F(Win32Form, ModelChangesReachTheWindows) {
  form->SetCaption("Renamed");
  EXPECT_EQ(Text(hwnd), L"Renamed");
  form->buttons[1]->SetVisible(false);
  EXPECT_FALSE(IsWindowVisible(Button(1)));
  // The hidden button leaves the flow: Button3 moves up to its place.
  EXPECT_EQ(RectInParent(Button(2)), (Rect{75, 0, 150, 25}));
  form->buttons[2]->SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(Button(2)));
  form->SetBounds(100, 120, 400, 200);
  RECT outer;
  GetWindowRect(hwnd, &outer);
  EXPECT_EQ(outer.left, 100);
  EXPECT_EQ(outer.top, 120);
  EXPECT_EQ(win32_test::ClientRect(hwnd), (Rect{0, 0, 400, 200}));
  EXPECT_EQ(RectInParent(Handle(form->panel)), (Rect{0, 0, 400, 200}));
}

TEST_F(Win32Form, NativeResizeAndMoveReachTheModel) {
  // At 300 the fourth button would end exactly on the right edge, 3 * 75 + 75. The panel wraps a
  // button that touches the edge, so index 3 is expected at (0,25), while at 302 it stays in the
  // first row.
  win32_test::SetClientSize(hwnd, 300, 150);
  EXPECT_EQ(form->ClientWidth(), 300);
  EXPECT_EQ(form->panel->Width(), 300);
  EXPECT_EQ(RectInParent(Button(3)), (Rect{0, 25, 75, 50}));
  SetWindowPos(hwnd, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(form->Left(), 50);
  EXPECT_EQ(form->Top(), 60);
  // A later size change from the model keeps the window where it was moved to.
  form->SetClientWidth(280);
  RECT outer;
  GetWindowRect(hwnd, &outer);
  EXPECT_EQ(outer.left, 50);
  EXPECT_EQ(outer.top, 60);
}

TEST_F(Win32Form, TabAndShiftTabWalkTheButtonsInTabOrder) {
  EXPECT_EQ(GetFocus(), Button(0));
  for (int i = 1; i <= 8; ++i) {
    win32_test::PressTab(TheBackend(), false);
    // The remainder covers the wrap: the eighth press leaves the last button and comes back to
    // index 0.
    EXPECT_EQ(GetFocus(), Button(i % 8)) << "after " << i << " Tab presses";
  }
  for (int i = 1; i <= 8; ++i) {
    win32_test::PressTab(TheBackend(), true);
    // Backwards, the first press wraps from index 0 to (8 - 1) % 8 = 7, and the eighth gives (8 -
    // 8) % 8 = 0 again.
    EXPECT_EQ(GetFocus(), Button((8 - i) % 8)) << "after " << i << " Shift+Tab presses";
  }
}

TEST_F(Win32Form, TabOrderChangesReorderNavigation) {
  // The tab order by index becomes 4, 0, 1, 2, 3, 5, 6, 7, so Tab from 4 must reach 0 and
  // Shift+Tab must return.
  form->buttons[4]->SetTabOrder(0);
  SetFocus(Button(4));
  win32_test::PressTab(TheBackend(), false);
  EXPECT_EQ(GetFocus(), Button(0));
  win32_test::PressTab(TheBackend(), true);
  EXPECT_EQ(GetFocus(), Button(4));
  // Index 6 keeps its place in the order but no longer stops the focus, so Tab from 5 lands on 7.
  form->buttons[6]->SetTabStop(false);
  SetFocus(Button(5));
  win32_test::PressTab(TheBackend(), false);
  EXPECT_EQ(GetFocus(), Button(7));
}

TEST_F(Win32Form, ClicksReachTheModelOnlyWhenEnabled) {
  int clicks = 0;
  form->buttons[0]->OnClick = [&](tk::TControl&) { ++clicks; };
  // SendMessageW returns only after the click has been handled, so the counter can be read without
  // running the event loop.
  SendMessageW(Button(0), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  form->buttons[0]->SetEnabled(false);
  SendMessageW(Button(0), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Win32Form, EnterClicksTheFocusedButtonAsInADialog) {
  std::vector<int> clicks(8);
  // Each handler copies its index but refers to the local vector, so no click may arrive after the
  // test body has ended.
  for (size_t i = 0; i < 8; ++i)
    form->buttons[i]->OnClick = [&clicks, i](tk::TControl&) { ++clicks[i]; };
  SetFocus(Button(2));
  win32_test::PressKey(TheBackend(), VK_RETURN);
  EXPECT_EQ(clicks, (std::vector<int>{0, 0, 1, 0, 0, 0, 0, 0}));
  // Tab still moves on, and Enter follows the focus.
  win32_test::PressTab(TheBackend(), false);
  ASSERT_EQ(GetFocus(), Button(3));
  win32_test::PressKey(TheBackend(), VK_RETURN);
  EXPECT_EQ(clicks, (std::vector<int>{0, 0, 1, 1, 0, 0, 0, 0}));
  // Space, the button's own key, still clicks it once.
  win32_test::PressKey(TheBackend(), VK_SPACE);
  EXPECT_EQ(clicks, (std::vector<int>{0, 0, 1, 2, 0, 0, 0, 0}));
}

TEST_F(Win32Form, TheWheelScrollsTheFormFromAnyOfItsWindows) {
  form->SetAutoScroll(true);
  // A width of 100 leaves room for one button a row: eight rows of 25 make 200, which is 50 more
  // than the height of 150.
  win32_test::SetClientSize(hwnd, 100, 150);
  const tk::TControlScrollBar& bar = form->VertScrollBar();
  ASSERT_TRUE(bar.visible);
  ASSERT_EQ(bar.contentExtent - bar.clientExtent, 50) << "eight rows of 25 in 150";
  const int notch = win32_test::WheelLinesPerNotch() * bar.increment;
  // The notch size depends on the user's wheel setting. With scrolling turned off it is 0, and
  // with a page per notch the setting reads as -1, so either stops the test here.
  ASSERT_GT(notch, 0);
  // The form, the panel and the first and last buttons each receive the wheel message directly;
  // from a child window it has to find its way up to the form.
  const HWND targets[] = {hwnd, Handle(form->panel), Button(0), Button(7)};
  for (HWND target : targets) {
    SCOPED_TRACE(win32_test::ClassOf(target));
    // Each target starts from the top. If a notch were 24, the positions would run 24, then 50 at
    // the end, then 26.
    form->ScrollTo(tk::sbVertical, 0);
    win32_test::TurnWheel(target, -WHEEL_DELTA);
    EXPECT_EQ(bar.position, std::min(50, notch)) << "a notch towards the user";
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_POS;
    GetScrollInfo(hwnd, SB_VERT, &si);
    EXPECT_EQ(si.nPos, bar.position) << "the native bar follows";
    win32_test::TurnWheel(target, -10 * WHEEL_DELTA);
    EXPECT_EQ(bar.position, 50) << "stops at the end";
    win32_test::TurnWheel(target, WHEEL_DELTA);
    EXPECT_EQ(bar.position, std::max(0, 50 - notch)) << "a notch away from the user";
  }
}

TEST_F(Win32Form, PartsOfAWheelNotchAddUpUntilTheyMakeALine) {
  form->SetAutoScroll(true);
  win32_test::SetClientSize(hwnd, 100, 150);
  const tk::TControlScrollBar& bar = form->VertScrollBar();
  const int lines = win32_test::WheelLinesPerNotch();
  // For 1 to 6 lines, WHEEL_DELTA (120) divides evenly into half lines, such as 120 / 3 / 2 = 20.
  // With 7 the division gives 8, and two parts of 8 fall short of a line.
  if (lines < 1 || lines > 6) GTEST_SKIP() << "expects 1 to 6 lines a notch, not " << lines;
  // Half a line at a time: two parts make one line of bar.increment.
  const int half = WHEEL_DELTA / lines / 2;
  win32_test::TurnWheel(Button(0), -half);
  EXPECT_EQ(bar.position, 0);
  win32_test::TurnWheel(Button(0), -half);
  EXPECT_EQ(bar.position, bar.increment);
  // Turning back forgets the part of a line left over from the other way.
  win32_test::TurnWheel(Button(0), -half);
  win32_test::TurnWheel(Button(0), half);
  EXPECT_EQ(bar.position, bar.increment);
  // This second half line back completes a line only if the earlier leftover was dropped. With 3
  // lines a notch, a kept -20 would cancel the first +20, and this +20 alone would leave the
  // position unchanged.
  win32_test::TurnWheel(Button(0), half);
  EXPECT_EQ(bar.position, 0);
}

TEST_F(Win32Form, TheWheelScrollsSidewaysWhenOnlyTheHorizontalBarShows) {
  form->SetAutoScroll(true);
  // Without alClient the panel keeps its own size when the form is resized, so it can be wider
  // than the client area: 600 - 300 leaves 300 to scroll. Its height of 100 needs no vertical bar.
  form->panel->SetAlign(tk::alNone);
  form->panel->SetBounds(0, 0, 600, 100);
  win32_test::SetClientSize(hwnd, 300, 150);
  const tk::TControlScrollBar& bar = form->HorzScrollBar();
  ASSERT_TRUE(bar.visible);
  ASSERT_FALSE(form->VertScrollBar().visible);
  ASSERT_EQ(bar.contentExtent - bar.clientExtent, 300) << "a panel twice as wide as the form";
  const int notch = win32_test::WheelLinesPerNotch() * bar.increment;
  win32_test::TurnWheel(Button(0), -WHEEL_DELTA);
  EXPECT_EQ(bar.position, notch) << "the wheel towards the user goes right";
  // Tilting has its own user setting, in characters a notch, so its step can differ from that of
  // the vertical wheel.
  const int chars = win32_test::WheelLinesPerNotch(true) * bar.increment;
  win32_test::TurnWheel(Button(0), WHEEL_DELTA, true);
  EXPECT_EQ(bar.position, notch + chars) << "tilted to the right";
  win32_test::TurnWheel(Button(0), -WHEEL_DELTA, true);
  EXPECT_EQ(bar.position, notch) << "tilted to the left";
}

TEST_F(Win32Form, TheWheelLeavesAFormWithoutScrollBarsAlone) {
  form->SetAutoScroll(true);
  ASSERT_FALSE(form->VertScrollBar().visible);
  // Scrolling would shift the child windows, so an unchanged rectangle shows that nothing moved,
  // beyond the two positions reading 0.
  const Rect before = RectInParent(Button(0));
  win32_test::TurnWheel(Button(0), -WHEEL_DELTA);
  win32_test::TurnWheel(Button(0), WHEEL_DELTA, true);
  EXPECT_EQ(form->VertScrollBar().position, 0);
  EXPECT_EQ(form->HorzScrollBar().position, 0);
  EXPECT_EQ(RectInParent(Button(0)), before);
}

TEST_F(Win32Form, AnErrorInAHandlerEndsTheEventLoopAndReachesItsCaller) {
  form->buttons[0]->OnClick = [](tk::TControl&) { throw tk::EInvalidOperation("boom"); };
  // Posted rather than sent, so that the handler runs inside RunEventLoop. The exception then has
  // to get out of a window procedure called by the system and reach the caller of the loop.
  PostMessageW(Button(0), BM_CLICK, 0, 0);
  try {
    TheBackend().RunEventLoop();
    FAIL() << "the error did not come through";
  } catch (const tk::EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "boom");
  }
  // The error is raised once; the next loop runs normally.
  form->buttons[0]->OnClick = nullptr;
  PostMessageW(Button(0), BM_CLICK, 0, 0);
  // Drain queues a quit behind the posted click, so the loop handles the click first. An error
  // still held from before would be thrown out of this call and fail the test.
  Drain(TheBackend());
  EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST_F(Win32Form, CloseRequestEndsTheEventLoop) {
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(TheBackend().RunEventLoop(), 0);
  EXPECT_TRUE(app->Terminated());
  EXPECT_FALSE(IsWindowVisible(hwnd));
}

TEST_F(Win32Form, WindowDestroyedFromOutsideEndsTheEventLoop) {
  // Taken before the window is destroyed, because Handle returns null once the peer has let go of
  // its window.
  HWND panel = Handle(form->panel);
  // Destroying the form's window also destroys its child windows, and the call returns when that
  // is done. The loop below therefore starts with the window already gone and must still end.
  DestroyWindow(hwnd);
  EXPECT_EQ(TheBackend().RunEventLoop(), 0);
  EXPECT_TRUE(app->Terminated());
  EXPECT_FALSE(IsWindow(panel));
  // The peers let go of their windows; tearing the model down touches none of them.
  EXPECT_EQ(Handle(form), nullptr);
  EXPECT_EQ(Handle(form->buttons[0]), nullptr);
}

TEST_F(Win32Form, FreeingTheFormDestroysItsWindows) {
  std::vector<HWND> windows{hwnd, Handle(form->panel)};
  for (int i = 0; i < 8; ++i) windows.push_back(Button(i));
  // From here form and its controls are dangling pointers, so the checks use only the window
  // handles collected above.
  delete form;
  for (HWND w : windows) EXPECT_FALSE(IsWindow(w));
  // Freeing the window did not post a quit: the next loop runs until asked to stop.
  PostMessageW(nullptr, WM_NULL, 0, 0);
  Drain(TheBackend());
}

// Colour of one pixel of the panel as it paints itself into a bitmap.
class PanelPixels {
 public:
  // Has the panel draw into a memory bitmap through WM_PRINTCLIENT, so the pixels don't depend on
  // what covers the window on screen.
  explicit PanelPixels(HWND panel) {
    const Rect r = win32_test::ClientRect(panel);
    width_ = static_cast<int>(r.right);
    height_ = static_cast<int>(r.bottom);
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    // The bitmap is made from the screen's context because a new memory context holds a monochrome
    // bitmap, and one compatible with that would lose the colours.
    bitmap_ = CreateCompatibleBitmap(screen, width_, height_);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    SendMessageW(panel, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
  }
  ~PanelPixels() {
    // The bitmap must be selected out of the context before it is deleted, which is why the
    // constructor keeps the previous object.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  COLORREF At(int x, int y) const {
    // Negative coordinates count from the far edge: in a panel 302 wide, x = -1 reads column 301.
    return GetPixel(dc_, x < 0 ? width_ + x : x, y < 0 ? height_ + y : y);
  }

 private:
  int width_ = 0, height_ = 0;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST_F(Win32Form, PanelPaintsOuterBevelBorderAndInnerBevel) {
  flow::TFlowPanel* p = form->panel;
  p->SetBevelOuter(tk::bvRaised);
  p->SetBevelInner(tk::bvLowered);
  p->SetBevelWidth(2);
  p->SetBorderWidth(3);
  // The pixels are a snapshot taken here, so the bevel and border must be set first. From the
  // left, columns 0-1 are the outer bevel, 2-4 the border, 5-6 the inner bevel, and the inside
  // starts at 7.
  const PanelPixels px(Handle(p));
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // A raised bevel is light at the top left and dark at the bottom right; a lowered one is the
  // reverse, hence the swapped colours of the inner bevel in the cases.
  const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  struct Case {
    int x, y;
    COLORREF want;
    const char* what;
  } cases[] = {
      {0, 0, light, "outer raised bevel, top left"},
      {1, 10, light, "outer raised bevel, second line"},
      {-1, -1, dark, "outer raised bevel, bottom right"},
      {-2, 10, dark, "outer raised bevel, right side, second line"},
      {2, 10, face, "border"},
      {4, 10, face, "border, last line"},
      {5, 10, dark, "inner lowered bevel, left"},
      {6, 6, dark, "inner lowered bevel, top left, second line"},
      {-6, 10, light, "inner lowered bevel, right"},
      {7, 10, face, "inside the frame"},
  };
  for (const Case& c : cases) EXPECT_EQ(px.At(c.x, c.y), c.want) << c.what;
  // The buttons sit inside the frame: 2 + 3 + 2 pixels in.
  EXPECT_EQ(RectInParent(Button(0)), (Rect{7, 7, 82, 32}));
}

}  // namespace
