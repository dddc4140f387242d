/*
 * Ties a model control to its native window in both directions. Attach stores the peer as a window
 * property, WindowProc looks it up for each message, and Detach breaks the tie. Model changes come
 * in through the Changed methods, which do nothing while hwnd_ is null. Commands and focus travel
 * back to the model inside Guarded, so an exception does not cross the system's frames.
 */
#include "toolkit/win32/peer.h"

#include "toolkit/controls/form.h"
#include "toolkit/controls/kept_error.h"
#include "toolkit/controls/wincontrol.h"
#include "toolkit/win32/wide.h"

namespace tk::win32 {

namespace {
// Window property that points from a native window back to its peer. A property works for
// system classes too, whose extra window bytes belong to the class.
constexpr wchar_t kPeerProperty[] = L"tk.win32.peer";
}  // namespace

Peer::~Peer() {
  if (hwnd_ == nullptr) return;
  HWND hwnd = hwnd_;
  // DestroyWindow sends messages before it returns. With the property already gone, WindowProc
  // gives them to the system instead of calling into a half-destroyed peer.
  Detach();
  DestroyWindow(hwnd);
}

Peer* Peer::FromHandle(HWND hwnd) {
  return hwnd == nullptr ? nullptr : static_cast<Peer*>(GetPropW(hwnd, kPeerProperty));
}

LRESULT CALLBACK Peer::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Peer* self = FromHandle(hwnd);
  if (self == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_COMMAND:
      if (ForwardCommand(wParam, lParam)) return 0;
      break;
    case WM_NCDESTROY:
      self->Detach();
      // Detach has cleared hwnd_, so the local hwnd is passed here; Handle would pass null.
      return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // Each child window hands the wheel up one level, until a window without WS_CHILD gets it in
      // its own Handle.
      if (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD)
        return PassWheelToParent(hwnd, msg, wParam, lParam);
      break;
    default:
      break;
  }
  return self->Handle(msg, wParam, lParam);
}

LRESULT Peer::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

void Peer::Attach(HWND hwnd) {
  hwnd_ = hwnd;
  if (hwnd_ == nullptr) return;
  // Bound before AppearanceChanged, whose calls can send messages that WindowProc must already
  // route to this peer.
  SetPropW(hwnd_, kPeerProperty, this);
  AppearanceChanged();
}

void Peer::Detach() {
  if (hwnd_ == nullptr) return;
  RemovePropW(hwnd_, kPeerProperty);
  hwnd_ = nullptr;
}

HWND Peer::ParentHandle(const TControl& control) {
  TWinControl* parent = control.Parent();
  if (parent == nullptr) return nullptr;
  auto* peer = dynamic_cast<Peer*>(parent->Peer());
  return peer != nullptr ? peer->Handle() : nullptr;
}

bool Peer::ForwardCommand(WPARAM wParam, LPARAM lParam) {
  // lParam is the sending control's window. It is null for menus and accelerators, so those return
  // false and go on to Handle.
  Peer* child = FromHandle(reinterpret_cast<HWND>(lParam));
  if (child == nullptr) return false;
  Guarded([&] { child->Command(HIWORD(wParam)); });
  return true;
}

LRESULT Peer::PassWheelToParent(HWND child, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND parent = GetParent(child);
  return parent != nullptr ? SendMessageW(parent, msg, wParam, lParam) : 0;
}

void Peer::BoundsChanged() {
  if (hwnd_ == nullptr) return;
  // As the model stands: the window follows each move as it is made.
  const detail::TStandingBounds b = detail::StandingBounds(control_);
  SetWindowPos(hwnd_, nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Peer::VisibleChanged() {
  if (hwnd_ == nullptr) return;
  ShowWindow(hwnd_, control_.Visible() ? SW_SHOWNA : SW_HIDE);
}

void Peer::TextChanged() {
  if (hwnd_ == nullptr) return;
  SetWindowTextW(hwnd_, Widen(control_.Caption()).c_str());
}

void Peer::AppearanceChanged() {
  if (hwnd_ == nullptr) return;
  EnableWindow(hwnd_, control_.Enabled() ? TRUE : FALSE);
  // Read after EnableWindow, which changes WS_DISABLED in the style; an earlier value written back
  // below would undo that.
  const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
  // WS_TABSTOP is WS_MAXIMIZEBOX on a top-level window: only child windows get it.
  const auto* w = dynamic_cast<const TWinControl*>(&control_);
  if (w != nullptr && (style & WS_CHILD)) {
    const LONG_PTR wanted = w->TabStop() ? (style | WS_TABSTOP) : (style & ~LONG_PTR{WS_TABSTOP});
    if (wanted != style) SetWindowLongPtrW(hwnd_, GWL_STYLE, wanted);
  }
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Peer::TabOrderChanged() {
  // Dialog navigation walks sibling windows in z-order, so the z-order mirrors the tab order.
  const auto* container = dynamic_cast<const TWinControl*>(&control_);
  if (hwnd_ == nullptr || container == nullptr) return;
  // Each child goes directly behind the previous one: for A, B, C, A goes on top, B behind A, C
  // behind B. A child without a window is skipped and leaves the chain unbroken.
  HWND after = HWND_TOP;
  for (TWinControl* child : container->TabList()) {
    auto* peer = dynamic_cast<Peer*>(child->Peer());
    if (peer == nullptr || peer->Handle() == nullptr) continue;
    SetWindowPos(peer->Handle(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = peer->Handle();
  }
}

void Peer::Command(WORD) {}

void Peer::FocusReceived() {
  auto* control = dynamic_cast<TWinControl*>(&control_);
  if (control == nullptr) return;
  TControl* top = control;
  while (top->Parent() != nullptr) top = top->Parent();
  // Nothing is reported when the topmost parent is no form, or when the form itself got the focus.
  if (auto* form = dynamic_cast<TCustomForm*>(top); form != nullptr && form != control)
    Guarded([&] { form->NativeFocusChanged(control); });
}

}  // namespace tk::win32
