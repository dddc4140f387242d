/*
 * Sums the main extent and the placed controls of a whole chain, so that its head can be tested
 * for all members at once.
 */
#include "flow/break_rule.h"

namespace flow::rule {

Group ChainGroup(std::span<const FlowItem> items, size_t i, Wide own, Wide gap, bool rows) {
  Group g{own, 1};
  // The entry after the last chaining rule still belongs: waAvoid followed by waAuto gives a group
  // of two.
  for (size_t j = i; j + 1 < items.size() && Chains(items[j].wrapAfter); ++j) {
    const FlowItem& next = items[j + 1];
    const Wide extent = rows ? MainExtent<true>(next) : MainExtent<false>(next);
    if (next.kind == ItemKind::kPlaced) {
      g.extent += gap + extent;
      ++g.count;
    } else if (next.kind == ItemKind::kHidden) {
      g.extent += extent;
    }
  }
  return g;
}

}  // namespace flow::rule
