#include "flow/share.h"

#include <algorithm>

namespace flow {

using rule::Wide;

namespace {

// How far a growing item may grow: up to its bound, never shrinking.
template <bool Rows>
Wide GrowRoom(const FlowItem& it) {
  return std::max<Wide>(0, Wide{it.maxMain} - (Rows ? it.width : it.height));
}

// Whether an item reaches its bound when free is shared among factors total: its room is at
// most its exact share free * grow / total. free < 2^34 and grow < 2^16, so the product fits.
bool ReachesBound(Wide room, Wide free, Wide grow, Wide total) {
  return total == 0 || room <= free * grow / total;
}

}  // namespace

// Shares free (> 0) main-axis space among the growing items of a row in proportion to their
// factors, each up to its room, and writes their grown sizes; returns the space given. Items
// that reach their bound take their room, and the rest share what remains; which reach it is
// found by taking items in order of room per factor, the one order in which the remaining
// share per factor only rises. Shares are whole units, the remainders carried on in list order
// so that the unbounded shares add up to the free space exactly.
template <bool Rows>
Wide GrowRow(std::span<FlowItem> items, size_t first, size_t last, Wide free,
             std::vector<size_t>& growers) {
  auto base = [](const FlowItem& it) -> Wide { return Rows ? it.width : it.height; };
  auto growing = [](const FlowItem& it) { return it.kind == ItemKind::kPlaced && it.grow > 0; };
  Wide total = 0;
  bool bounded = false;
  for (size_t i = first; i <= last; ++i)
    if (growing(items[i])) total += items[i].grow;
  if (free <= 0) {
    for (size_t i = first; i <= last; ++i)
      if (growing(items[i])) items[i].grownMain = static_cast<int32_t>(base(items[i]));
    return 0;
  }
  for (size_t i = first; i <= last && !bounded; ++i)
    if (growing(items[i]))
      bounded = ReachesBound(GrowRoom<Rows>(items[i]), free, items[i].grow, total);
  Wide left = free, share = total;  // what the items below their bound share
  if (bounded) {
    growers.clear();
    for (size_t i = first; i <= last; ++i)
      if (growing(items[i])) growers.push_back(i);
    // Room per factor ascending; room < 2^33 and factors < 2^16, so the products fit.
    std::sort(growers.begin(), growers.end(), [&](size_t a, size_t b) {
      return GrowRoom<Rows>(items[a]) * items[b].grow < GrowRoom<Rows>(items[b]) * items[a].grow;
    });
    for (size_t i : growers) {
      const Wide room = GrowRoom<Rows>(items[i]);
      if (!ReachesBound(room, left, items[i].grow, share)) break;
      left -= room;
      share -= items[i].grow;
    }
  }
  Wide given = 0, carried = 0;
  for (size_t i = first; i <= last; ++i) {
    FlowItem& it = items[i];
    if (!growing(it)) continue;
    const Wide room = GrowRoom<Rows>(it);
    Wide extra = room;
    if (!ReachesBound(room, left, it.grow, share)) {
      const Wide exact = left * it.grow;
      extra = exact / share;
      carried += exact % share;
      if (carried >= share) carried -= share, ++extra;
    }
    it.grownMain = static_cast<int32_t>(base(it) + extra);
    given += extra;
  }
  return given;
}

template Wide GrowRow<true>(std::span<FlowItem>, size_t, size_t, Wide, std::vector<size_t>&);
template Wide GrowRow<false>(std::span<FlowItem>, size_t, size_t, Wide, std::vector<size_t>&);

}  // namespace flow
