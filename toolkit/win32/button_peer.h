// A push button as the native "BUTTON" control. Clicks reach the model's Click; Enter clicks
// the focused button as in a dialog.
#pragma once

#include "toolkit/controls/button.h"
#include "toolkit/win32/peer.h"

namespace tk::win32 {

class ButtonPeer : public Peer {
 public:
  ButtonPeer(TButton& button, HINSTANCE instance, HFONT font);
  ~ButtonPeer() override;

  void Command(WORD code) override;

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  WNDPROC original_ = nullptr;
};

}  // namespace tk::win32
