// Native-side helpers for the Win32 tests: window handles of controls, rectangles in a
// parent's client coordinates, resizing from outside, and running the event loop briefly.
#pragma once

#include <windows.h>

#include <ostream>
#include <string>

#include "toolkit/controls/backend.h"
#include "toolkit/controls/control.h"
#include "toolkit/win32/peer.h"

namespace win32_test {

inline HWND Handle(const tk::TControl* control) {
  auto* peer = control == nullptr ? nullptr : dynamic_cast<tk::win32::Peer*>(control->Peer());
  return peer == nullptr ? nullptr : peer->Handle();
}

struct Rect {
  long left, top, right, bottom;
  friend bool operator==(const Rect&, const Rect&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
  }
};

inline Rect ToRect(const RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}
inline Rect ModelRect(const tk::TControl& c) {
  return {c.Left(), c.Top(), long{c.Left()} + c.Width(), long{c.Top()} + c.Height()};
}

// The window's rectangle in the client coordinates of its parent window.
inline Rect RectInParent(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return ToRect(r);
}

inline Rect ClientRect(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return ToRect(r);
}

// Sizes a top-level window so that its client area is width x height, as a user or another
// program would: the model hears of it through the window's messages only.
inline void SetClientSize(HWND hwnd, int width, int height) {
  RECT r{0, 0, width, height};
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
  SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Runs the backend's event loop until the messages posted so far are handled.
inline void Drain(tk::Backend& backend) {
  PostQuitMessage(0);
  backend.RunEventLoop();
}

// Posts a press of key (with Shift held or not) to the focused window and lets the event loop
// handle it.
inline void PressKey(tk::Backend& backend, WPARAM key, bool shift = false) {
  BYTE keys[256];
  GetKeyboardState(keys);
  const BYTE oldShift = keys[VK_SHIFT];
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(keys);
  PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
  PostMessageW(GetFocus(), WM_KEYUP, key, 0xC0000001);
  Drain(backend);
  keys[VK_SHIFT] = oldShift;
  SetKeyboardState(keys);
}

inline void PressTab(tk::Backend& backend, bool shift) {
  PressKey(backend, VK_TAB, shift);
}

// Turns the mouse wheel by delta (WHEEL_DELTA a notch, positive away from the user) over
// target, or tilts it (positive to the right), as the system delivers it: to one window, which
// leaves it to its parent when it does not scroll itself.
inline void TurnWheel(HWND target, int delta, bool tilt = false) {
  RECT r;
  GetWindowRect(target, &r);
  SendMessageW(target, tilt ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL,
               MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
               MAKELPARAM(r.left + 1, r.top + 1));
}

// Lines (or, tilted, characters) one notch of the wheel scrolls, as the user set it.
inline int WheelLinesPerNotch(bool tilt = false) {
  UINT lines = 3;
  SystemParametersInfoW(tilt ? SPI_GETWHEELSCROLLCHARS : SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  return static_cast<int>(lines);
}

inline std::wstring Text(HWND hwnd) {
  wchar_t buf[256] = {};
  GetWindowTextW(hwnd, buf, 256);
  return buf;
}

inline std::wstring ClassOf(HWND hwnd) {
  wchar_t buf[64] = {};
  GetClassNameW(hwnd, buf, 64);
  return buf;
}

}  // namespace win32_test
