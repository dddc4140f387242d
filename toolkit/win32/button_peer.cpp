#include "toolkit/win32/button_peer.h"

#include "toolkit/win32/wide.h"

namespace tk::win32 {

ButtonPeer::ButtonPeer(TButton& button, HINSTANCE instance, HFONT font) : Peer(button) {
  const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | BS_PUSHBUTTON |
                      (button.TabStop() ? WS_TABSTOP : 0) | (button.Visible() ? WS_VISIBLE : 0);
  HWND hwnd = CreateWindowExW(0, L"BUTTON", Widen(button.Caption()).c_str(), style, button.Left(),
                              button.Top(), button.Width(), button.Height(), ParentHandle(button),
                              nullptr, instance, nullptr);
  if (hwnd == nullptr) return;
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  Attach(hwnd);
  // Subclassed for Enter, the wheel, focus, and the window's end when its parent goes first.
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
}

ButtonPeer::~ButtonPeer() {
  if (hwnd_ != nullptr && original_ != nullptr)
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
}

void ButtonPeer::Command(WORD code) {
  if (code == BN_CLICKED) control_.Click();
}

LRESULT CALLBACK ButtonPeer::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<ButtonPeer*>(FromHandle(hwnd));
  if (self == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  const WNDPROC original = self->original_;
  switch (msg) {
    case WM_GETDLGCODE:
      // Enter clicks the focused button, as in a dialog: the dialog navigation of the event
      // loop hands the key to the button instead of looking for a default button.
      if (wParam == VK_RETURN)
        return CallWindowProcW(original, hwnd, msg, wParam, lParam) | DLGC_WANTMESSAGE;
      break;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        // The notification a click sends, so that it takes the same way to the model.
        SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                     reinterpret_cast<LPARAM>(hwnd));
        return 0;
      }
      break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      return PassWheelToParent(hwnd, msg, wParam, lParam);
    case WM_SETFOCUS:
      self->FocusReceived();
      break;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
      self->Detach();
      break;
    default:
      break;
  }
  return CallWindowProcW(original, hwnd, msg, wParam, lParam);
}

}  // namespace tk::win32
