// The program's real main window under the Win32 backend: TForm1 created from the "TFORM1"
// RCDATA resource this executable carries (built like the program's, with its manifest),
// resized from outside, navigated with Tab, scrolled, closed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/Unit1.h"
#include "flowpanel/flow_registration.h"
#include "native.h"
#include "toolkit/controls/application.h"
#include "toolkit/controls/platform.h"
#include "toolkit/core/exceptions.h"

namespace {

using win32_test::ClientRect;
using win32_test::Handle;
using win32_test::ModelRect;
using win32_test::Rect;
using win32_test::RectInParent;

// Created at the first call and kept until the process ends, so all the tests here share one
// backend while each gets its own application object.
tk::Backend& TheBackend() {
  static std::unique_ptr<tk::Backend> backend = tk::InstallPlatformBackend(0, nullptr);
  return *backend;
}

// Screen density the run expects (set by the wrapper that changes Wine's), 96 by default.
int ExpectedPPI() {
  // atoi gives 0 for text that is not a number. That differs from 96, so the tests with fixed
  // sizes are then skipped.
  const char* v = std::getenv("FLOW_EXPECT_PPI");
  return v != nullptr ? std::atoi(v) : 96;
}

// Starts the program anew for each test: backend, application, panel classes, main form, window.
// The tests then act on the native window and compare it with the toolkit's model of the same
// controls.
class AppWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    tk::SetCurrentBackend(&TheBackend());
    app = std::make_unique<tk::TApplication>(nullptr);
    // Comes before CreateForm, which loads a form holding a flow panel.
    flow::RegisterFlowPanelClasses();
    // Makes a missing form resource an error instead of an empty form; the last test depends on
    // it.
    tk::RequireDerivedFormResource = true;
    tk::Application->SetScaled(true);
    tk::Application->Initialize();
    tk::Application->CreateForm(Form1);
    Form1->Show();
    hwnd = Handle(Form1);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use hwnd without
    // checking it.
    ASSERT_NE(hwnd, nullptr);
  }
  void TearDown() override {
    app.reset();
    // The flag is global and outlives the application object, so it is put back by hand.
    tk::RequireDerivedFormResource = false;
  }

  // Listed in the order the panel places them and Tab visits them; both kinds of test index into
  // this list.
  std::vector<tk::TButton*> Buttons() const {
    return {Form1->Button1, Form1->Button2, Form1->Button3, Form1->Button4,
            Form1->Button5, Form1->Button6, Form1->Button7, Form1->Button8};
  }
  // Where the buttons must stand for rows of the given lengths, each button w x h.
  static std::vector<Rect> Flow(const std::vector<int>& rows, long w, long h) {
    std::vector<Rect> out;
    long top = 0;
    // One entry per row, giving its number of buttons. For rows {3, 3, 2} of 75 x 25 buttons the
    // third row starts at top 50, with its buttons at left 0 and 75.
    for (int n : rows) {
      for (int i = 0; i < n; ++i) out.push_back({i * w, top, i * w + w, top + h});
      top += h;
    }
    return out;
  }
  void ExpectButtonsAt(const std::vector<Rect>& want) const {
    const std::vector<tk::TButton*> buttons = Buttons();
    // Leaves only this helper when it fails, but guards the indexing of want below.
    ASSERT_EQ(want.size(), buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
      SCOPED_TRACE(buttons[i]->Name());
      HWND b = Handle(buttons[i]);
      // RectInParent measures against the parent window, so the positions mean what Flow computes
      // only if that parent is the panel.
      EXPECT_EQ(GetParent(b), Handle(Form1->FlowPanel1));
      EXPECT_EQ(RectInParent(b), want[i]) << "native window";
      // The native window and the model are compared separately, because either could move without
      // the other.
      EXPECT_EQ(ModelRect(*buttons[i]), want[i]) << "model";
    }
  }

  std::unique_ptr<tk::TApplication> app;
  HWND hwnd = nullptr;
};

TEST_F(AppWindow, ComesFromTheProgramsOwnResource) {
  // The definition is the executable's RCDATA resource, not a registered copy.
  EXPECT_NE(FindResourceW(nullptr, L"TFORM1", MAKEINTRESOURCEW(10)), nullptr);
  EXPECT_EQ(win32_test::Text(hwnd), L"Form1");
  // The icon is read from the window class, not from the window itself.
  EXPECT_NE(GetClassLongPtrW(hwnd, GCLP_HICON), 0u) << "the window class has the program's icon";
  // 14 is the resource type of icon groups, as 10 above is that of raw data.
  EXPECT_NE(FindResourceW(nullptr, L"MAINICON", MAKEINTRESOURCEW(14)), nullptr);
}

// The systems the process's manifest says it supports, as the system read them.
std::vector<std::wstring> SupportedSystems() {
  // Room for far more elements than expected: five of 32 bytes after an 8-byte start take 168. If
  // the call fails, the list comes back empty and the comparison in the test fails.
  std::vector<BYTE> info(1024);
  SIZE_T size = 0;
  // No context and no flag: the process's default one, from the executable's manifest.
  if (!QueryActCtxW(0, nullptr, nullptr, CompatibilityInformationInActivationContext, info.data(),
                    info.size(), &size) ||
      size < sizeof(DWORD))
    return {};
  // The data begins with the number of elements, copied out because the buffer is plain bytes.
  DWORD count = 0;
  std::memcpy(&count, info.data(), sizeof count);
  // Also keeps the division below from dividing by zero.
  if (count == 0) return {};
  // Elements of 20 bytes (id and type), or, since Windows 10, of 32 (a 64-bit version too,
  // so the array starts 8-aligned).
  const size_t start = size == sizeof(DWORD) + 20 * count ? sizeof(DWORD) : 8;
  // The element size follows from the total. With five elements, 104 bytes means a start at 4 and
  // a stride of 20; 168 bytes means a start at 8 and a stride of 32.
  const size_t stride = (size - start) / count;
  std::vector<std::wstring> ids;
  for (DWORD i = 0; i < count; ++i) {
    GUID id;
    // Only the id at the front of each element is copied; the stride steps over the rest.
    std::memcpy(&id, info.data() + start + i * stride, sizeof id);
    // A GUID in braces takes 38 characters and the terminator one more, so 40 is enough.
    wchar_t text[40] = {};
    StringFromGUID2(id, text, 40);
    ids.push_back(text);
  }
  return ids;
}

TEST_F(AppWindow, TheSystemReadsWindowsVistaTo11AsSupportedFromTheManifest) {
  // Compares the order as well as the ids, so a reordered manifest fails too.
  EXPECT_EQ(SupportedSystems(), (std::vector<std::wstring>{
                                    L"{E2011457-1546-43C5-A5FE-008DEEE3D3F0}",  // Vista
                                    L"{35138B9A-5D96-4FBD-8E2D-A2440225F93A}",  // 7
                                    L"{4A2F28E3-53B9-4441-BA9C-D69D4A4A6E38}",  // 8
                                    L"{1F676C76-80E1-4239-95BB-83D0F6D0DA78}",  // 8.1
                                    L"{8E0F7A12-BFB3-4FE8-B9A5-48FD50A15A9A}",  // 10 and 11
                                }));
}

TEST_F(AppWindow, OpensAtTheStoredPlaceAndSize) {
  // The stored numbers hold only at this density; at others the form is scaled, which a later test
  // checks.
  if (ExpectedPPI() != 96) GTEST_SKIP() << "sizes at 96 pixels per inch";
  RECT outer;
  GetWindowRect(hwnd, &outer);
  EXPECT_EQ(outer.left, 389);
  EXPECT_EQ(outer.top, 232);
  EXPECT_EQ(ClientRect(hwnd), (Rect{0, 0, 302, 150}));
  EXPECT_EQ(RectInParent(Handle(Form1->FlowPanel1)), (Rect{0, 0, 302, 150}));
  // Neither scroll bar may show, as the content fits the window.
  EXPECT_FALSE(GetWindowLongPtrW(hwnd, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
  // Four buttons of 75 take 300 of the 302 pixels, so a fifth no longer fits and starts the second
  // row.
  ExpectButtonsAt(Flow({4, 4}, 75, 25));
}

TEST_F(AppWindow, ResizingFromOutsideReflowsTheButtons) {
  if (ExpectedPPI() != 96) GTEST_SKIP() << "sizes at 96 pixels per inch";
  // Four buttons are exactly 300 wide, yet at width 300 the rows hold three, and at 150 one
  // instead of two: a row must stay narrower than the client width. The last case goes back to
  // 302, so the scroll bar must also disappear again.
  const struct {
    int width;
    std::vector<int> rows;
    bool scrolls;  // eight rows of 25 need more than the 150 pixels of height
  } cases[] = {{300, {3, 3, 2}, false},
               {150, {1, 1, 1, 1, 1, 1, 1, 1}, true},
               {100, {1, 1, 1, 1, 1, 1, 1, 1}, true},
               {302, {4, 4}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("client width " + std::to_string(c.width));
    win32_test::SetClientSize(hwnd, c.width, 150);
    // Handles the messages the resize left waiting, so that the checks see the finished layout.
    win32_test::Drain(TheBackend());
    const bool vbar = GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VSCROLL;
    EXPECT_EQ(vbar, c.scrolls);
    // The model's client size counts a shown scroll bar in, the window's leaves it out.
    const long bar = vbar ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    EXPECT_EQ(ClientRect(hwnd), (Rect{0, 0, c.width - bar, 150}));
    // The model reports the full width even while the bar takes part of the native client area.
    EXPECT_EQ(Form1->ClientWidth(), c.width);
    EXPECT_EQ(Form1->ClientHeight(), 150);
    EXPECT_EQ(Form1->VertScrollBar().visible, c.scrolls);
    ExpectButtonsAt(Flow(c.rows, 75, 25));
  }
}

TEST_F(AppWindow, OneResizeFromOutsideIsOneLayoutPass) {
  // 150 brings the scroll bar in and 302 takes it away. Both change the usable width a second
  // time, and still just one pass is allowed.
  for (int width : {300, 150, 302}) {
    // The count keeps running from the creation of the form, so only the difference is compared.
    const uint64_t before = Form1->FlowPanel1->LayoutPassCount();
    win32_test::SetClientSize(hwnd, width, 150);
    win32_test::Drain(TheBackend());
    EXPECT_EQ(Form1->FlowPanel1->LayoutPassCount() - before, 1u) << "to client width " << width;
  }
}

TEST_F(AppWindow, ScrollBarReachesTheLastButton) {
  if (ExpectedPPI() != 96) GTEST_SKIP() << "sizes at 96 pixels per inch";
  win32_test::SetClientSize(hwnd, 100, 150);
  win32_test::Drain(TheBackend());
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &si));
  // nMax is the last position inside the range, hence the 1 added to get the height of the
  // content.
  EXPECT_EQ(si.nMax + 1, 200) << "eight rows of 25";
  EXPECT_EQ(si.nPage, 150u);
  SendMessageW(hwnd, WM_VSCROLL, SB_BOTTOM, 0);
  // The furthest position is the content height less the visible page: 200 - 150 = 50.
  EXPECT_EQ(Form1->VertScrollBar().position, 50);
  GetScrollInfo(hwnd, SB_VERT, &si);
  EXPECT_EQ(si.nPos, 50);
  RECT b8;
  GetWindowRect(Handle(Form1->Button8), &b8);
  // Passing no source window means screen coordinates; the rectangle is converted as its two
  // corner points. Button8 starts at 175 in the content, so scrolled by 50 it stands at 125.
  MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&b8), 2);
  EXPECT_EQ(win32_test::ToRect(b8), (Rect{0, 125, 75, 150})) << "Button8 in the form's client area";
  SendMessageW(hwnd, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(Form1->VertScrollBar().position, 50 - Form1->VertScrollBar().increment);
  SendMessageW(hwnd, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(Form1->VertScrollBar().position, 0);
  // Tab to the last button scrolls it into view.
  SetFocus(Handle(Form1->Button7));
  // The view is back at the top, where Button8 spans 175 to 200 and is out of sight, so the focus
  // change itself has to scroll.
  win32_test::PressTab(TheBackend(), false);
  EXPECT_EQ(GetFocus(), Handle(Form1->Button8));
  EXPECT_EQ(Form1->ActiveControl(), Form1->Button8);
  GetWindowRect(Handle(Form1->Button8), &b8);
  MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&b8), 2);
  // Only requires the button to be wholly visible, without fixing how far the form scrolls.
  EXPECT_LE(b8.bottom, 150);
  EXPECT_GE(b8.top, 0);
}

TEST_F(AppWindow, TabAndShiftTabFollowButton1ToButton8) {
  const std::vector<tk::TButton*> buttons = Buttons();
  // The starting point of both loops: the first button has the focus as soon as the form is shown.
  EXPECT_EQ(GetFocus(), Handle(buttons[0]));
  for (size_t i = 1; i <= buttons.size(); ++i) {
    win32_test::PressTab(TheBackend(), false);
    // The remainder wraps the last step around: at i = 8 the index is 0, so Tab on Button8 leads
    // back to Button1.
    const tk::TButton* want = buttons[i % buttons.size()];
    EXPECT_EQ(GetFocus(), Handle(want)) << "Tab to " << want->Name();
    EXPECT_EQ(Form1->ActiveControl(), want);
  }
  for (size_t i = 1; i <= buttons.size(); ++i) {
    win32_test::PressTab(TheBackend(), true);
    // Starting again from Button1, the first Shift+Tab wraps to Button8 (index 7) and the eighth
    // is back at index 0.
    const tk::TButton* want = buttons[buttons.size() - i];
    EXPECT_EQ(GetFocus(), Handle(want)) << "Shift+Tab to " << want->Name();
  }
}

TEST_F(AppWindow, EnterClicksTheButtonTabReached) {
  const std::vector<tk::TButton*> buttons = Buttons();
  std::vector<int> clicks(buttons.size());
  // Each handler keeps its own copy of the index but shares the counters, so a click on the wrong
  // button would show in the result.
  for (size_t i = 0; i < buttons.size(); ++i)
    buttons[i]->OnClick = [&clicks, i](tk::TControl&) { ++clicks[i]; };
  for (int i = 0; i < 4; ++i) win32_test::PressTab(TheBackend(), false);
  // Four steps from Button1 lead to Button5. If the focus is elsewhere, the key press would prove
  // nothing, so the test stops here.
  ASSERT_EQ(GetFocus(), Handle(Form1->Button5));
  win32_test::PressKey(TheBackend(), VK_RETURN);
  EXPECT_EQ(clicks, (std::vector<int>{0, 0, 0, 0, 1, 0, 0, 0}));
}

TEST_F(AppWindow, TheWheelOverAButtonScrollsTheWindow) {
  if (ExpectedPPI() != 96) GTEST_SKIP() << "sizes at 96 pixels per inch";
  win32_test::SetClientSize(hwnd, 100, 150);
  win32_test::Drain(TheBackend());
  // A reference, so the later checks read the bar's current position.
  const tk::TControlScrollBar& bar = Form1->VertScrollBar();
  ASSERT_TRUE(bar.visible);
  // The distance depends on the system's wheel setting, and is capped at 50 because the content
  // cannot scroll further than 200 - 150.
  const int moved = std::min(50, win32_test::WheelLinesPerNotch() * bar.increment);
  const Rect before = RectInParent(Handle(Form1->FlowPanel1));
  // A negative turn scrolls down. It goes to a button, not to the form, so the message has to find
  // its way up to the window that scrolls.
  win32_test::TurnWheel(Handle(Form1->Button1), -WHEEL_DELTA);
  win32_test::Drain(TheBackend());
  EXPECT_EQ(bar.position, moved);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_POS;
  GetScrollInfo(hwnd, SB_VERT, &si);
  EXPECT_EQ(si.nPos, moved);
  // The native panel must really have moved, not just the numbers of the bar.
  EXPECT_EQ(RectInParent(Handle(Form1->FlowPanel1)).top, before.top - moved)
      << "the content moves up";
  win32_test::TurnWheel(Handle(Form1->Button8), WHEEL_DELTA);
  EXPECT_EQ(bar.position, 0);
}

TEST_F(AppWindow, ClosingEndsTheEventLoopWithStatusZero) {
  // Posted, not sent: the message waits in the queue until the event loop below takes it, so the
  // loop itself handles the close.
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(TheBackend().RunEventLoop(), 0);
  EXPECT_TRUE(tk::Application->Terminated());
}

// Run by the wrapper that sets Wine's screen density (FLOW_EXPECT_PPI, e.g. 120).
TEST_F(AppWindow, ScalesTheStoredSizesToTheScreenDensity) {
  const int ppi = ExpectedPPI();
  if (ppi == 96) GTEST_SKIP() << "needs a denser screen (run through at_dpi.cmake)";
  // Confirms that the screen really has the density the wrapper announced before any size is
  // compared.
  ASSERT_EQ(TheBackend().ScreenPixelsPerInch(), ppi);
  if (ppi != 120) GTEST_SKIP() << "expectations are for 120 pixels per inch";
  // 302 x 150 and 75 x 25 times 1.25, halves rounded away from zero.
  EXPECT_EQ(ClientRect(hwnd), (Rect{0, 0, 378, 188}));
  EXPECT_EQ(Form1->ClientWidth(), 378);
  EXPECT_EQ(Form1->ClientHeight(), 188);
  EXPECT_EQ(Form1->PixelsPerInch(), 120);
  // Scaled, 75 becomes 93.75 and so 94, and 25 becomes 31.25 and so 31. Four buttons take 376 of
  // 378 pixels, which keeps the rows at four.
  ExpectButtonsAt(Flow({4, 4}, 94, 31));
}

// A form class for which this executable carries no resource.
class TForm2 : public tk::TForm {
 public:
  explicit TForm2(tk::TComponent* owner) : tk::TForm(owner, CreateNewTag{}) {
    // Called from this constructor because a virtual call made while the base is being constructed
    // would not yet reach the ClassName below.
    InitInheritedComponent();
  }
  std::string ClassName() const override { return "TForm2"; }
};

TEST_F(AppWindow, AFormWithoutAResourceFailsWithResNotFound) {
  TForm2* second = nullptr;
  try {
    tk::Application->CreateForm(second);
    FAIL() << "no error";
  } catch (const tk::EResNotFound& e) {
    EXPECT_STREQ(e.what(),
                 "Form resource TForm2 not found. For resourceless forms CreateNew constructor "
                 "must be used. See the global variable RequireDerivedFormResource.");
  }
  // The failed creation must leave the caller's pointer empty and the main form as it was.
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(tk::Application->MainForm(), Form1);
}

}  // namespace
