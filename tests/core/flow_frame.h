// One expectation for all eight flow styles: positions in the flow's own frame (distance along
// the flow from the start edge, distance across it from the rows' start edge), mapped to and
// from panel coordinates by mirroring. A real panel with buttons runs each case.
#pragma once

#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "panel_fixture.h"

namespace testing_support {

// A control's extents along the flow and across it.
struct Box {
  int32_t length = 75, thickness = 25;
};

struct FlowPos {
  int32_t main, cross;
  friend bool operator==(const FlowPos&, const FlowPos&) = default;
  friend std::ostream& operator<<(std::ostream& os, const FlowPos& p) {
    return os << "(" << p.main << "," << p.cross << ")";
  }
};

// The panel's settings with the style it already has: cases give every setting but the style.
inline void UseSettings(flow::TCustomFlowPanel& panel, flow::FlowSettings s) {
  s.style = panel.FlowStyle();
  panel.SetSettings(s);
}

inline bool RowsHorizontal(flow::TFlowStyle style) {
  return flow::IsRowStyle(style);
}
inline bool MainForward(flow::TFlowStyle style) {
  return flow::IsMainForward(style);
}
inline bool CrossForward(flow::TFlowStyle style) {
  const int s = static_cast<int>(style);
  return s == 0 || s == 1 || s == 4 || s == 5;
}

inline std::string StyleName(flow::TFlowStyle style) {
  static const char* const names[] = {
      "LeftRightTopBottom", "RightLeftTopBottom", "LeftRightBottomTop", "RightLeftBottomTop",
      "TopBottomLeftRight", "BottomTopLeftRight", "TopBottomRightLeft", "BottomTopRightLeft"};
  static_assert(std::size(names) == flow::kFlowStyleCount);
  return names[static_cast<int>(style)];
}

inline const std::vector<flow::TFlowStyle>& AllStyles() {
  static const std::vector<flow::TFlowStyle> styles = [] {
    std::vector<flow::TFlowStyle> v;
    for (int i = 0; i < flow::kFlowStyleCount; ++i) v.push_back(static_cast<flow::TFlowStyle>(i));
    return v;
  }();
  return styles;
}

// A frameless panel in one style whose area measures mainSize along the flow and crossSize
// across it, holding buttons given by their flow-frame boxes.
class StyledFlow {
 public:
  StyledFlow(flow::TFlowStyle style, int32_t mainSize, int32_t crossSize)
      : style_(style),
        mainSize_(mainSize),
        crossSize_(crossSize),
        f_(RowsHorizontal(style) ? mainSize : crossSize,
           RowsHorizontal(style) ? crossSize : mainSize) {
    f_.panel->SetFlowStyle(style);
  }

  tk::TButton* Add(Box b) {
    return RowsHorizontal(style_) ? f_.Add(b.length, b.thickness) : f_.Add(b.thickness, b.length);
  }

  // The flow-frame position of a button's own box (not its margins).
  FlowPos PosOf(const tk::TControl& c) const {
    const bool rows = RowsHorizontal(style_);
    const int32_t x = c.Left(), y = c.Top(), w = c.Width(), h = c.Height();
    const int32_t along = rows ? x : y, across = rows ? y : x;
    const int32_t length = rows ? w : h, thickness = rows ? h : w;
    return {MainForward(style_) ? along : mainSize_ - along - length,
            CrossForward(style_) ? across : crossSize_ - across - thickness};
  }

  std::vector<FlowPos> Positions(const std::vector<int>& skip = {}) const {
    std::vector<FlowPos> out;
    for (size_t i = 0; i < f_.buttons.size(); ++i) {
      bool skipped = false;
      for (int s : skip) skipped = skipped || static_cast<size_t>(s) == i;
      out.push_back(skipped ? FlowPos{-1, -1} : PosOf(*f_.buttons[i]));
    }
    return out;
  }

  // A rectangle in panel coordinates as flow-frame (main start, cross start, main end, cross
  // end) distances.
  std::pair<FlowPos, FlowPos> FrameOf(const tk::TRect& r) const {
    const bool rows = RowsHorizontal(style_);
    const int32_t along = rows ? r.left : r.top, across = rows ? r.top : r.left;
    const int32_t length = rows ? r.right - r.left : r.bottom - r.top;
    const int32_t thickness = rows ? r.bottom - r.top : r.right - r.left;
    const FlowPos lo{MainForward(style_) ? along : mainSize_ - along - length,
                     CrossForward(style_) ? across : crossSize_ - across - thickness};
    return {lo, {lo.main + length, lo.cross + thickness}};
  }

  FlowFixture& Fixture() { return f_; }
  flow::TFlowPanel& Panel() { return *f_.panel; }

 private:
  flow::TFlowStyle style_;
  int32_t mainSize_, crossSize_;
  FlowFixture f_;
};

}  // namespace testing_support
