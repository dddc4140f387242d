// The flow engine: the one owner of a flow's state between passes. Adapters (the panel, the Qt
// layout, the model view) keep their items here, tell it what changed and ask it to place; it
// chooses a whole pass or one that continues the last (ReflowFlow), and answers for the rows.
//
// Map: items and their kinds; change notices; placing and measuring; results; row queries.
//
// Storage per item: its size (8 bytes), a byte of kind and rule, its place (8 bytes): 17 bytes,
// in arrays with a gap where they were last edited (gap_vector.h). Spacing (20 bytes) is kept
// only once some item has spacing, growing (12 bytes) only once some item grows, its own cross
// alignment (12 bytes) only once some item has one. The pass over items with neither, every rule
// waAuto and the plain settings reads 9 bytes an item (stores.h); any other pass runs over a wide
// copy of the items (48 bytes an item), kept while passes need it and freed by the next narrow
// pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "flow/flow_export.h"
#include "flow/gap_vector.h"
#include "flow/item.h"
#include "flow/pass.h"
#include "flow/reflow.h"

namespace flow {

// An item's border spacing; around applies on every side in addition.
struct ItemSpacing {
  int32_t left = 0, top = 0, right = 0, bottom = 0, around = 0;
  friend bool operator==(const ItemSpacing&, const ItemSpacing&) = default;
};

class FLOW_EXPORT FlowEngine {
 public:
  FlowEngine();
  ~FlowEngine();
  FlowEngine(const FlowEngine&) = delete;
  FlowEngine& operator=(const FlowEngine&) = delete;

  // ---- items
  // An item's kind is its part in the flow (item.h): kPlaced takes a place; kHidden takes none
  // but its extent counts in the chain it is part of (the panel's rule for a hidden control);
  // kEmpty takes none and adds nothing (Qt's rule for a hidden widget: as if absent).
  size_t count() const { return sizes_.size(); }
  void reserve(size_t n);
  // Item i's size, spacing, rule, kind, factor and bound from item; its left and top say where
  // it stands now (a pass reports it moved when it places it elsewhere). An item equal to the
  // one held in all but the sizes a pass grew it to (grownMain, grownCross) changes nothing
  // and sends no notice: false.
  bool set(size_t i, const FlowItem& item);
  // Items [first, first + items.size()) at once; whether any changed.
  bool set(size_t first, std::span<const FlowItem> items);
  // Every item from items: the list replaced, and a whole pass next.
  void assign(std::span<const FlowItem> items);
  // n placed items of one size at the end (a uniform model's rows, without a call per item).
  void append(size_t n, int32_t width, int32_t height);
  void setSize(size_t i, int32_t width, int32_t height);
  void setKind(size_t i, ItemKind kind);
  void setWrapAfter(size_t i, TWrapAfter rule);
  void setGrow(size_t i, uint16_t grow, int32_t maxMain = INT32_MAX);
  void setSpacing(size_t i, const ItemSpacing& spacing);
  // The item as a pass sees it, with its last place and grown size.
  FlowItem item(size_t i) const;
  // Inline, as the adapters ask it of every item they move: the kind is the flags' low bits.
  ItemKind kind(size_t i) const { return static_cast<ItemKind>(flags_[i] & 3); }
  TWrapAfter wrapAfter(size_t i) const;

  // ---- change notices (the setters above send their own)
  void changed(size_t i);
  // n empty items (kEmpty, waAuto) are made at i, and items from i on move up by n.
  void inserted(size_t i, size_t n);
  // Items [i, i + n) go.
  void removed(size_t i, size_t n);
  // Items [from, from + n) move to stand before item to (an index before the move, outside the
  // moved range), as QAbstractItemModel's rowsMoved says.
  void moved(size_t from, size_t n, size_t to);
  // items are put in at i, and items from i on move up by their count: one notice.
  void insert(size_t i, std::span<const FlowItem> items);
  // Anything may have changed: the next pass is whole.
  void allChanged();
  // Whether a pass with the last parameters would place anything differently.
  bool dirty() const { return allChanged_ || edited_; }

  // ---- placing and measuring
  // Places every item (measureOnly is ignored): nothing when nothing changed since a pass with
  // the same parameters, a continued pass when some items did, else a whole pass. Every placed
  // item outside the result's moved range stands where it stood.
  FlowResult place(const FlowParams& params);
  // The same, but a pass that continues the last may stop at the first row that starts after
  // item through, leaving the later items unplaced: placedCount() tells how far the rows go.
  // Row queries see only the placed rows; a later place continues from there.
  FlowResult place(const FlowParams& params, size_t through);
  // Items [0, placedCount()) are placed with their rows (count() after a pass that finished).
  size_t placedCount() const { return valid_ ? placedEnd_ : 0; }
  // The cross extent the rows need at params' main size (the area's cross size, place and
  // measureOnly do not count); from the last pass while it stands, or from a cache of a few
  // (the engine's only one: a change of any item, or a new source, empties it). Nothing placed
  // changes: at another main size than the items are sized for, or with heights that follow
  // grown widths, it runs on a copy of the items.
  int64_t measure(const FlowParams& params);
  // The rows a placing pass with params would make, every item at its size before growing (its
  // natural extent, as a size hint asks), from a copy of the items: nothing placed changes.
  // Valid until the next measure or rowsAt.
  std::span<const FlowRow> rowsAt(const FlowParams& params);
  // Whether a pass has placed the items, nothing changed since, and the last parameters.
  bool placed() const { return valid_ && !dirty(); }
  const FlowParams& lastParams() const { return params_; }
  const FlowResult& lastResult() const { return result_; }
  // An item whose height depends on its width (a word-wrapped label) is measured at the width
  // it is given: after a pass in a row style that grew some items, heightFor(i, width) gives
  // each grown item's height at its grown width (below 0: it keeps its height), and the rows
  // are placed again with those heights; a measure does the same. Growing depends on widths
  // only, so one more pass settles it.
  using HeightFor = std::function<int32_t(size_t item, int32_t width)>;
  void setHeightFor(HeightFor heightFor);
  // The items' source of sizes: item i's size at a main size (the area's width in row styles,
  // its height in column styles), for items whose size depends on it (a word-wrapped label, an
  // item no longer than the row). Set, a pass at another main size than the items are sized
  // for asks it for every item first (and goes on from the first that changed), and a measure
  // or rowsAt at another main size asks it on their copy. From fixedFrom on, every item has
  // the size it has at fixedFrom (INT32_MAX: every main size may differ). Sizes given by set()
  // count as sizes at itemsMain(). Nothing is asked when it is set: the items keep their sizes.
  using SizeFor = std::function<ItemExtent(size_t item, int32_t main)>;
  void setSizeFor(SizeFor sizeFor, int32_t fixedFrom = INT32_MAX);
  // The main size the items' sizes are for: the last pass's once a source is set, INT32_MAX
  // before.
  int32_t itemsMain() const { return itemsMain_; }
  // Off: every pass is whole (checks and benchmarks compare the two).
  void setContinuePasses(bool on) { continuePasses_ = on; }

  // ---- results of the last pass
  Point position(size_t i) const { return places_[i]; }
  // The size of the item's own box after growing in the last pass's style.
  // Inline while no item grows or stretches: the adapters ask it of every item they move.
  int32_t placedWidth(size_t i) const {
    return growth_.empty() && cross_.empty() ? sizes_[i].width : grownWidth(i);
  }
  int32_t placedHeight(size_t i) const {
    return growth_.empty() && cross_.empty() ? sizes_[i].height : grownHeight(i);
  }
  Rect rect(size_t i) const;

  // ---- rows of the last pass, in flow order
  size_t rowCount() const { return valid_ ? buffers_.rows.size() : 0; }
  const FlowRow& row(size_t r) const { return buffers_.rows[r]; }
  // The row the last pass placed item i in, or -1.
  ptrdiff_t rowOf(size_t i) const;
  // The rows that meet rect across: [first, last) in flow order, by binary search.
  std::pair<size_t, size_t> rowsMeeting(const Rect& rect) const;
  // The placed items whose boxes meet rect, in flow order: O(log rows + items of those rows).
  void itemsIn(const Rect& rect, std::vector<size_t>& out) const;
  // The placed item whose box holds point, or -1.
  ptrdiff_t itemAt(Point point) const;

  // Bytes the engine holds per item now (its storage, not the rows).
  double bytesPerItem() const;

 private:
  struct Growth {
    uint16_t grow = 0;
    int32_t maxMain = INT32_MAX, grownMain = 0;
  };
  struct CrossSide {
    CrossAlign align = CrossAlign::kRow;
    int32_t maxCross = INT32_MAX, grownCross = 0;
  };
  bool same(size_t i, const FlowItem& item) const;
  // Whether items sized for main sizes a and b have the same sizes.
  bool sameSizes(int32_t a, int32_t b) const {
    return a == b || (a >= fixedFrom_ && b >= fixedFrom_);
  }
  void sizeFor(int32_t main);  // the items sized by the source for main
  // Every item as a pass sees it, sized for main: the copy measure and rowsAt run on.
  std::vector<FlowItem> copyAt(int32_t main) const;
  bool stretched(size_t i) const;
  int32_t grownWidth(size_t i) const;
  int32_t grownHeight(size_t i) const;
  bool narrowItems() const { return notAuto_ == 0 && spaced_ == 0 && growing_ == 0; }
  void mark(size_t lo, size_t hi);
  void forget(size_t i, size_t n);  // counts of the items [i, i + n) leave
  void count(size_t i, size_t n);   // and join
  void wide();                      // the wide copy, made if missing
  void dropWide();
  void writeWide(size_t i);
  FlowResult runGeneral(const FlowParams& params, const FlowEdit* edit, size_t through);
  FlowResult placeOnce(const FlowParams& params, size_t through);
  // The grown items' heights at their grown widths; whether one changed.
  bool settleHeights();
  FlowResult runNarrow(const FlowParams& params, const FlowEdit* edit, size_t through);

  GapVector<ItemExtent> sizes_;
  GapVector<uint8_t> flags_;
  GapVector<Point> places_;
  std::vector<ItemSpacing> spacing_;  // empty while no item has spacing
  std::vector<Growth> growth_;        // empty while no item grows
  std::vector<CrossSide> cross_;      // empty while no item has its own cross alignment
  size_t notAuto_ = 0, spaced_ = 0, growing_ = 0;
  std::vector<FlowItem> wide_;  // empty, or a copy of every item for the general pass
  FlowPassBuffers buffers_, measureBuffers_;
  FlowParams params_;
  FlowResult result_;
  bool valid_ = false;
  size_t placedEnd_ = 0;  // the items the last pass's rows reach: the rest wait as if edited
  bool continuePasses_ = true;
  // What changed since the last pass, as a FlowEdit: [dirtyLo_, dirtyHi_) now, dirtyDelta_
  // items more than then.
  bool allChanged_ = true;
  bool edited_ = false;
  size_t dirtyLo_ = 0, dirtyHi_ = 0;
  ptrdiff_t dirtyDelta_ = 0;
  struct Measured {
    FlowParams key;
    int64_t extent = 0;
  };
  std::vector<Measured> measured_;
  HeightFor heightFor_;
  SizeFor sizeFor_;
  int32_t fixedFrom_ = INT32_MAX, itemsMain_ = INT32_MAX;
  size_t measuredNext_ = 0;
};

}  // namespace flow
