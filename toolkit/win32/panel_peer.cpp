/*
 * Creates the child window for a container and draws its frame on request. Both paint messages end
 * in Paint, which works on whatever device context it is given; other messages go on to
 * Peer::Handle.
 */
#include "toolkit/win32/panel_peer.h"

#include "toolkit/controls/panel.h"
#include "toolkit/win32/frame_paint.h"

namespace tk::win32 {

PanelPeer::PanelPeer(TWinControl& control, HINSTANCE instance) : Peer(control) {
  const DWORD style =
      WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (control.Visible() ? WS_VISIBLE : 0);
  // Control-parent: dialog navigation descends into the panel's children.
  HWND hwnd = CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, L"", style, control.Left(),
                              control.Top(), control.Width(), control.Height(),
                              ParentHandle(control), nullptr, instance, nullptr);
  // Messages sent during CreateWindowExW find no peer yet and get default handling; Handle runs
  // only for those arriving after this call.
  Attach(hwnd);
}

void PanelPeer::Paint(HDC dc) const {
  const auto* panel = dynamic_cast<const TCustomPanel*>(&control_);
  if (panel == nullptr) return;
  RECT r;
  GetClientRect(hwnd_, &r);
  PaintPanelFrame(dc, r, *panel);
}

LRESULT PanelPeer::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      Paint(dc);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: {
      // Painting into a caller's device context, as for printing or capturing the window.
      HDC dc = reinterpret_cast<HDC>(wParam);
      RECT r;
      GetClientRect(hwnd_, &r);
      // No BeginPaint runs on this path to have the background erased, so it is filled here before
      // the frame is drawn over it.
      FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      Paint(dc);
      return 0;
    }
    default:
      return Peer::Handle(msg, wParam, lParam);
  }
}

}  // namespace tk::win32
