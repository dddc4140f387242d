/*
 * Keeps a panel's frame, a border plus up to two bevels of one shared width, and takes it off the
 * area handed in. A setter that changes a value ends in FrameChanged, which tells the peer and
 * asks for a new layout.
 */
#include "toolkit/controls/panel.h"

#include <algorithm>

#include "toolkit/core/exceptions.h"

namespace tk {

TCustomPanel::TCustomPanel(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 185, 41);
}

void TCustomPanel::FrameChanged() {
  if (Peer() != nullptr) Peer()->AppearanceChanged();
  RequestRelayout();
}

void TCustomPanel::SetBorderWidth(int32_t v) {
  if (v < 0) throw EPropertyError("BorderWidth must be 0 or more, not " + std::to_string(v));
  if (v == borderWidth_) return;
  borderWidth_ = v;
  FrameChanged();
}

void TCustomPanel::SetBevelOuter(TBevelCut v) {
  if (v == bevelOuter_) return;
  bevelOuter_ = v;
  FrameChanged();
}

void TCustomPanel::SetBevelInner(TBevelCut v) {
  if (v == bevelInner_) return;
  bevelInner_ = v;
  FrameChanged();
}

void TCustomPanel::SetBevelWidth(int32_t v) {
  if (v < 1) throw EPropertyError("BevelWidth must be 1 or more, not " + std::to_string(v));
  if (v == bevelWidth_) return;
  bevelWidth_ = v;
  FrameChanged();
}

// A border of 2 with both bevels shown at width 3 gives 2 + 3 + 3 = 8. The sum is 64-bit because
// three large widths can exceed 32 bits.
int64_t TCustomPanel::FrameWidth() const {
  int64_t w = borderWidth_;
  if (bevelOuter_ != bvNone) w += bevelWidth_;
  if (bevelInner_ != bvNone) w += bevelWidth_;
  return w;
}

TRect TCustomPanel::InnerArea(const TRect& area) const {
  const int64_t f = FrameWidth();
  return {Saturate32(area.left + f), Saturate32(area.top + f), Saturate32(area.right - f),
          Saturate32(area.bottom - f)};
}

void TCustomPanel::ChangeScale(int32_t num, int32_t den) {
  SetBorderWidth(MulDivRound(borderWidth_, num, den));
  // Scaling down can round a bevel of 1 to 0, which SetBevelWidth rejects with an exception, so 1
  // is the floor. A border may become 0.
  SetBevelWidth(std::max(1, MulDivRound(bevelWidth_, num, den)));
  TWinControl::ChangeScale(num, den);
}

void TCustomPanel::AdjustClientRect(TRect& rect) const {
  rect = InnerArea(rect);
}

}  // namespace tk
