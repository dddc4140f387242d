#include "toolkit/win32/panel_peer.h"

#include "toolkit/controls/panel.h"
#include "toolkit/win32/frame_paint.h"

namespace tk::win32 {

void PanelPeer::RegisterClass(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // The frame follows the edges, so any size change repaints the whole window.
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  RegisterClassExW(&wc);
}

PanelPeer::PanelPeer(TWinControl& control, HINSTANCE instance) : Peer(control) {
  const DWORD style =
      WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (control.Visible() ? WS_VISIBLE : 0);
  // Control-parent: dialog navigation descends into the panel's children.
  HWND hwnd = CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, L"", style, control.Left(),
                              control.Top(), control.Width(), control.Height(),
                              ParentHandle(control), nullptr, instance, nullptr);
  Attach(hwnd);
}

void PanelPeer::Paint(HDC dc) const {
  const auto* panel = dynamic_cast<const TCustomPanel*>(&control_);
  if (panel == nullptr) return;
  RECT r;
  GetClientRect(hwnd_, &r);
  PaintPanelFrame(dc, r, *panel);
}

LRESULT CALLBACK PanelPeer::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<PanelPeer*>(FromHandle(hwnd));
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (self != nullptr) self->Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: {
      // Painting into a caller's device context, as for printing or capturing the window.
      HDC dc = reinterpret_cast<HDC>(wParam);
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      if (self != nullptr) self->Paint(dc);
      return 0;
    }
    case WM_COMMAND:
      if (ForwardCommand(wParam, lParam)) return 0;
      break;
    case WM_NCDESTROY:
      if (self != nullptr) self->Detach();
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace tk::win32
