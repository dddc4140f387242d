// A flow of equal items, placed without touching each one: the pass places a sample (two full
// rows and the last row), and every other row repeats the sample's first row one row step
// further across. Answers what a model view asks: an item's place, the rows meeting a span
// across the flow, the item at a point, in time independent of the number of items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "flow/flow_export.h"
#include "flow/pass.h"

namespace flow {

class FLOW_EXPORT UniformFlow {
 public:
  // Whether Place can lay out count copies of item with params without placing each: the
  // rows must not depend on every row (balanced rows; a row distribution or stretched rows
  // while the rows leave free space across, which Place finds out), and the flow must wrap (auto
  // wrap on, an item with an extent along and across the rows).
  static bool Supports(const FlowParams& params, const FlowItem& item);

  // Places count copies of item, as LayOutFlow would; false (and nothing placed) when the
  // parameters are not supported, so that the caller runs the pass over every item.
  bool Place(const FlowParams& params, const FlowItem& item, size_t count);

  size_t Count() const { return count_; }
  size_t RowCount() const { return rowCount_; }
  size_t PerRow() const { return perRow_; }
  int64_t CrossExtent() const { return crossExtent_; }
  // The widest row's extent along the main axis (a full row's).
  int64_t MainExtent() const { return mainExtent_; }

  // Item i (< Count()) with its left, top and grown size as the pass gives them.
  FlowItem Item(size_t i) const;
  size_t RowOf(size_t i) const { return perRow_ == 0 ? 0 : i / perRow_; }
  // Row r (< RowCount()) as the pass records it.
  FlowRow Row(size_t r) const;
  // The rows whose cross span meets [from, to) (cross coordinates: y for styles 0-3), as the
  // range [first, last) of row indexes; empty when none does.
  std::pair<size_t, size_t> RowsMeeting(int64_t from, int64_t to) const;
  // The item whose box holds the point, if any.
  std::optional<size_t> ItemAt(int64_t x, int64_t y) const;

 private:
  struct Line {  // one row's items along the main axis: their main coordinate and size
    std::vector<int32_t> main, size;
    int64_t boundsFrom = 0, boundsTo = 0;  // the row's bounds along the main axis
  };
  const Line& LineOf(size_t r) const { return r + 1 == rowCount_ && lastShort_ ? last_ : full_; }
  int64_t RowCross(size_t r) const { return firstCross_ + static_cast<int64_t>(r) * step_; }

  FlowItem item_;
  TFlowStyle style_ = fsLeftRightTopBottom;
  size_t count_ = 0, perRow_ = 0, rowCount_ = 0;
  Line full_, last_;
  bool lastShort_ = false;
  // The first row's cross start (its bounds' smaller edge), the signed step from a row to the
  // next, the rows' thickness, and the items' cross offset inside their row.
  int64_t firstCross_ = 0, step_ = 0, thickness_ = 0, itemCross_ = 0;
  int64_t crossExtent_ = 0, mainExtent_ = 0;
  std::vector<FlowItem> sample_;
  FlowPassBuffers buffers_;
};

}  // namespace flow
