// Balanced rows: the breaks that give as many rows as the greedy pass but share the free
// main-axis space among them as evenly as possible.
//
// An arrangement is allowed when every boundary is decided as the greedy pass could decide it:
// wherever the greedy rule demands a break (waForce, a group that does not fit, a full row)
// there is one; where it forbids one (waForbid, the first control of a row, a row of zero
// thickness) there is none; after waAvoid a break comes only where it is demanded. Elsewhere a
// break is free. Among the allowed arrangements with the greedy number of rows the planner picks
// the least sum over all rows, the last included, of the squared free space (area main size
// minus the row's extent with gaps, at least 0); of equal sums the one whose earlier rows are
// fuller.
//
// Cost, n placed items, O(n) memory. Without wrap rules (every entry waAuto, no row of zero
// thickness; gaps and the row limit allowed) O(n log n) at worst, and about three passes over
// the items when the greedy rows are full. With rules O(n + sum over rows k of w(k) * w(k+1)),
// w(k) being the number of places row k can start at in some allowed arrangement, at most the
// controls a row holds: linear in n for rows of a bounded number of controls, and n^2/4 only
// when a few rows each hold a sizeable share of all controls and could start anywhere in it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "flow/flow_export.h"
#include "flow/item.h"

namespace flow {

// Working storage of the balanced-row planner, kept by the caller to avoid allocations.
struct BalanceScratch {
  std::vector<size_t> index, next, rowsFrom, reach, parent;
  std::vector<int64_t> prefix, thick, group, groupCount;
  std::vector<uint64_t> cost;
  std::vector<TWrapAfter> before;
};

struct BalanceInput {
  bool rows;  // styles 0-3: the main extent is the outer width
  int64_t mainSize;
  int64_t gap;  // 0 or more
  int32_t maxPerRow;
};

// Fills starts with the list index of the first placed item of every row but the first, in
// order. Returns false, leaving the choice to the greedy pass, when some placed item has a
// negative main extent (negative spacing), for which the greedy rule is not monotone.
FLOW_EXPORT bool PlanBalancedRows(const BalanceInput& in, std::span<const FlowItem> items,
                                  BalanceScratch& scratch, std::vector<size_t>& starts);

}  // namespace flow
