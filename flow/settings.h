// Every flow setting of a panel in one value: what the panel stores and a pass reads besides
// the area and the items.
#pragma once

#include <cstdint>

#include "flow/types.h"

namespace flow {

struct FlowSettings {
  TFlowStyle style = fsLeftRightTopBottom;
  // Space between neighbouring placed controls of a row and between neighbouring rows (0 or
  // more on a panel; a pass counts negative values as 0).
  int32_t controlGap = 0, rowGap = 0;
  TFlowJustify justify = fjStart;
  TRowDistribution distribution = rdStart;
  int32_t maxPerRow = 0;  // placed controls a row takes at most (0 or more; 0: no limit)
  bool balanced = false;
  bool autoWrap = true;
  TRowAlign layout = raStart;  // the row alignment: the stored property FlowLayout

  friend bool operator==(const FlowSettings&, const FlowSettings&) = default;
};

}  // namespace flow
