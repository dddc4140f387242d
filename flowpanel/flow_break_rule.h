// The greedy pass's break rule for one boundary, shared by the layout pass and the balanced-row
// planner so that both judge every boundary the same way.
#pragma once

#include <cstdint>
#include <span>

#include "flowpanel/flow_layout.h"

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

// The group of the placed item i, whose list neighbour has rule before. The head of a chain (an
// item after a boundary that neither forces nor chains, whose own rule chains) is tested with
// the whole chain: every member adds its extent, hidden ones too; placed members also add the
// gap before them and count; entries without a control add nothing. Any other item is tested
// alone. Members are summed only at their head, so a pass stays linear.
template <bool Rows>
Group TestGroup(std::span<const FlowItem> items, size_t i, TWrapAfter before, Wide gap) {
  Group g{MainExtent<Rows>(items[i]), 1};
  if (before == waForce || Chains(before)) return g;
  for (size_t j = i; j + 1 < items.size() && Chains(items[j].wrapAfter); ++j) {
    const FlowItem& next = items[j + 1];
    if (next.kind == ItemKind::kPlaced) {
      g.extent += gap + MainExtent<Rows>(next);
      ++g.count;
    } else if (next.kind == ItemKind::kHidden) {
      g.extent += MainExtent<Rows>(next);
    }
  }
  return g;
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

// Whether the greedy pass breaks before the item, given that it may: after waForce, when the
// group does not fit before the far main edge (reaching it exactly counts as not fitting), or
// when the row cannot take the group's controls under the limit (0: none).
inline bool MustBreak(const RowState& row, TWrapAfter before, const Group& g, Wide gap,
                      Wide mainSize, int32_t maxPerRow) {
  return before == waForce || row.used + gap + g.extent >= mainSize ||
         (maxPerRow > 0 && row.count + g.count > maxPerRow);
}

}  // namespace flow::rule
