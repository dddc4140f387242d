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
  // The procedure of the backend's own window classes: messages go to the window's peer,
  // those before it is bound and after it let go to the system.
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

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
  // A message to the window of a class of this backend; commands of child controls have
  // reached their peers already. By default the system handles it.
  virtual LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
  // Routes WM_COMMAND from a child control to its peer; true when it was one of ours.
  static bool ForwardCommand(WPARAM wParam, LPARAM lParam);
  // The wheel (WM_MOUSEWHEEL, WM_MOUSEHWHEEL) over a child window scrolls what the window is
  // in: the message goes up to the parent. The system passes on only the vertical one, and
  // not on every version.
  static LRESULT PassWheelToParent(HWND child, UINT msg, WPARAM wParam, LPARAM lParam);

  TControl& control_;
  HWND hwnd_ = nullptr;
};

}  // namespace tk::win32
