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
  // Subclassed only to hear of the window's end when its parent goes first.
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
  if (msg == WM_SETFOCUS) self->FocusReceived();
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    self->Detach();
  }
  return CallWindowProcW(original, hwnd, msg, wParam, lParam);
}

}  // namespace tk::win32
