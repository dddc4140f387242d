// Enumerations of the flow panel.
#pragma once

#include <cstdint>

namespace flow {

// Direction of the flow: where the pen starts, how controls advance, how rows advance.
enum class TFlowStyle : uint8_t {
  fsLeftRightTopBottom,  // from (left, top): controls rightward, rows downward
  fsRightLeftTopBottom,  // from (right, top): controls leftward, rows downward
  fsLeftRightBottomTop,  // from (left, bottom): controls rightward, rows upward
  fsRightLeftBottomTop,  // from (right, bottom): controls leftward, rows upward
  fsTopBottomLeftRight,  // from (left, top): controls downward, columns rightward
  fsBottomTopLeftRight,  // from (left, bottom): controls upward, columns rightward
  fsTopBottomRightLeft,  // from (right, top): controls downward, columns leftward
  fsBottomTopRightLeft,  // from (right, bottom): controls upward, columns leftward
};
using enum TFlowStyle;

// Rule for the boundary after an entry's control.
enum class TWrapAfter : uint8_t {
  waAuto,    // wrap only when the next control does not fit
  waForce,   // always start a new row with the next control
  waAvoid,   // fit this control and the next together, but the next may still wrap alone
  waForbid,  // never wrap between this control and the next
};
using enum TWrapAfter;

// Placement of controls across their row.
enum class TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };
using enum TTextLayout;

}  // namespace flow
