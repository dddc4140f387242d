// The flow layout pass: pure computation over a compact array, no components involved.
//
// Given the inner area, the style and one item per list entry, it places every item that
// takes part one after another along the main axis, breaking rows by the wrap rules, and
// shifts each finished row's items across it by the row alignment. Sizes never change.
#pragma once

#include <cstdint>
#include <span>

#include "flowpanel/flow_types.h"
#include "toolkit/geometry.h"

namespace flow {

// What one list entry contributes to a pass.
enum class ItemKind : uint8_t {
  kEmpty,   // no control: skipped, adds nothing to a chain
  kHidden,  // a control that takes no place but still counts in a chain's extent
  kPlaced,  // a control that is placed
};

struct FlowItem {
  int32_t width = 0, height = 0;
  // Border spacing of the control; around applies on every side in addition.
  int32_t spaceLeft = 0, spaceTop = 0, spaceRight = 0, spaceBottom = 0, around = 0;
  int32_t left = 0, top = 0;  // result for kPlaced items, saturated to 32 bits
  TWrapAfter wrapAfter = waAuto;
  ItemKind kind = ItemKind::kEmpty;

  int64_t OuterWidth() const {
    return int64_t{width} + spaceLeft + spaceRight + 2 * int64_t{around};
  }
  int64_t OuterHeight() const {
    return int64_t{height} + spaceTop + spaceBottom + 2 * int64_t{around};
  }
};

struct FlowParams {
  tk::TRect area;  // the inner area to flow in
  TFlowStyle style = fsLeftRightTopBottom;
  TTextLayout layout = tlTop;
  bool autoWrap = true;
};

// Places every kPlaced item (writes left and top). Linear in the number of items.
void LayOutFlow(const FlowParams& params, std::span<FlowItem> items);

}  // namespace flow
