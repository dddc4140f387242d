/*
 * Paints a panel's frame from the outside in, using one rectangle as the running state.
 * PaintPanelFrame hands it to PaintBevel, fills the border, then hands it to PaintBevel again.
 * Each stage draws along the rectangle's edges and shrinks it, so the stages must keep this order.
 */
#include "toolkit/win32/frame_paint.h"

#include <algorithm>

namespace tk::win32 {

namespace {

void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  const RECT r{left, top, right, bottom};
  // An opaque ExtTextOutW without text fills the rectangle with the background colour, so no brush
  // is needed; the device context keeps that colour afterwards.
  SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// One bevel: light top and left edges and dark bottom and right edges for a raised cut, the
// other way round for a lowered one; a space cut takes room without lines.
void PaintBevel(HDC dc, RECT& r, TBevelCut cut, int width) {
  if (cut == bvNone) return;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  COLORREF topLeft = face, bottomRight = face;
  if (cut == bvRaised) {
    topLeft = GetSysColor(COLOR_BTNHIGHLIGHT);
    bottomRight = GetSysColor(COLOR_BTNSHADOW);
  } else if (cut == bvLowered) {
    topLeft = GetSysColor(COLOR_BTNSHADOW);
    bottomRight = GetSysColor(COLOR_BTNHIGHLIGHT);
  }
  // Each pass draws a one-pixel ring and moves inward: width 2 turns a 10 by 10 area into 6 by 6.
  // The loop stops early once the area is used up.
  for (int i = 0; i < width && r.right > r.left && r.bottom > r.top; ++i) {
    FillSolid(dc, r.left, r.top, r.right, r.top + 1, topLeft);
    FillSolid(dc, r.left, r.top, r.left + 1, r.bottom, topLeft);
    FillSolid(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    FillSolid(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
    InflateRect(&r, -1, -1);
  }
}

}  // namespace

void PaintPanelFrame(HDC dc, RECT& rect, const TCustomPanel& panel) {
  PaintBevel(dc, rect, panel.BevelOuter(), panel.BevelWidth());
  const int border = panel.BorderWidth();
  if (border > 0) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Half the remaining size, rounded up, caps the border: with 5 pixels left and a border of 10,
    // two strips of 3 cover everything.
    const int bx = std::min<LONG>(border, (rect.right - rect.left + 1) / 2);
    const int by = std::min<LONG>(border, (rect.bottom - rect.top + 1) / 2);
    FillSolid(dc, rect.left, rect.top, rect.right, rect.top + by, face);
    FillSolid(dc, rect.left, rect.bottom - by, rect.right, rect.bottom, face);
    FillSolid(dc, rect.left, rect.top, rect.left + bx, rect.bottom, face);
    FillSolid(dc, rect.right - bx, rect.top, rect.right, rect.bottom, face);
    InflateRect(&rect, -bx, -by);
  }
  PaintBevel(dc, rect, panel.BevelInner(), panel.BevelWidth());
}

}  // namespace tk::win32
