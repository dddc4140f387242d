// Every flow setting in one value: what a pass reads besides the area and the items, and the
// rules by which an adapter sizes and aligns the items it hands the pass. The panel stores
// some as its properties; the Qt classes hold the whole set (qtflow/flow_settings_qt.h).
#pragma once

#include <cstdint>

#include "flow/types.h"

namespace flow {

// The last row of justified rows: justified as the others, or placed with the offsets of the
// row before it, so that a grid of equal items stays aligned (space-between then starts it at
// the row's start).
enum class LastRow : uint8_t { kJustified, kAligned };

struct FlowSettings {
  TFlowStyle style = fsLeftRightTopBottom;
  // Space between neighbouring placed controls of a row and between neighbouring rows (0 or
  // more on a panel; a pass counts negative values as 0, the Qt classes take -1 for the
  // style's spacing and hand the pass what that is).
  int32_t controlGap = 0, rowGap = 0;
  TFlowJustify justify = fjStart;
  TRowDistribution distribution = rdStart;
  int32_t maxPerRow = 0;  // placed controls a row takes at most (0 or more; 0: no limit)
  bool balanced = false;
  bool autoWrap = true;
  int32_t maxRows = 0;  // rows at most (0 or more; 0: no limit); the controls past them are cut
  // The row alignment: where controls thinner than their row stand across it (the panel's
  // stored property FlowLayout, the Qt classes' rowAlignment).
  TRowAlign layout = raStart;

  // The rest is not stored by the panel (which leaves each at its default).
  LastRow lastRow = LastRow::kJustified;
  // A row takes at least this many placed controls before it may wrap (0 or more; 0 or 1: no
  // minimum).
  int32_t minPerRow = 0;
  // The rows grow to share the free cross space, each by an equal part (CSS align-content:
  // stretch), before distribution, which then has nothing left to share.
  bool stretchRows = false;
  // Every item without an alignment of its own stretches across its row (the Qt classes'
  // RowStretch), each up to its largest cross size.
  bool stretchItems = false;
  // An item whose far side reaches the far main edge exactly still fits (the Qt classes, as
  // Qt's box layouts); off, it breaks to the next row (the panel's rule).
  bool exactFit = false;
  // Uniform cells: every item takes the size of the largest item; a cell dimension above 0
  // gives that dimension instead, each on its own (0 or more).
  bool uniformCells = false;
  int32_t cellWidth = 0, cellHeight = 0;

  bool Uniform() const { return uniformCells || cellWidth > 0 || cellHeight > 0; }

  friend bool operator==(const FlowSettings&, const FlowSettings&) = default;
};

}  // namespace flow
