/*
 * Keeps a list of flow items in parallel arrays, records which entries changed, and places them in
 * rows with a whole pass or one that continues the last. The spacing, growth and cross-side arrays
 * stay empty until some item needs a value other than the default. An edit drops the cached
 * measures and either widens one dirty range or asks for a whole pass. Placing turns that range
 * into a FlowEdit, picks the narrow or the general run, and stores the parameters and the result.
 * Measuring has its own buffers, so the recorded rows, which the row and hit queries read, stay
 * those of the last placement.
 */
#include "flow/engine.h"

#include <algorithm>
#include <utility>

#include "flow/run.h"

namespace flow {

using run::Extent;
using run::KindOf;
using run::PackFlags;
using run::RuleOf;

namespace {

constexpr ItemSpacing kNoSpacing{};

ItemSpacing SpacingOf(const FlowItem& it) {
  return {it.spaceLeft, it.spaceTop, it.spaceRight, it.spaceBottom, it.around};
}

// The main size of a pass over params.
int32_t MainOf(const FlowParams& p) {
  return Saturate32(IsRowStyle(p.style) ? p.area.Width() : p.area.Height());
}

// The parameters a measure depends on: the main extent of the area and the settings.
FlowParams MeasureKey(const FlowParams& params) {
  FlowParams p = params;
  // With measureOnly fixed and the cross edges zeroed, parameters that differ only there share one
  // key. In a row style, areas 300 wide with heights 500 and 800 and the same left edge are
  // measured once.
  p.measureOnly = true;
  if (IsRowStyle(p.style))
    p.area.top = p.area.bottom = 0;
  else
    p.area.left = p.area.right = 0;
  return p;
}

template <class V>
void InsertAt(V& v, size_t i, size_t n) {
  // An empty side array stands for defaults throughout, so it stays empty here; one that exists
  // must keep the same length as the main arrays.
  if (!v.empty()) v.insert(v.begin() + static_cast<ptrdiff_t>(i), n, {});
}
template <class V>
void EraseAt(V& v, size_t i, size_t n) {
  if (!v.empty())
    v.erase(v.begin() + static_cast<ptrdiff_t>(i), v.begin() + static_cast<ptrdiff_t>(i + n));
}
template <class T>
void MoveBlock(GapVector<T>& v, size_t from, size_t n, size_t to) {
  v.move(from, n, to);
}
template <class V>
void MoveBlock(V& v, size_t from, size_t n, size_t to) {
  if (v.empty()) return;
  // The block lands before the entry that stood at to, counted before the move. With from 2, n 3
  // and to 8, entries 5 to 7 shift down to 2 to 4 and the block ends up at 5 to 7.
  const auto at = [&](size_t k) { return v.begin() + static_cast<ptrdiff_t>(k); };
  if (to > from)
    std::rotate(at(from), at(from + n), at(to));
  else
    std::rotate(at(to), at(from), at(from + n));
}

}  // namespace

FlowEngine::FlowEngine() = default;
FlowEngine::~FlowEngine() = default;

// ---- items

void FlowEngine::reserve(size_t n) {
  sizes_.reserve(n);
  flags_.reserve(n);
  places_.reserve(n);
}

// Takes entries out of the three counters. It reads the arrays as they stand, so it has to run
// before an entry is overwritten or erased, and count after the new value is stored. Otherwise the
// counters drift from the items, and growing_ decides whether heights are settled at all.
void FlowEngine::forget(size_t i, size_t n) {
  for (size_t k = i; k < i + n; ++k) {
    if (RuleOf(flags_[k]) != waAuto) --notAuto_;
    if (!spacing_.empty() && !(spacing_[k] == kNoSpacing)) --spaced_;
    if (!growth_.empty() && growth_[k].grow > 0) --growing_;
  }
}

void FlowEngine::count(size_t i, size_t n) {
  for (size_t k = i; k < i + n; ++k) {
    if (RuleOf(flags_[k]) != waAuto) ++notAuto_;
    if (!spacing_.empty() && !(spacing_[k] == kNoSpacing)) ++spaced_;
    if (!growth_.empty() && growth_[k].grow > 0) ++growing_;
  }
}

// An empty side array is compared as defaults. The grown extents are left out because a pass
// writes them: an item that differs from the stored one only there is not a change and does not
// cost a new pass.
bool FlowEngine::same(size_t i, const FlowItem& it) const {
  if (!(sizes_[i].width == it.width && sizes_[i].height == it.height &&
        flags_[i] == PackFlags(it.kind, it.wrapAfter) && places_[i] == Point{it.left, it.top}))
    return false;
  if (!(SpacingOf(it) == (spacing_.empty() ? kNoSpacing : spacing_[i]))) return false;
  const Growth g = growth_.empty() ? Growth{} : growth_[i];
  if (g.grow != it.grow || g.maxMain != it.maxMain) return false;
  const CrossSide c = cross_.empty() ? CrossSide{} : cross_[i];
  return c.align == it.crossAlign && c.maxCross == it.maxCross;
}

bool FlowEngine::set(size_t i, const FlowItem& it) {
  if (same(i, it)) return false;
  forget(i, 1);
  sizes_[i] = {it.width, it.height};
  flags_[i] = PackFlags(it.kind, it.wrapAfter);
  places_[i] = {it.left, it.top};
  const ItemSpacing s = SpacingOf(it);
  // The first value that is not the default creates the array for the whole list, the other
  // entries getting defaults. Once the array exists even a default is written, since it may
  // replace something else.
  if (!(s == kNoSpacing) && spacing_.empty()) spacing_.resize(count());
  if (!spacing_.empty()) spacing_[i] = s;
  if ((it.grow > 0 || it.maxMain != INT32_MAX) && growth_.empty()) growth_.resize(count());
  if (!growth_.empty()) growth_[i] = {it.grow, it.maxMain, it.grownMain};
  if ((it.crossAlign != CrossAlign::kRow || it.maxCross != INT32_MAX) && cross_.empty())
    cross_.resize(count());
  if (!cross_.empty()) cross_[i] = {it.crossAlign, it.maxCross, it.grownCross};
  count(i, 1);
  // A general run reuses a filled wide copy as it stands, so each setter has to refresh its entry
  // there.
  if (!wide_.empty()) writeWide(i);
  mark(i, i + 1);
  return true;
}

bool FlowEngine::set(size_t first, std::span<const FlowItem> items) {
  bool any = false;
  // set comes first in the expression so that it runs for every item; with any in front, || would
  // skip the items after the first change.
  for (size_t k = 0; k < items.size(); ++k) any = set(first + k, items[k]) || any;
  return any;
}

// Entries start out empty, with waAuto and no side arrays, which is the state that counters of
// zero describe. set then stores and counts only what differs from it.
void FlowEngine::assign(std::span<const FlowItem> items) {
  sizes_.assign(items.size(), {});
  flags_.assign(items.size(), PackFlags(ItemKind::kEmpty, waAuto));
  places_.assign(items.size(), {});
  spacing_.clear();
  growth_.clear();
  cross_.clear();
  wide_.clear();
  notAuto_ = spaced_ = growing_ = 0;
  set(0, items);
  allChanged();
}

// No count call is needed: the new entries have waAuto, no spacing and no growth, so they add to
// none of the counters. inserted has already put them in the dirty range.
void FlowEngine::append(size_t n, int32_t width, int32_t height) {
  const size_t at = count();
  inserted(at, n);
  for (size_t k = at; k < count(); ++k) {
    sizes_[k] = {width, height};
    flags_[k] = PackFlags(ItemKind::kPlaced, waAuto);
  }
  if (!wide_.empty())
    for (size_t k = at; k < count(); ++k) writeWide(k);
}

void FlowEngine::setSize(size_t i, int32_t width, int32_t height) {
  sizes_[i] = {width, height};
  if (!wide_.empty()) writeWide(i);
  mark(i, i + 1);
}

// Neither kind nor size enters the counters, so forget and count are not called. growing_
// therefore includes growing items that are not placed, and settleHeights checks the kind again.
void FlowEngine::setKind(size_t i, ItemKind kind) {
  flags_[i] = PackFlags(kind, RuleOf(flags_[i]));
  if (!wide_.empty()) writeWide(i);
  mark(i, i + 1);
}

void FlowEngine::setWrapAfter(size_t i, TWrapAfter rule) {
  forget(i, 1);
  flags_[i] = PackFlags(KindOf(flags_[i]), rule);
  count(i, 1);
  if (!wide_.empty()) writeWide(i);
  mark(i, i + 1);
}

void FlowEngine::setGrow(size_t i, uint16_t grow, int32_t maxMain) {
  forget(i, 1);
  if ((grow > 0 || maxMain != INT32_MAX) && growth_.empty()) growth_.resize(count());
  // The stored grownMain is carried over, so an item that still grows reports the same extent
  // until the next pass.
  if (!growth_.empty()) growth_[i] = {grow, maxMain, growth_[i].grownMain};
  count(i, 1);
  if (!wide_.empty()) writeWide(i);
  mark(i, i + 1);
}

void FlowEngine::setSpacing(size_t i, const ItemSpacing& spacing) {
  forget(i, 1);
  if (!(spacing == kNoSpacing) && spacing_.empty()) spacing_.resize(count());
  if (!spacing_.empty()) spacing_[i] = spacing;
  count(i, 1);
  if (!wide_.empty()) writeWide(i);
  mark(i, i + 1);
}

FlowItem FlowEngine::item(size_t i) const {
  FlowItem it;
  it.width = sizes_[i].width;
  it.height = sizes_[i].height;
  it.kind = KindOf(flags_[i]);
  it.wrapAfter = RuleOf(flags_[i]);
  it.left = places_[i].x;
  it.top = places_[i].y;
  if (!spacing_.empty()) {
    const ItemSpacing& s = spacing_[i];
    it.spaceLeft = s.left, it.spaceTop = s.top, it.spaceRight = s.right, it.spaceBottom = s.bottom,
    it.around = s.around;
  }
  if (!growth_.empty()) {
    it.grow = growth_[i].grow;
    it.maxMain = growth_[i].maxMain;
    it.grownMain = growth_[i].grownMain;
  }
  if (!cross_.empty()) {
    it.crossAlign = cross_[i].align;
    it.maxCross = cross_[i].maxCross;
    it.grownCross = cross_[i].grownCross;
  }
  return it;
}

// Setting the upper six bits to ones makes the build fail if KindOf ever looks beyond the low two,
// which share their byte with the wrap rule.
static_assert(KindOf(0xfc | static_cast<uint8_t>(ItemKind::kPlaced)) == ItemKind::kPlaced,
              "FlowEngine::kind reads the kind as the flags' low two bits");

TWrapAfter FlowEngine::wrapAfter(size_t i) const {
  return RuleOf(flags_[i]);
}

// ---- change notices

void FlowEngine::mark(size_t lo, size_t hi) {
  measured_.clear();
  if (!edited_) {
    dirtyLo_ = lo, dirtyHi_ = hi, dirtyDelta_ = 0;
    edited_ = true;
    return;
  }
  dirtyLo_ = std::min(dirtyLo_, lo);
  dirtyHi_ = std::max(dirtyHi_, hi);
}

void FlowEngine::changed(size_t i) {
  mark(i, i + 1);
}

void FlowEngine::inserted(size_t i, size_t n) {
  if (n == 0) return;
  sizes_.insert(i, n, {});
  flags_.insert(i, n, PackFlags(ItemKind::kEmpty, waAuto));
  places_.insert(i, n, {});
  InsertAt(spacing_, i, n);
  InsertAt(growth_, i, n);
  InsertAt(cross_, i, n);
  InsertAt(wide_, i, n);
  measured_.clear();
  // Entries past the edited range move up by n, and the range takes in the new ones.
  if (!edited_) {
    dirtyLo_ = i, dirtyHi_ = i + n, dirtyDelta_ = 0;
    edited_ = true;
  } else {
    dirtyLo_ = std::min(dirtyLo_, i);
    // With a range of [2, 5), two entries inserted at 3 give [2, 7) and three inserted at 8 give
    // [2, 11). Either way an entry at or past the end had its index minus dirtyDelta_ in the last
    // pass.
    if (dirtyHi_ > i) dirtyHi_ += n;
    dirtyHi_ = std::max(dirtyHi_, i + n);
  }
  dirtyDelta_ += static_cast<ptrdiff_t>(n);
}

void FlowEngine::insert(size_t i, std::span<const FlowItem> items) {
  inserted(i, items.size());
  set(i, items);
}

void FlowEngine::removed(size_t i, size_t n) {
  if (n == 0) return;
  // The counters need the old values, so this has to come before the erasing.
  forget(i, n);
  sizes_.erase(i, n);
  flags_.erase(i, n);
  places_.erase(i, n);
  EraseAt(spacing_, i, n);
  EraseAt(growth_, i, n);
  EraseAt(cross_, i, n);
  EraseAt(wide_, i, n);
  measured_.clear();
  if (!edited_) {
    dirtyLo_ = dirtyHi_ = i, dirtyDelta_ = 0;
    edited_ = true;
  } else {
    // An end past the removed block moves down by n; any other end becomes i, so that the range
    // reaches the place of the removal. Removing three entries at 8 turns [2, 20) into [2, 17) and
    // [2, 5) into [2, 8).
    dirtyHi_ = dirtyHi_ >= i + n ? dirtyHi_ - n : i;
    dirtyLo_ = std::min(dirtyLo_, i);
  }
  dirtyDelta_ -= static_cast<ptrdiff_t>(n);
}

void FlowEngine::moved(size_t from, size_t n, size_t to) {
  // A target inside the block or at either end of it leaves the order as it is, so nothing is
  // marked.
  if (n == 0 || (to >= from && to <= from + n)) return;
  MoveBlock(sizes_, from, n, to);
  MoveBlock(flags_, from, n, to);
  MoveBlock(places_, from, n, to);
  MoveBlock(spacing_, from, n, to);
  MoveBlock(growth_, from, n, to);
  MoveBlock(cross_, from, n, to);
  MoveBlock(wide_, from, n, to);
  // Entries outside this span keep their indexes, so dirtyDelta_ needs no change; the counters
  // hold too, as a move only reorders entries.
  mark(std::min(from, to), std::max(from + n, to));
}

// Overrides the dirty range: placeOnce continues a pass only while allChanged_ is false.
void FlowEngine::allChanged() {
  measured_.clear();
  allChanged_ = true;
}

// ---- the wide copy

void FlowEngine::writeWide(size_t i) {
  wide_[i] = item(i);
}

void FlowEngine::wide() {
  // A copy of the right length is taken as current, which relies on the setters and the insert,
  // erase and move steps having kept it so.
  if (wide_.size() == count() && !wide_.empty()) return;
  wide_.resize(count());
  for (size_t i = 0; i < count(); ++i) writeWide(i);
}

void FlowEngine::dropWide() {
  // Swapping with a temporary releases the memory, whereas clear would keep the capacity.
  std::vector<FlowItem>().swap(wide_);
}

// ---- placing

namespace {

// Places the store's items whole or continuing the last pass, up to through; placedEnd is
// where the placed rows end, and the moved range stops there.
template <class Store>
FlowResult PlaceStore(const FlowParams& params, const Store& items, FlowPassBuffers& buffers,
                      const FlowEdit* edit, size_t through, size_t& placedEnd) {
  // Stands for a whole pass, which takes no through and places every item; a continued one may
  // lower it.
  placedEnd = items.Count();
  FlowResult r = edit != nullptr ? run::Continue(params, items, buffers, *edit, through, &placedEnd)
                                 : run::Whole(params, items.From(0), &buffers);
  // Rows placed again end where the run stopped; the items past it wait unplaced.
  r.movedEnd = std::min(r.movedEnd, placedEnd);
  // Keeps the range from turning inside out when all that moved lies past placedEnd: it becomes
  // empty instead.
  r.movedBegin = std::min(r.movedBegin, r.movedEnd);
  return r;
}

}  // namespace

FlowResult FlowEngine::runGeneral(const FlowParams& params, const FlowEdit* edit, size_t through) {
  wide();
  const FlowResult r =
      PlaceStore(params, run::WideItems{wide_}, buffers_, edit, through, placedEnd_);
  // The run wrote its results into the wide copy only. They are copied back for the moved range,
  // as the queries read places_, growth_ and cross_.
  for (size_t i = r.movedBegin; i < r.movedEnd; ++i) {
    places_[i] = {wide_[i].left, wide_[i].top};
    if (!growth_.empty()) growth_[i].grownMain = wide_[i].grownMain;
    if (!cross_.empty()) cross_[i].grownCross = wide_[i].grownCross;
  }
  return r;
}

FlowResult FlowEngine::runNarrow(const FlowParams& params, const FlowEdit* edit, size_t through) {
  // This run works on the compact arrays directly, so a wide copy left in place would keep old
  // positions and later be taken as current.
  if (!wide_.empty()) dropWide();
  return PlaceStore(params, run::GappedNarrowItems{&sizes_, &flags_, &places_}, buffers_, edit,
                    through, placedEnd_);
}

void FlowEngine::setHeightFor(HeightFor heightFor) {
  heightFor_ = std::move(heightFor);
  // The stored result may rest on heights the earlier function gave, so the next place must not
  // return it or continue from it.
  allChanged();
}

void FlowEngine::setSizeFor(SizeFor sizeFor, int32_t fixedFrom) {
  sizeFor_ = std::move(sizeFor);
  fixedFrom_ = fixedFrom;
  measured_.clear();
}

void FlowEngine::sizeFor(int32_t main) {
  if (!sizeFor_) return;
  // Compared before itemsMain_ is overwritten, as the test needs the main size the present sizes
  // were asked for.
  const bool same = sameSizes(main, itemsMain_);
  itemsMain_ = main;
  if (same) return;
  for (size_t i = 0; i < count(); ++i) {
    const ItemExtent e = sizeFor_(i, main);
    // Only sizes that really differ go through setSize, so an unchanged item neither widens the
    // dirty range nor drops the measures.
    if (e.width != sizes_[i].width || e.height != sizes_[i].height) setSize(i, e.width, e.height);
  }
}

// Asks for the sizes at another main size on a copy, so that measuring leaves the stored items and
// their dirty range alone.
std::vector<FlowItem> FlowEngine::copyAt(int32_t main) const {
  std::vector<FlowItem> items(count());
  const bool resize = sizeFor_ && !sameSizes(main, itemsMain_);
  for (size_t i = 0; i < items.size(); ++i) {
    items[i] = item(i);
    if (!resize) continue;
    const ItemExtent e = sizeFor_(i, main);
    items[i].width = e.width;
    items[i].height = e.height;
  }
  return items;
}

// Has to run after placeOnce, which sets params_ and the grown widths read here. It returns true
// only when some height changed, which is what makes place run again.
bool FlowEngine::settleHeights() {
  if (!heightFor_ || growing_ == 0 || !IsRowStyle(params_.style)) return false;
  bool changed = false;
  for (size_t i = 0; i < count(); ++i) {
    if (growth_[i].grow == 0 || KindOf(flags_[i]) != ItemKind::kPlaced) continue;
    const int32_t h = heightFor_(i, growth_[i].grownMain);
    // A negative answer keeps the present height.
    if (h < 0 || h == sizes_[i].height) continue;
    setSize(i, sizes_[i].width, h);
    changed = true;
  }
  return changed;
}

FlowResult FlowEngine::place(const FlowParams& given) {
  return place(given, SIZE_MAX);
}

FlowResult FlowEngine::place(const FlowParams& given, size_t through) {
  // Sizes must be settled before placeOnce looks at the dirty state, because setSize marks the
  // items it changes.
  sizeFor(MainOf(given));
  // Settling heights reads every grown item: such a flow is placed whole.
  if (heightFor_ && growing_ > 0) through = SIZE_MAX;
  FlowResult r = placeOnce(given, through);
  if (settleHeights()) {
    // Heights changed after the first pass: the rows are placed again, and every item counts
    // as moved (its size may differ from the one its adapter gave).
    r = placeOnce(given, SIZE_MAX);
    r.movedBegin = 0;
    r.movedEnd = count();
    result_ = r;
  }
  return r;
}

FlowResult FlowEngine::placeOnce(const FlowParams& given, size_t through) {
  FlowParams params = given;
  params.measureOnly = false;
  if (valid_ && !dirty() && params == params_) {
    FlowResult same = result_;
    // Nothing changed since the last pass, so the extents are repeated with an empty moved range
    // and the caller has nothing to reposition.
    same.movedBegin = same.movedEnd = 0;
    return same;
  }
  FlowEdit edit;
  // A continued pass builds on the recorded rows, which fit only the same parameters; a new area
  // or setting therefore leads to a whole pass.
  const bool continued = valid_ && !allChanged_ && continuePasses_ && params == params_;
  if (continued) {
    edit.first = dirtyLo_;
    edit.count = dirtyHi_ - dirtyLo_;
    edit.inserted = dirtyDelta_;
  }
  const FlowResult r = run::NarrowParams(params) && narrowItems()
                           ? runNarrow(params, continued ? &edit : nullptr, through)
                           : runGeneral(params, continued ? &edit : nullptr, through);
  valid_ = true;
  params_ = params;
  result_ = r;
  allChanged_ = edited_ = false;
  dirtyLo_ = dirtyHi_ = 0;
  dirtyDelta_ = 0;
  // If 1000 items were placed only up to 300, the range becomes [300, 1000) with no shift. The
  // next call then does not take the early return above, even with equal parameters.
  if (placedEnd_ < count()) {
    // The unplaced items wait as an edit the next pass continues with.
    edited_ = true;
    dirtyLo_ = placedEnd_;
    dirtyHi_ = count();
  }
  return r;
}

// Looks for the cross extent in the last placement, then among the cached measures, and lays the
// items out only when both fail. The cache needs no check against the items, since every edit
// clears it.
int64_t FlowEngine::measure(const FlowParams& params) {
  const FlowParams key = MeasureKey(params);
  if (placed() && MeasureKey(params_) == key) return result_.crossExtent;
  for (const Measured& m : measured_)
    if (m.key == key) return m.extent;
  int64_t extent = 0;
  const int32_t main = MainOf(key);
  // Heights depend on the grown widths only in row styles, the same condition settleHeights uses.
  const bool settle = heightFor_ && growing_ > 0 && IsRowStyle(key.style);
  if (settle || (sizeFor_ && !sameSizes(main, itemsMain_))) {
    std::vector<FlowItem> items = copyAt(main);
    FlowResult r;
    if (settle) {
      // Measuring equals placing: the items are grown, and measured at the widths they get.
      FlowParams placing = key;
      placing.measureOnly = false;
      r = LayOutFlow(placing, items, &measureBuffers_);
      bool changed = false;
      for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].Grown()) continue;
        const int32_t h = heightFor_(i, items[i].grownMain);
        if (h < 0 || h == items[i].height) continue;
        items[i].height = h;
        changed = true;
      }
      // One repeat is enough to match place, which also settles heights once and then runs a
      // second pass.
      if (changed) r = LayOutFlow(placing, items, &measureBuffers_);
    } else {
      r = LayOutFlow(key, items, &measureBuffers_);
    }
    extent = r.crossExtent;
  } else if (run::NarrowParams(key) && narrowItems()) {
    extent = run::Whole(key, run::NarrowItems{{}, sizes_.whole(), flags_.whole(), places_.whole()},
                        &measureBuffers_)
                 .crossExtent;
  } else {
    wide();
    extent = LayOutFlow(key, wide_, &measureBuffers_).crossExtent;
  }
  // At most four extents are kept. Once the list is full, measuredNext_ picks the slot to
  // overwrite, going round 0 to 3, so it is in range even though clearing the list does not reset
  // it.
  constexpr size_t kKept = 4;
  if (measured_.size() < kKept)
    measured_.push_back({key, extent});
  else
    measured_[measuredNext_] = {key, extent};
  measuredNext_ = (measuredNext_ + 1) % kKept;
  return extent;
}

// Lays out a copy at the given parameters without touching the placement. The span points into
// measureBuffers_, so it holds only until the next rowsAt or a measure that has to lay out.
// measureOnly is off because only a placing pass fills the rows.
std::span<const FlowRow> FlowEngine::rowsAt(const FlowParams& params) {
  FlowParams placing = params;
  placing.measureOnly = false;
  std::vector<FlowItem> items = copyAt(MainOf(params));
  for (FlowItem& it : items) it.grow = 0;
  LayOutFlow(placing, items, &measureBuffers_);
  return measureBuffers_.rows;
}

// ---- results

bool FlowEngine::stretched(size_t i) const {
  return params_.itemAlignments && !cross_.empty() && cross_[i].align == CrossAlign::kStretch &&
         KindOf(flags_[i]) == ItemKind::kPlaced;
}

int32_t FlowEngine::grownWidth(size_t i) const {
  // Width is the cross side in column styles, where stretching applies, and the main side in row
  // styles, where growth applies. grownHeight mirrors this.
  if (!IsRowStyle(params_.style) && stretched(i)) return cross_[i].grownCross;
  if (!growth_.empty() && growth_[i].grow > 0 && KindOf(flags_[i]) == ItemKind::kPlaced &&
      IsRowStyle(params_.style))
    return growth_[i].grownMain;
  return sizes_[i].width;
}

int32_t FlowEngine::grownHeight(size_t i) const {
  if (IsRowStyle(params_.style) && stretched(i)) return cross_[i].grownCross;
  if (!growth_.empty() && growth_[i].grow > 0 && KindOf(flags_[i]) == ItemKind::kPlaced &&
      !IsRowStyle(params_.style))
    return growth_[i].grownMain;
  return sizes_[i].height;
}

Rect FlowEngine::rect(size_t i) const {
  const Point p = places_[i];
  // The sum is made in 64 bits because a position near the 32-bit limit plus an extent could
  // overflow int32_t.
  return {p.x, p.y, Saturate32(int64_t{p.x} + placedWidth(i)),
          Saturate32(int64_t{p.y} + placedHeight(i))};
}

// ---- rows

ptrdiff_t FlowEngine::rowOf(size_t i) const {
  // Entries at or past placedEnd_ belong to no recorded row yet.
  if (!valid_ || i >= placedEnd_ || KindOf(flags_[i]) != ItemKind::kPlaced) return -1;
  const std::vector<FlowRow>& rows = buffers_.rows;
  // Rows hold ascending, disjoint entry ranges.
  const auto row =
      std::partition_point(rows.begin(), rows.end(), [i](const FlowRow& r) { return r.last < i; });
  // The search finds the first row that ends at i or later, and i may still lie in a gap before
  // it: with rows 0 to 3 and 5 to 8, entry 4 finds the second row and gives -1.
  if (row == rows.end() || row->first > i) return -1;
  return row - rows.begin();
}

// Returns a half-open range of row indexes found by two binary searches. Edges that only touch do
// not meet: with forward rows at 0-20, 25-45 and 50-70, a rect from 20 to 50 gives {1, 2}, the
// middle row alone.
std::pair<size_t, size_t> FlowEngine::rowsMeeting(const Rect& rect) const {
  if (!valid_) return {0, 0};
  const std::vector<FlowRow>& rows = buffers_.rows;
  const TFlowStyle style = params_.style;
  const bool horizontal = IsRowStyle(style);
  const bool forward = IsCrossForward(style);
  const auto lo = [&](const FlowRow& r) { return horizontal ? r.bounds.top : r.bounds.left; };
  const auto hi = [&](const FlowRow& r) { return horizontal ? r.bounds.bottom : r.bounds.right; };
  const int32_t from = horizontal ? rect.top : rect.left;
  const int32_t to = horizontal ? rect.bottom : rect.right;
  // Rows that advance forward stand in ascending order across; backward ones descending.
  const auto first = forward ? std::partition_point(rows.begin(), rows.end(),
                                                    [&](const FlowRow& r) { return hi(r) <= from; })
                             : std::partition_point(rows.begin(), rows.end(),
                                                    [&](const FlowRow& r) { return lo(r) >= to; });
  const auto last =
      forward
          ? std::partition_point(first, rows.end(), [&](const FlowRow& r) { return lo(r) < to; })
          : std::partition_point(first, rows.end(), [&](const FlowRow& r) { return hi(r) > from; });
  return {static_cast<size_t>(first - rows.begin()), static_cast<size_t>(last - rows.begin())};
}

// The search narrows by the cross axis only, so each placed item in those rows is still tested on
// both axes. The indexes come out in list order.
void FlowEngine::itemsIn(const Rect& rect, std::vector<size_t>& out) const {
  out.clear();
  const auto [first, last] = rowsMeeting(rect);
  for (size_t r = first; r < last; ++r) {
    const FlowRow& row = buffers_.rows[r];
    for (size_t i = row.first; i <= row.last; ++i) {
      if (KindOf(flags_[i]) != ItemKind::kPlaced) continue;
      const Rect b = this->rect(i);
      if (b.left < rect.right && rect.left < b.right && b.top < rect.bottom && rect.top < b.bottom)
        out.push_back(i);
    }
  }
}

ptrdiff_t FlowEngine::itemAt(Point point) const {
  // The probe is one unit wide because the row search is half-open: for a row from 20 to 40 and a
  // point at 20, an empty probe would miss the row, while 20 to 21 meets it.
  const Rect probe{point.x, point.y, Saturate32(int64_t{point.x} + 1),
                   Saturate32(int64_t{point.y} + 1)};
  const auto [first, last] = rowsMeeting(probe);
  for (size_t r = first; r < last; ++r) {
    const FlowRow& row = buffers_.rows[r];
    for (size_t i = row.first; i <= row.last; ++i) {
      if (KindOf(flags_[i]) != ItemKind::kPlaced) continue;
      const Rect b = rect(i);
      if (point.x >= b.left && point.x < b.right && point.y >= b.top && point.y < b.bottom)
        return static_cast<ptrdiff_t>(i);
    }
  }
  return -1;
}

double FlowEngine::bytesPerItem() const {
  if (count() == 0) return 0;
  // Counts capacity rather than length, so reserved room is included, and so is the wide copy
  // while it exists. The pass buffers are left out.
  const size_t bytes =
      sizes_.capacity() * sizeof(Extent) + flags_.capacity() + places_.capacity() * sizeof(Point) +
      spacing_.capacity() * sizeof(ItemSpacing) + growth_.capacity() * sizeof(Growth) +
      cross_.capacity() * sizeof(CrossSide) + wide_.capacity() * sizeof(FlowItem);
  return static_cast<double>(bytes) / static_cast<double>(count());
}

}  // namespace flow
