// The greedy pass's break rule for one boundary, shared by the layout pass and the balanced-row
// planner so that both judge every boundary the same way.
#pragma once

#include <cstdint>
#include <span>

#include "flow/flow_export.h"
#include "flow/item.h"

namespace flow::rule {

// All pass arithmetic is 64-bit: an outer extent alone can exceed 32 bits, and a pen that sums
// extents of up to 2^31 entries of at most 2^34 each stays far inside 64 bits.
using Wide = int64_t;

constexpr bool Chains(TWrapAfter w) {
  return w == waAvoid || w == waForbid;
}

template <bool Rows>
Wide MainExtent(const FlowItem& it) {
  return Rows ? it.OuterWidth() : it.OuterHeight();
}
template <bool Rows>
Wide CrossExtent(const FlowItem& it) {
  return Rows ? it.OuterHeight() : it.OuterWidth();
}

// What a control is tested with before it joins a row.
struct Group {
  Wide extent;    // main extent, gaps between placed members included
  int64_t count;  // placed controls
};

// The group of the chain headed by placed item i (own: its main extent); out of line, as
// chains are rare and the common test should stay small.
FLOW_EXPORT Group ChainGroup(std::span<const FlowItem> items, size_t i, Wide own, Wide gap,
                             bool rows);

// The group of the placed item i (own: its main extent), whose list neighbour has rule before.
// The head of a chain (an item after a boundary that neither forces nor chains, whose own rule
// chains) is tested with the whole chain: every member adds its extent, hidden ones too; placed
// members also add the gap before them and count; entries without a control add nothing. Any
// other item is tested alone. Members are summed only at their head, so a pass stays linear.
template <bool Rows>
Group TestGroup(std::span<const FlowItem> items, size_t i, TWrapAfter before, Wide own, Wide gap) {
  if (before == waForce || Chains(before) || !Chains(items[i].wrapAfter)) return {own, 1};
  return ChainGroup(items, i, own, gap, Rows);
}

// The state of the row a boundary closes.
struct RowState {
  Wide used;      // main extent of the row's placed controls and the gaps between them
  int64_t count;  // placed controls
  bool thick;     // some control has a cross extent above zero (a thinner row counts as empty)
};

// Whether the greedy pass may break at all before the item after rule before: not before the
// first control of a row, not in a row that counts as empty, not after waForbid.
constexpr bool MayBreak(const RowState& row, TWrapAfter before, bool autoWrap) {
  return row.thick && autoWrap && before != waForbid;
}

// The row limit as a pass compares with it: maxPerRow, or no limit for 0.
constexpr int64_t RowLimit(int32_t maxPerRow) {
  return maxPerRow > 0 ? maxPerRow : INT64_MAX / 2;
}

// Whether the greedy pass breaks before the item, given that it may: after waForce, when the
// group does not fit before the far main edge (reaching it exactly counts as not fitting), or
// when the row cannot take the group's controls under the limit (RowLimit).
// Limited: false when the pass has no row limit, which leaves the limit's test out.
template <bool Limited = true>
constexpr bool MustBreak(const RowState& row, TWrapAfter before, const Group& g, Wide gap,
                         Wide mainSize, int64_t limit) {
  return before == waForce || row.used + gap + g.extent >= mainSize ||
         (Limited && row.count + g.count > limit);
}

// The rule at a boundary between two waAuto entries, the placed item after it tested alone
// (own: its main extent), in a pass with AutoWrap on and no row limit: MayBreak and MustBreak
// with what they know there. The pass asks the pen form below; this one states in the row's
// terms what that form must answer, the contract break_rule_test holds both to.
constexpr bool BreaksBeforeAuto(const RowState& row, Wide own, Wide gap, Wide mainSize) {
  return MayBreak(row, waAuto, true) &&
         MustBreak<false>(row, waAuto, Group{own, 1}, gap, mainSize, 0);
}

// BreaksBeforeAuto as the pass's loop over waAuto stretches asks it, the row's state kept as
// a pen: thick for row.thick, and pen the coordinate where the control would start, the row's
// start edge plus row.used + gap (Forward) or minus it. The control does not fit when its far
// side reaches the row's far edge (farEdge: the area's far main edge, or its near one when
// controls advance backward).
template <bool Forward>
constexpr bool BreaksBeforeAutoAt(bool thick, Wide pen, Wide own, Wide farEdge) {
  // The edge first: the loop's common case, a control that fits, is decided by one comparison.
  return (Forward ? pen + own >= farEdge : pen - own <= farEdge) && thick;
}

}  // namespace flow::rule
