// Enumerations of the flow panel.
#pragma once

#include <cstdint>

#include "flow/geometry.h"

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

inline constexpr int kFlowStyleCount = 8;
static_assert(static_cast<int>(fsBottomTopRightLeft) + 1 == kFlowStyleCount);

// Styles 0-3 flow along rows (the main axis is x), styles 4-7 along columns.
constexpr bool IsRowStyle(TFlowStyle style) {
  return static_cast<int>(style) < 4;
}
// Whether controls advance toward larger main coordinates (left to right, top to bottom).
constexpr bool IsMainForward(TFlowStyle style) {
  return static_cast<int>(style) % 2 == 0;
}

// The sign of a style's steps along x and along y: +1 where the flow (controls along a row,
// or rows across) advances toward larger coordinates on that axis, -1 where toward smaller.
struct FlowSteps {
  int x, y;
};
inline constexpr FlowSteps kFlowSteps[kFlowStyleCount] = {
    {1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1},
};
constexpr FlowSteps StepsOf(TFlowStyle style) {
  return kFlowSteps[static_cast<int>(style)];
}
// The step of the next control along a row, and of the next row across: +1 or -1.
constexpr int MainStep(TFlowStyle style) {
  return IsRowStyle(style) ? StepsOf(style).x : StepsOf(style).y;
}
constexpr int CrossStep(TFlowStyle style) {
  return IsRowStyle(style) ? StepsOf(style).y : StepsOf(style).x;
}
// Whether rows advance toward larger cross coordinates (rows downward, columns rightward):
// styles 0, 1, 4 and 5.
constexpr bool IsCrossForward(TFlowStyle style) {
  return CrossStep(style) > 0;
}
static_assert(MainStep(fsRightLeftTopBottom) < 0 && MainStep(fsBottomTopLeftRight) < 0 &&
              IsMainForward(fsTopBottomRightLeft) && MainStep(fsTopBottomRightLeft) > 0);
static_assert(IsCrossForward(fsRightLeftTopBottom) && !IsCrossForward(fsLeftRightBottomTop) &&
              IsCrossForward(fsBottomTopLeftRight) && !IsCrossForward(fsTopBottomRightLeft));

// Rule for the boundary after an entry's control.
enum class TWrapAfter : uint8_t {
  waAuto,    // wrap only when the next control does not fit
  waForce,   // always start a new row with the next control
  waAvoid,   // fit this control and the next together, but the next may still wrap alone
  waForbid,  // never wrap between this control and the next
};
using enum TWrapAfter;

inline constexpr int kWrapAfterCount = 4;
static_assert(static_cast<int>(waForbid) + 1 == kWrapAfterCount);

// Row alignment: where the controls thinner than their row stand across it, from the side the
// rows start from (the top of rows that advance downward, the bottom of rows that advance
// upward; likewise for columns): against it, centred, or against the other side. tlTop,
// tlCenter and tlBottom are its names of version 1.0, which stored definitions use for the
// panel's property FlowLayout (of type TTextLayout).
enum class TRowAlign : uint8_t {
  raStart,
  raCenter,
  raEnd,
  tlTop = raStart,
  tlCenter = raCenter,
  tlBottom = raEnd,
};
using enum TRowAlign;
using TTextLayout = TRowAlign;

inline constexpr int kRowAlignCount = 3;
inline constexpr int kTextLayoutCount = kRowAlignCount;
static_assert(static_cast<int>(raEnd) + 1 == kRowAlignCount);

// How a finished row's free main-axis space is shared, in the row's own direction: start is
// where the row's first control stands (the right edge in a right-to-left style).
enum class TFlowJustify : uint8_t {
  fjStart,         // controls against the row's start
  fjCenter,        // the free space halved before the first and after the last
  fjEnd,           // controls against the row's end
  fjSpaceBetween,  // the free space shared between neighbours; none at the ends
  fjSpaceAround,   // every control gets an equal share, half of it on each side
  fjSpaceEvenly,   // equal shares before, between and after the controls
};
using enum TFlowJustify;

inline constexpr int kFlowJustifyCount = 6;
static_assert(static_cast<int>(fjSpaceEvenly) + 1 == kFlowJustifyCount);

// How the rows share the inner area's free cross-axis space when they fit in it, in the
// direction the rows advance (rdStart keeps upward rows at the bottom). Same rules as above,
// with rows in place of controls.
enum class TRowDistribution : uint8_t {
  rdStart,
  rdCenter,
  rdEnd,
  rdSpaceBetween,
  rdSpaceAround,
  rdSpaceEvenly,
};
using enum TRowDistribution;

inline constexpr int kRowDistributionCount = 6;
static_assert(static_cast<int>(rdSpaceEvenly) + 1 == kRowDistributionCount);

}  // namespace flow
