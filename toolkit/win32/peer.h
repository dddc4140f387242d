// The native window behind one control and what every kind of control shares: placement
// under the parent's window, bounds, visibility, text, enabled state, tab order of children.
#pragma once

#include <windows.h>

#include "toolkit/controls/backend.h"
#include "toolkit/controls/control.h"

namespace tk::win32 {

class Peer : public ControlPeer {
 public:
  explicit Peer(TControl& control) : control_(control) {}
  ~Peer() override;
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  HWND Handle() const { return hwnd_; }
  TControl& Control() const { return control_; }
  // The peer that owns hwnd, or nullptr for windows not made by this backend.
  static Peer* FromHandle(HWND hwnd);

  void BoundsChanged() override;
  void VisibleChanged() override;
  void TextChanged() override;
  void AppearanceChanged() override;
  void TabOrderChanged() override;

  // A WM_COMMAND notification sent to the parent on behalf of this control.
  virtual void Command(WORD code);
  // The window got keyboard focus: the form the control is on hears of it.
  void FocusReceived();
  // The window is going away under us (its parent was destroyed first).
  void Detach();

 protected:
  // Binds the new window to this peer and applies the enabled state.
  void Attach(HWND hwnd);
  // The window children of this control are created in.
  static HWND ParentHandle(const TControl& control);
  // Routes WM_COMMAND from a child control to its peer; true when it was one of ours.
  static bool ForwardCommand(WPARAM wParam, LPARAM lParam);

  TControl& control_;
  HWND hwnd_ = nullptr;
};

}  // namespace tk::win32
