// A container's child window: panels paint their border and bevels, plain containers only
// their background. Commands of child controls are routed to the children's peers.
#pragma once

#include "toolkit/controls/wincontrol.h"
#include "toolkit/win32/peer.h"

namespace tk::win32 {

class PanelPeer : public Peer {
 public:
  static constexpr wchar_t kClassName[] = L"TkPanel";

  PanelPeer(TWinControl& control, HINSTANCE instance);

 protected:
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint(HDC dc) const;
};

}  // namespace tk::win32
