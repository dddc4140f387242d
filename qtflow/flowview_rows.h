// The model view's one link to the flow pass: the items, the last pass's rows and the queries
// the view asks of them (rows meeting a span, the item at a point, an item's row). Every
// change reaches it as a notice (changed, inserted, removed, moved, all changed); Place runs
// the incremental pass over what changed, or a uniform flow when every item is equal.
// Coordinates are the pass's (flow coordinates); the view maps them to its contents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "flow/pass.h"
#include "flow/reflow.h"
#include "flow/uniform.h"

namespace flow::detail {

class ViewRows {
 public:
  // ---- change notices
  void AllChanged(size_t count);
  void Inserted(size_t first, size_t count);
  void Removed(size_t first, size_t count);
  void Changed(size_t first, size_t last);
  // Rows [first, first + count) moved to stand before the entry that was at destination.
  void Moved(size_t first, size_t count, size_t destination);
  // Every item is a copy of one (no item kept), or each has its own.
  void SetUniform(bool uniform);
  bool Uniform() const { return uniform_; }

  size_t Count() const { return count_; }
  // The entries whose item must be set before Place: [first, end), or none.
  std::pair<size_t, size_t> Stale() const;
  // Item i for the adapter to fill (not in uniform mode) and the one item of uniform mode.
  FlowItem& At(size_t i) { return items_[i]; }
  FlowItem& UniformItem() { return one_; }

  // Places every item: the incremental pass when only some changed since the last pass with
  // the same parameters, the whole pass otherwise.
  FlowResult Place(const FlowParams& params);
  bool Placed() const { return placed_; }

  // ---- queries of the last pass
  size_t RowCount() const;
  FlowRow Row(size_t r) const;
  size_t RowOf(size_t i) const;
  // Rows meeting the cross span [from, to), as [first, last) of row indexes.
  std::pair<size_t, size_t> RowsMeeting(int64_t from, int64_t to) const;
  std::optional<size_t> ItemAt(int64_t x, int64_t y) const;
  // Item i as placed (left, top, its placed size by PlacedWidth / PlacedHeight).
  FlowItem Item(size_t i) const;
  int64_t CrossExtent() const { return crossExtent_; }
  int64_t MainExtent() const { return mainExtent_; }
  // Bytes held per item besides the rows.
  size_t BytesHeld() const;

 private:
  void Edit(size_t lo, size_t keptTail);
  void Fill(size_t lo, size_t keptTail);
  // Counts a structural notice; true when the items are refilled and placed whole instead.
  bool Structural();

  std::vector<FlowItem> items_;
  FlowItem one_;
  UniformFlow flowUniform_;
  bool uniform_ = false, useUniform_ = false;
  FlowParams lastParams_;
  size_t count_ = 0;
  FlowPassBuffers buffers_;
  TFlowStyle style_ = fsLeftRightTopBottom;
  // What changed since the last pass: entries before lo and the last keptTail entries hold
  // what it left; all: nothing does.
  bool all_ = true, placed_ = false;
  size_t lo_ = 0, keptTail_ = 0, countAtPass_ = 0, edits_ = 0;
  // The entries whose items must be filled again: before fillLo_ and the last fillTail_ hold
  // theirs.
  size_t fillLo_ = 0, fillTail_ = 0;
  int64_t crossExtent_ = 0, mainExtent_ = 0;
};

}  // namespace flow::detail
