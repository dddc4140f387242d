#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"
#include "toolkit/controls/kept_error.h"
#include "toolkit/win32/button_peer.h"
#include "toolkit/win32/form_peer.h"
#include "toolkit/win32/panel_peer.h"
#include "toolkit/win32/win32_backend.h"
#include "toolkit/win32/window_class.h"

namespace tk::win32 {

namespace {

class Win32Backend final : public Backend {
 public:
  Win32Backend() : instance_(GetModuleHandleW(nullptr)) {
    // With the manifest's dependency on common controls 6 this selects the themed buttons.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    RegisterWindowClasses(instance_);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
      font_ = CreateFontIndirectW(&metrics.lfMessageFont);
    if (font_ == nullptr) font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }

  ~Win32Backend() override {
    if (font_ != nullptr && font_ != GetStockObject(DEFAULT_GUI_FONT)) DeleteObject(font_);
  }

  std::unique_ptr<ControlPeer> CreatePeer(TControl& control) override {
    if (auto* form = dynamic_cast<TCustomForm*>(&control))
      return std::make_unique<FormPeer>(*form, instance_);
    if (auto* button = dynamic_cast<TButton*>(&control))
      return std::make_unique<ButtonPeer>(*button, instance_, font_);
    if (auto* container = dynamic_cast<TWinControl*>(&control))
      return std::make_unique<PanelPeer>(*container, instance_);
    // A control without a window of its own has nothing to mirror.
    return std::make_unique<Peer>(control);
  }

  int ScreenPixelsPerInch() const override {
    HDC screen = GetDC(nullptr);
    const int ppi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return ppi > 0 ? ppi : 96;
  }

  int RunEventLoop() override {
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
      if (got == -1) return 1;
      // Dialog navigation: Tab and Shift+Tab move the focus along the tab stops of the
      // top-level window the message belongs to.
      HWND root = msg.hwnd != nullptr ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
      if (root != nullptr && IsDialogMessageW(root, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    RethrowKeptError();
    return static_cast<int>(msg.wParam);
  }

  void Quit(int status) override { PostQuitMessage(status); }

 private:
  HINSTANCE instance_;
  HFONT font_ = nullptr;
};

}  // namespace

std::unique_ptr<Backend> CreateWin32Backend() {
  return std::make_unique<Win32Backend>();
}

}  // namespace tk::win32
