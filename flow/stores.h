// The two stores of items the pass runs over, as the policies its one routine (pass.cpp) is
// instantiated with: the list of FlowItem, and the engine's narrow record of 9 bytes an item
// read (a size and a byte of kind and rule). A store answers what the routine asks of an entry
// by its index; kPlain says at compile time that the store holds nothing but sizes, kinds and
// places, so that the routine leaves out chains, spacing, growing and placing rows again.
// Not installed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "flow/break_rule.h"
#include "flow/gap_vector.h"
#include "flow/item.h"

namespace flow::run {

using rule::Wide;

// Every rule, kind, spacing, factor and alignment of FlowItem, positions written into the items.
struct WideItems {
  static constexpr bool kPlain = false;
  static constexpr bool kChecked = false;  // every entry is one the store's runs follow
  std::span<FlowItem> items;

  size_t Count() const { return items.size(); }
  TWrapAfter Rule(size_t i) const { return items[i].wrapAfter; }
  ItemKind Kind(size_t i) const { return items[i].kind; }
  // A placed control after waAuto: the entry the loop over waAuto stretches takes whole. Rule
  // and kind read as one load.
  bool Plain(size_t i) const {
    static_assert(offsetof(FlowItem, kind) == offsetof(FlowItem, wrapAfter) + 1);
    constexpr uint16_t kPlainEntry = static_cast<uint16_t>(
        static_cast<unsigned>(waAuto) | static_cast<unsigned>(ItemKind::kPlaced) << 8);
    uint16_t ruleAndKind;
    std::memcpy(&ruleAndKind, &items[i].wrapAfter, sizeof ruleAndKind);
    return ruleAndKind == kPlainEntry;
  }
  uint32_t Grow(size_t i) const { return items[i].grow; }
  // Outer extents, and the space before the own box, along the row (Main) and across it.
  template <bool Rows>
  Wide MainExtent(size_t i) const {
    return rule::MainExtent<Rows>(items[i]);
  }
  template <bool Rows>
  Wide CrossExtent(size_t i) const {
    return rule::CrossExtent<Rows>(items[i]);
  }
  template <bool Rows>
  Wide NearMainSpace(size_t i) const {
    const FlowItem& it = items[i];
    return Wide{Rows ? it.spaceLeft : it.spaceTop} + it.around;
  }
  template <bool Rows>
  Wide NearCrossSpace(size_t i) const {
    const FlowItem& it = items[i];
    return Wide{Rows ? it.spaceTop : it.spaceLeft} + it.around;
  }
  // The position held, and its write.
  template <bool Rows>
  int32_t Main(size_t i) const {
    return Rows ? items[i].left : items[i].top;
  }
  template <bool Rows>
  int32_t Cross(size_t i) const {
    return Rows ? items[i].top : items[i].left;
  }
  template <bool Rows>
  void Put(size_t i, int32_t main, int32_t cross) const {
    (Rows ? items[i].left : items[i].top) = main;
    (Rows ? items[i].top : items[i].left) = cross;
  }
  // The entries a run from entry i on reads: all of them.
  const WideItems& From(size_t) const { return *this; }
};

// What a plain store answers for every entry: no factor, no spacing before it.
struct Unspaced {
  uint32_t Grow(size_t) const { return 0; }
  template <bool Rows>
  Wide NearMainSpace(size_t) const {
    return 0;
  }
  template <bool Rows>
  Wide NearCrossSpace(size_t) const {
    return 0;
  }
};

// The list of FlowItem read as a plain store, for LayOutFlow under NarrowParams before it
// knows the items are plain: an entry that is not (a rule, spacing or a factor on a placed
// control, a rule on any other) refuses the run, which is then run again over WideItems.
struct PlainItems : WideItems, Unspaced {
  static constexpr bool kPlain = true;
  static constexpr bool kChecked = true;
  using Unspaced::Grow;
  using Unspaced::NearCrossSpace;
  using Unspaced::NearMainSpace;

  // A placed control after waAuto with no spacing and no factor.
  bool Plain(size_t i) const {
    const FlowItem& it = items[i];
    return WideItems::Plain(i) & ((it.spaceLeft | it.spaceTop | it.spaceRight | it.spaceBottom |
                                   it.around | it.grow) == 0);
  }
  // An entry the plain run passes over: one that takes no place and has no rule.
  bool Skips(size_t i) const {
    return items[i].kind != ItemKind::kPlaced && items[i].wrapAfter == waAuto;
  }
  template <bool Rows>
  Wide MainExtent(size_t i) const {
    return Rows ? items[i].width : items[i].height;
  }
  template <bool Rows>
  Wide CrossExtent(size_t i) const {
    return Rows ? items[i].height : items[i].width;
  }
};

// An item's size in the narrow record: its own box is its outer box (no spacing).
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

// The narrow record, for the parameters NarrowParams accepts over items whose rules are all
// waAuto, with no spacing and no factor: there nothing but sizes, kinds, gaps and the fit
// decide, and the placements, rows and result are those of the same items as FlowItem.
struct NarrowItems : Unspaced {
  static constexpr bool kPlain = true;
  static constexpr bool kChecked = false;
  // Entries come in blocks of kBlock whose flags are read as one word (BlockPlain), and a
  // place as one word (Packed).
  static constexpr size_t kBlock = 8;
  std::span<const Extent> sizes;
  std::span<const uint8_t> flags;
  std::span<Point> places;  // in: where each item stands; out: placed items' places

  // Whether entries [i, i + kBlock) are all placed controls after waAuto.
  bool BlockPlain(size_t i) const {
    constexpr uint64_t kAllPlain = 0x0101010101010101u * PackFlags(ItemKind::kPlaced, waAuto);
    uint64_t word;
    std::memcpy(&word, flags.data() + i, sizeof word);
    return word == kAllPlain;
  }
  // An entry's place as one word, and the word of a place (main, cross) cut to 32 bits: equal
  // words are equal places.
  uint64_t Packed(size_t i) const {
    uint64_t word;
    std::memcpy(&word, places.data() + i, sizeof word);
    return word;
  }
  template <bool Rows>
  static uint64_t Pack(Wide main, Wide cross) {
    const Point at = Rows ? Point{static_cast<int32_t>(main), static_cast<int32_t>(cross)}
                          : Point{static_cast<int32_t>(cross), static_cast<int32_t>(main)};
    uint64_t word;
    std::memcpy(&word, &at, sizeof word);
    return word;
  }

  size_t Count() const { return sizes.size(); }
  TWrapAfter Rule(size_t i) const { return RuleOf(flags[i]); }
  ItemKind Kind(size_t i) const { return KindOf(flags[i]); }
  bool Plain(size_t i) const { return flags[i] == PackFlags(ItemKind::kPlaced, waAuto); }
  template <bool Rows>
  Wide MainExtent(size_t i) const {
    return Rows ? sizes[i].width : sizes[i].height;
  }
  template <bool Rows>
  Wide CrossExtent(size_t i) const {
    return Rows ? sizes[i].height : sizes[i].width;
  }
  template <bool Rows>
  int32_t Main(size_t i) const {
    return Rows ? places[i].x : places[i].y;
  }
  template <bool Rows>
  int32_t Cross(size_t i) const {
    return Rows ? places[i].y : places[i].x;
  }
  template <bool Rows>
  void Put(size_t i, int32_t main, int32_t cross) const {
    places[i] = Rows ? Point{main, cross} : Point{cross, main};
  }
  // The entries a run from entry i on reads: all of them.
  const NarrowItems& From(size_t) const { return *this; }
};

// Whether the parameters are ones the narrow record is placed under (the items' part is the
// caller's): every rule waAuto, no spacing, no growing, justify start, row alignment start,
// rows not distributed or balanced, AutoWrap on, no row limit.
constexpr bool NarrowParams(const FlowParams& p) {
  return p.autoWrap && p.maxPerRow <= 0 && !p.balanced && p.justify == fjStart &&
         p.layout == raStart && p.distribution == rdStart && p.maxRows <= 0 && p.minPerRow <= 1 &&
         !p.itemAlignments && !p.stretchRows;
}

// The engine's narrow records in its gapped arrays (gap_vector.h), as a continued pass reads
// them: a run from entry i on gets a NarrowItems whose entries from i on are the arrays' (the
// gap moved before i, which moves only the entries between it and i), a whole pass every entry.
struct GappedNarrowItems {
  GapVector<Extent>* sizes;
  GapVector<uint8_t>* flags;
  GapVector<Point>* places;

  size_t Count() const { return sizes->size(); }
  TWrapAfter Rule(size_t i) const { return RuleOf((*flags)[i]); }
  NarrowItems From(size_t i) const {
    return i == 0 ? NarrowItems{{}, sizes->whole(), flags->whole(), places->whole()}
                  : NarrowItems{{}, sizes->from(i), flags->from(i), places->from(i)};
  }
};

}  // namespace flow::run
