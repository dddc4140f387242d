// The panel base: a container with a frame made of a border and up to two bevels.
#pragma once

#include <cstdint>

#include "toolkit/controls/wincontrol.h"

namespace tk {

enum class TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
using enum TBevelCut;

class TCustomPanel : public TWinControl {
 public:
  explicit TCustomPanel(TComponent* owner);
  std::string ClassName() const override { return "TCustomPanel"; }

  int32_t BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int32_t v);  // 0 or more
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut v);
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut v);
  int32_t BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int32_t v);  // 1 or more

  // Thickness of the frame on each side: the border plus each bevel that is not bvNone.
  int64_t FrameWidth() const;
  // The rectangle shrunk by the frame on every side (saturated to the 32-bit range).
  TRect InnerArea(const TRect& area) const;

  void AdjustClientRect(TRect& rect) const override;
  // The frame's border and bevel widths too.
  void ChangeScale(int32_t num, int32_t den) override;

 private:
  void FrameChanged();
  int32_t borderWidth_ = 0;
  TBevelCut bevelOuter_ = bvRaised;
  TBevelCut bevelInner_ = bvNone;
  int32_t bevelWidth_ = 1;
};

class TPanel : public TCustomPanel {
 public:
  using TCustomPanel::TCustomPanel;
  std::string ClassName() const override { return "TPanel"; }
};

}  // namespace tk
