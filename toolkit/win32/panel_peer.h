// A container's child window: panels paint their border and bevels, plain containers only
// their background. Commands of child controls are routed to the children's peers.
#pragma once

#include "toolkit/controls/wincontrol.h"
#include "toolkit/win32/peer.h"

namespace tk::win32 {

class PanelPeer : public Peer {
 public:
  static constexpr wchar_t kClassName[] = L"TkPanel";
  static void RegisterClass(HINSTANCE instance);

  PanelPeer(TWinControl& control, HINSTANCE instance);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Paint(HDC dc) const;
};

}  // namespace tk::win32
