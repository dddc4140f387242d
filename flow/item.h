// What a pass reads and writes: one item per list entry, the parameters, the rows and the result.
// The bottom of the engine: every other file of it includes this one, and it includes none of
// them but the enumerations and settings.
//
// Given the inner area, the style and one item per list entry, it places every item that
// takes part one after another along the main axis, breaking rows by the wrap rules, and
// shifts each finished row's items across it by the row alignment. Sizes change only by grow.
//
// Beyond the classic pass it knows gaps between controls and rows, the sharing of a row's free
// main-axis space (justify) and of the area's free cross-axis space among the rows
// (distribution), a limit of controls per row, balanced rows, a measure-only mode and a record
// of the rows. Every one of these left at its default gives the classic placements.
#pragma once

#include <cstddef>
#include <cstdint>

#include "flow/settings.h"
#include "flow/types.h"

namespace flow {

// What one list entry contributes to a pass.
enum class ItemKind : uint8_t {
  kEmpty,   // no control: skipped, adds nothing to a chain
  kHidden,  // a control that takes no place but still counts in a chain's extent
  kPlaced,  // a control that is placed
};

// How an item stands across its row: as the row alignment says, or by its own choice; stretch
// makes its own box as thick as the row (bounded by maxCross).
enum class CrossAlign : uint8_t { kRow, kStart, kCenter, kEnd, kStretch };

// An item's width and height, as the engine keeps them.
struct ItemExtent {
  int32_t width = 0, height = 0;
};

struct FlowItem {
  int32_t width = 0, height = 0;
  // Border spacing of the control; around applies on every side in addition.
  int32_t spaceLeft = 0, spaceTop = 0, spaceRight = 0, spaceBottom = 0, around = 0;
  int32_t left = 0, top = 0;  // result for kPlaced items, saturated to 32 bits
  TWrapAfter wrapAfter = waAuto;
  ItemKind kind = ItemKind::kEmpty;
  // Stretch factor: a finished row's free main-axis space is shared among its placed items in
  // proportion to their factors (0: keeps its size), each growing at most to maxMain, before
  // justify shares what is left. Breaks are decided with the sizes before growing.
  uint16_t grow = 0;
  // Largest main-axis size (width in styles 0-3, height in 4-7) growing may give the
  // control's own box; an item already larger keeps its size.
  int32_t maxMain = INT32_MAX;
  // Result for kPlaced items with grow above 0 (unless measureOnly): the main-axis size of the
  // control's own box after growing. Other items keep their size (PlacedWidth/PlacedHeight).
  int32_t grownMain = 0;
  // Its own alignment across the row (FlowParams::itemAlignments must be set for any to
  // count), the largest cross size stretching may give its own box, and the cross size a
  // placing pass gave a stretched item.
  CrossAlign crossAlign = CrossAlign::kRow;
  int32_t maxCross = INT32_MAX;
  int32_t grownCross = 0;

  int64_t OuterWidth() const {
    return int64_t{width} + spaceLeft + spaceRight + 2 * int64_t{around};
  }
  int64_t OuterHeight() const {
    return int64_t{height} + spaceTop + spaceBottom + 2 * int64_t{around};
  }
  bool Grown() const { return grow > 0 && kind == ItemKind::kPlaced; }
  // Stretched by a pass that aligned items (one with FlowParams::itemAlignments off writes no
  // grownCross, which stays 0 for an item no pass stretched).
  bool Stretched() const {
    return crossAlign == CrossAlign::kStretch && kind == ItemKind::kPlaced && grownCross > 0;
  }
  // The size a placing pass in the given style gave the control's own box.
  int32_t PlacedWidth(TFlowStyle style) const {
    return IsRowStyle(style) ? (Grown() ? grownMain : width) : (Stretched() ? grownCross : width);
  }
  int32_t PlacedHeight(TFlowStyle style) const {
    return IsRowStyle(style) ? (Stretched() ? grownCross : height) : (Grown() ? grownMain : height);
  }
};

struct FlowParams {
  Rect area;  // the inner area to flow in
  TFlowStyle style = fsLeftRightTopBottom;
  TRowAlign layout = raStart;  // the row alignment (named layout since 1.0)
  bool autoWrap = true;
  // Space between neighbouring placed controls of a row and between neighbouring rows, never
  // before the first or after the last; the break test counts it. Negative values count as 0.
  int32_t controlGap = 0;
  int32_t rowGap = 0;
  TFlowJustify justify = fjStart;
  TRowDistribution distribution = rdStart;
  // A row takes at most this many placed controls (0: no limit). The head of a chain needs
  // room for the chain's placed controls as it needs room for its extent; a waForbid chain
  // longer than the limit still stays whole, and its row is marked overLimit.
  int32_t maxPerRow = 0;
  // Same rows as the greedy pass gives in number, breaks chosen for the least sum of squared
  // free space, every rule honoured as the greedy pass honours it.
  bool balanced = false;
  // Break and measure the rows only: no item's position is written, no row recorded.
  bool measureOnly = false;
  // An item whose far side reaches the far main edge exactly still fits, as in CSS and Qt's
  // box layouts; off, it breaks to the next row (the panel's stored rule).
  bool exactFit = false;
  // Some items have their own cross alignment (FlowItem::crossAlign); off, every item follows
  // the row alignment and crossAlign is not read.
  bool itemAlignments = false;
  // Rows share the free cross space by growing, each by an equal part (CSS align-content:
  // stretch), before distribution, which then has nothing left to share.
  bool stretchRows = false;
  LastRow lastRow = LastRow::kJustified;
  // A row takes at least this many placed controls before it may wrap (0 or 1: no minimum);
  // a forced break and the end of the list still end a row sooner. The balanced planner does
  // not know it and is not used while it is above 1.
  int32_t minPerRow = 0;
  // At most this many rows (0: no limit): the items past the last one are not placed (the
  // result counts them), and when there are such items the last row keeps overflowReserve
  // free at its end (the main extent of an overflow indicator and the gap before it).
  int32_t maxRows = 0;
  int32_t overflowReserve = 0;

  // Equal parameters over equal items give equal placements.
  friend bool operator==(const FlowParams&, const FlowParams&) = default;

  // The parameters of a placing pass over area with the given settings: the one way every
  // adapter builds them. The settings that size the items (uniform cells) are the adapter's.
  static FlowParams For(const FlowSettings& s, const Rect& area) {
    FlowParams p;
    p.area = area;
    p.style = s.style;
    p.layout = s.layout;
    p.autoWrap = s.autoWrap;
    p.controlGap = s.controlGap;
    p.rowGap = s.rowGap;
    p.justify = s.justify;
    p.distribution = s.distribution;
    p.maxPerRow = s.maxPerRow;
    p.balanced = s.balanced;
    p.exactFit = s.exactFit;
    p.itemAlignments = s.stretchItems;
    p.stretchRows = s.stretchRows;
    p.lastRow = s.lastRow;
    p.minPerRow = s.minPerRow;
    p.maxRows = s.maxRows;
    return p;
  }
};

// One row (column) of a pass, in flow order.
struct FlowRow {
  size_t first = 0, last = 0;  // list indexes of its first and last placed item
  int64_t count = 0;           // placed items
  // The outer boxes of its items along the main axis, its full thickness across; saturated.
  Rect bounds;
  // More placed items than maxPerRow: a waForbid chain that could not be split, or AutoWrap
  // off.
  bool overLimit = false;
};

struct FlowResult {
  // The rows' thicknesses plus the row gaps between them: the cross extent the flow needs.
  int64_t crossExtent = 0;
  size_t rowCount = 0;
  // Every placed item outside [movedBegin, movedEnd) (list indexes) holds the left and top it
  // held before the pass; a measuring pass moves none. The range may cover unmoved items, and
  // covers every row with a growing item.
  size_t movedBegin = 0, movedEnd = 0;
  // Under maxRows: the placed items past the last allowed row, which are left where they
  // were, and the list index they start at.
  size_t overflowCount = 0, overflowFrom = 0;
};

}  // namespace flow
