#include "toolkit/win32/form_peer.h"

#include <algorithm>

#include "toolkit/controls/application.h"
#include "toolkit/controls/kept_error.h"
#include "toolkit/win32/wide.h"

namespace tk::win32 {

namespace {

DWORD FormStyle(const TCustomForm& form) {
  const TBorderIcons icons = form.BorderIcons();
  DWORD style = WS_CLIPCHILDREN;
  switch (form.BorderStyle()) {
    case bsNone:
      return style | WS_POPUP;
    case bsSingle:
      style |= WS_OVERLAPPED | WS_CAPTION | WS_BORDER;
      break;
    case bsSizeable:
      style |= WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      return style | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    case bsToolWindow:
      return style | WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  }
  if (icons & biSystemMenu) {
    style |= WS_SYSMENU;
    if (icons & biMinimize) style |= WS_MINIMIZEBOX;
    if (icons & biMaximize) style |= WS_MAXIMIZEBOX;
  }
  return style;
}

DWORD FormExStyle(const TCustomForm& form) {
  // Control-parent: dialog navigation descends into panels on the form.
  DWORD ex = WS_EX_CONTROLPARENT;
  if (form.BorderStyle() == bsDialog) ex |= WS_EX_DLGMODALFRAME;
  if (form.BorderStyle() == bsToolWindow) ex |= WS_EX_TOOLWINDOW;
  return ex;
}

}  // namespace

FormPeer::FormPeer(TCustomForm& form, HINSTANCE instance) : Peer(form), form_(form) {
  const DWORD style = FormStyle(form);
  const DWORD ex = FormExStyle(form);
  RECT r{0, 0, form.ClientWidth(), form.ClientHeight()};
  AdjustWindowRectEx(&r, style, FALSE, ex);
  const int w = r.right - r.left, h = r.bottom - r.top;
  int x = form.Left(), y = form.Top();
  if (form.Position() == poDefault) {
    x = CW_USEDEFAULT;
    y = CW_USEDEFAULT;
  } else if (form.Position() == poScreenCenter || form.Position() == poMainFormCenter) {
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    x = work.left + (work.right - work.left - w) / 2;
    y = work.top + (work.bottom - work.top - h) / 2;
  }
  // The model's client size includes shown scroll bars, which take this much of it.
  form.SetScrollBarThickness(GetSystemMetrics(SM_CXVSCROLL));
  HWND hwnd = CreateWindowExW(ex, kClassName, Widen(form.Caption()).c_str(), style, x, y, w, h,
                              nullptr, nullptr, instance, nullptr);
  Attach(hwnd);
  if (hwnd_ == nullptr) return;
  RECT placed;
  GetWindowRect(hwnd_, &placed);
  placed_ = {placed.left, placed.top};
  if (form.Left() != placed.left || form.Top() != placed.top)
    form_.SetBounds(placed.left, placed.top, form_.Width(), form_.Height());
}

SIZE FormPeer::OuterSize() const {
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
  const DWORD ex = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
  RECT r{0, 0, form_.ClientWidth(), form_.ClientHeight()};
  AdjustWindowRectEx(&r, style, FALSE, ex);
  return {r.right - r.left, r.bottom - r.top};
}

SIZE FormPeer::ModelClientSize() const {
  // The window's client rectangle leaves out its scroll bars; the model's includes them.
  RECT client;
  GetClientRect(hwnd_, &client);
  const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
  SIZE size{client.right, client.bottom};
  if (style & WS_VSCROLL) size.cx += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) size.cy += GetSystemMetrics(SM_CYHSCROLL);
  return size;
}

void FormPeer::BoundsChanged() {
  if (hwnd_ == nullptr || IsIconic(hwnd_) || IsZoomed(hwnd_)) return;
  const SIZE client = ModelClientSize();
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  // Move only when the model asked for a new position: a window the user dragged stays put.
  const POINT wanted{form_.Left(), form_.Top()};
  if (wanted.x == placed_.x && wanted.y == placed_.y) flags |= SWP_NOMOVE;
  if (client.cx == form_.ClientWidth() && client.cy == form_.ClientHeight()) flags |= SWP_NOSIZE;
  if ((flags & SWP_NOMOVE) && (flags & SWP_NOSIZE)) return;
  placed_ = wanted;
  const SIZE outer = OuterSize();
  SetWindowPos(hwnd_, nullptr, wanted.x, wanted.y, outer.cx, outer.cy, flags);
}

void FormPeer::VisibleChanged() {
  if (hwnd_ == nullptr) return;
  if (!form_.Visible()) {
    ShowWindow(hwnd_, SW_HIDE);
    return;
  }
  int show = SW_SHOW;
  if (!shown_) {
    shown_ = true;
    show = form_.WindowState() == wsMaximized   ? SW_SHOWMAXIMIZED
           : form_.WindowState() == wsMinimized ? SW_SHOWMINIMIZED
                                                : SW_SHOWNORMAL;
  }
  ShowWindow(hwnd_, show);
  UpdateWindow(hwnd_);
  FocusFirstOrLast();
}

void FormPeer::ScrollChanged() {
  if (hwnd_ == nullptr) return;
  auto apply = [this](int bar, const TControlScrollBar& model) {
    // Showing or hiding a bar resizes the client area; the model already counts the bar in.
    ShowScrollBar(hwnd_, bar, model.visible ? TRUE : FALSE);
    if (!model.visible) return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = std::max(0, model.contentExtent - 1);
    si.nPage = static_cast<UINT>(std::max(0, model.clientExtent));
    si.nPos = model.position;
    SetScrollInfo(hwnd_, bar, &si, TRUE);
  };
  apply(SB_HORZ, form_.HorzScrollBar());
  apply(SB_VERT, form_.VertScrollBar());
}

void FormPeer::Scroll(int bar, WORD request) {
  const TControlScrollBar& model = bar == SB_HORZ ? form_.HorzScrollBar() : form_.VertScrollBar();
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(hwnd_, bar, &si);
  int pos = model.position;
  switch (request) {
    case SB_LINEUP:
      pos -= model.increment;
      break;
    case SB_LINEDOWN:
      pos += model.increment;
      break;
    case SB_PAGEUP:
      pos -= model.clientExtent;
      break;
    case SB_PAGEDOWN:
      pos += model.clientExtent;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      pos = si.nTrackPos;
      break;
    case SB_TOP:
      pos = 0;
      break;
    case SB_BOTTOM:
      pos = model.contentExtent;
      break;
    default:
      return;
  }
  // The model clamps the position to its range.
  Guarded([&] { form_.ScrollTo(bar == SB_HORZ ? sbHorizontal : sbVertical, pos); });
}

bool FormPeer::Wheel(bool tilt, int delta) {
  // The wheel scrolls the vertical bar, or the horizontal one when only that shows; a tilt
  // scrolls the horizontal bar.
  const bool vertical = !tilt && form_.VertScrollBar().visible;
  const TControlScrollBar& bar = vertical ? form_.VertScrollBar() : form_.HorzScrollBar();
  if (!bar.visible || delta == 0) return false;
  // Turning the wheel away from the user goes back through the content, tilting it to the
  // right goes on.
  const long long toward = tilt ? delta : -delta;
  // A notch (WHEEL_DELTA) scrolls the lines the user chose, each the bar's increment, or a
  // page; smooth wheels send parts of a notch, which add up until they make a step.
  UINT lines = 3;
  SystemParametersInfoW(tilt ? SPI_GETWHEELSCROLLCHARS : SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  const bool pages = lines == WHEEL_PAGESCROLL;
  int& rest = wheelRest_[vertical ? 1 : 0];
  if ((rest < 0) != (toward < 0)) rest = 0;
  const long long parts = rest + toward * (pages ? 1 : static_cast<long long>(lines));
  // Any step count past the 32-bit range moves to an end, so the product stays in 64 bits.
  const long long steps = std::clamp<long long>(parts / WHEEL_DELTA, INT32_MIN, INT32_MAX);
  rest = static_cast<int>(parts % WHEEL_DELTA);
  const long long target = bar.position + steps * (pages ? bar.clientExtent : bar.increment);
  // The model clamps the position to its range.
  Guarded([&] {
    form_.ScrollTo(vertical ? sbVertical : sbHorizontal,
                   static_cast<int32_t>(std::clamp<long long>(target, INT32_MIN, INT32_MAX)));
  });
  return true;
}

void FormPeer::FocusFirstOrLast() {
  if (lastFocus_ != nullptr && IsWindow(lastFocus_) && IsChild(hwnd_, lastFocus_)) {
    SetFocus(lastFocus_);
    return;
  }
  if (HWND first = GetNextDlgTabItem(hwnd_, nullptr, FALSE)) SetFocus(first);
}

LRESULT FormPeer::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = hwnd_;
  switch (msg) {
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) {
        const SIZE size = ModelClientSize();
        Guarded([&] { form_.NativeClientResized(size.cx, size.cy); });
      }
      return 0;
    case WM_MOVE:
      if (!IsIconic(hwnd) && !IsZoomed(hwnd)) {
        RECT r;
        GetWindowRect(hwnd, &r);
        placed_ = {r.left, r.top};
        Guarded([&] { form_.SetBounds(r.left, r.top, form_.Width(), form_.Height()); });
      }
      return 0;
    case WM_GETMINMAXINFO: {
      // The form has no size constraints: its client area may shrink to nothing, where the
      // system would otherwise keep the whole caption in view.
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      RECT frame{0, 0, 0, 0};
      AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
      info->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
      return 0;
    }
    case WM_CLOSE:
      // The model decides: closing the main form ends the application's event loop.
      Guarded([&] { form_.Close(); });
      return 0;
    case WM_DESTROY:
      // The model's own tear-down lets go of the window before destroying it, so this one was
      // destroyed from outside the model.
      if (Application != nullptr && Application->MainForm() == &form_)
        Guarded([] { Application->Terminate(); });
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd, focus)) lastFocus_ = focus;
      } else {
        FocusFirstOrLast();
      }
      return 0;
    case WM_SETFOCUS:
      FocusFirstOrLast();
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (lParam == 0) {
        Scroll(msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
        return 0;
      }
      break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // Children leave the wheel to their parent, so it arrives here from any of them.
      if (Wheel(msg == WM_MOUSEHWHEEL, GET_WHEEL_DELTA_WPARAM(wParam))) return 0;
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace tk::win32
