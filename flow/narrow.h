// The narrow pass: the pass over the engine's side record, 9 bytes an item read (a size and a
// byte of kind and rule), for the parameters and items where nothing but sizes, kinds, gaps and
// the fit decide: every rule waAuto, no spacing, no growing, justify start, row alignment
// start, rows not distributed or balanced, AutoWrap on, no row limit. Its placements, rows and
// result are the whole pass's (Run) over the same items. Not installed.
#pragma once

#include <cstdint>
#include <span>

#include "flow/item.h"
#include "flow/run.h"

namespace flow::run {

// An item's size in the side record: its own box is its outer box (no spacing).
using Extent = ItemExtent;

// The kind and rule of an item in one byte.
constexpr uint8_t PackFlags(ItemKind kind, TWrapAfter rule) {
  return static_cast<uint8_t>(static_cast<unsigned>(kind) | static_cast<unsigned>(rule) << 2);
}
constexpr ItemKind KindOf(uint8_t flags) {
  return static_cast<ItemKind>(flags & 3);
}
constexpr TWrapAfter RuleOf(uint8_t flags) {
  return static_cast<TWrapAfter>(flags >> 2 & 3);
}

struct NarrowItems {
  std::span<const Extent> sizes;
  std::span<const uint8_t> flags;
  std::span<Point> places;  // in: where each item stands; out: placed items' places
};

// Whether the parameters are ones the narrow pass follows (the items' part is the caller's).
constexpr bool NarrowParams(const FlowParams& p) {
  return p.autoWrap && p.maxPerRow <= 0 && !p.balanced && p.justify == fjStart &&
         p.layout == raStart && p.distribution == rdStart && p.maxRows <= 0 && p.minPerRow <= 1 &&
         !p.itemAlignments && !p.stretchRows;
}

// Run over the side record, out.resume honoured as Run honours it. *outOfRange: some position
// left 32 bits; positions may then be part written, and nothing else of the run counts.
FlowResult RunNarrow(const FlowParams& p, NarrowItems items, RunOut& out, bool* outOfRange);

}  // namespace flow::run
