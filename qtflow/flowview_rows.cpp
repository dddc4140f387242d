/*
 * Keeps flow items in step with change notices and places them in rows, redoing as little as it
 * can. Notices narrow two ranges, one to place again and one to refill, each held as an untouched
 * head and an untouched tail. The caller refills what Stale reports and then calls Place, which
 * picks the uniform flow, a whole pass, an incremental pass or no work, and resets the ranges
 * after a pass over the items. The queries read what Place left, so after a notice they need a new
 * Place to agree with the items.
 */
#include "qtflow/flowview_rows.h"

#include <algorithm>

namespace flow::detail {

namespace {

// Past this many structural notices between passes, one whole pass over refilled items costs
// less than shifting the items for each.
constexpr size_t kEditsBeforeWhole = 32;

// True for the styles whose later rows lie at larger cross coordinates; RowsMeeting picks its
// search direction by it. The test uses the enum's numeric values, so renumbering TFlowStyle would
// break those searches.
bool CrossForward(TFlowStyle s) {
  const int i = static_cast<int>(s);
  return i == 0 || i == 1 || i == 4 || i == 5;
}

int64_t CrossFrom(const FlowRow& r, bool rows) {
  return rows ? r.bounds.top : r.bounds.left;
}
int64_t CrossTo(const FlowRow& r, bool rows) {
  return rows ? r.bounds.bottom : r.bounds.right;
}

}  // namespace

void ViewRows::AllChanged(size_t count) {
  count_ = count;
  all_ = true;
  edits_ = 0;
  if (!uniform_) items_.resize(count);
}

// Merging takes the smaller head and the smaller tail, so two distant changes also cover
// everything between them. With 10 items just placed, Changed(3, 4) gives lo_ 3 and keptTail_ 5,
// leaving entries 3 and 4 to redo.
void ViewRows::Edit(size_t lo, size_t keptTail) {
  lo_ = std::min(lo_, lo);
  keptTail_ = std::min(keptTail_, keptTail);
}

void ViewRows::Fill(size_t lo, size_t keptTail) {
  fillLo_ = std::min(fillLo_, lo);
  fillTail_ = std::min(fillTail_, keptTail);
}

// The 33rd counted insertion, removal or move tips over to a whole pass; Changed is not counted,
// as it shifts nothing. Uniform mode has no items to shift and goes whole at once.
bool ViewRows::Structural() {
  if (all_) return true;
  if (uniform_ || ++edits_ > kEditsBeforeWhole) {
    all_ = true;
    return true;
  }
  return false;
}

void ViewRows::Inserted(size_t first, size_t count) {
  first = std::min(first, count_);
  count_ += count;
  if (Structural()) {
    if (!uniform_) items_.resize(count_);
    return;
  }
  items_.insert(items_.begin() + static_cast<ptrdiff_t>(first), count, FlowItem{});
  // Inserting 3 at position 2 into 10 items makes the count 13 and the kept tail 8, which opens
  // entries 2 to 4.
  Edit(first, count_ - first - count);
  Fill(first, count_ - first - count);
}

void ViewRows::Removed(size_t first, size_t count) {
  first = std::min(first, count_);
  count = std::min(count, count_ - first);
  count_ -= count;
  if (Structural()) {
    if (!uniform_) items_.resize(count_);
    return;
  }
  const auto at = items_.begin() + static_cast<ptrdiff_t>(first);
  items_.erase(at, at + static_cast<ptrdiff_t>(count));
  // Head and tail meet here. Removing 2 at position 3 from 10 items leaves a count of 8 and a tail
  // of 5, an empty range at 3: nothing to refill, but Place still sees that the count differs.
  Edit(first, count_ - first);
  Fill(first, count_ - first);
}

void ViewRows::Changed(size_t first, size_t last) {
  if (all_ || first > last || first >= count_) return;
  last = std::min(last, count_ - 1);
  Edit(first, count_ - last - 1);
  Fill(first, count_ - last - 1);
}

void ViewRows::Moved(size_t first, size_t count, size_t destination) {
  if (count == 0 || first >= count_ || (destination >= first && destination <= first + count))
    return;
  count = std::min(count, count_ - first);
  destination = std::min(destination, count_);
  if (Structural()) return;
  const size_t lo = std::min(first, destination), hi = std::max(first + count, destination);
  const auto at = [this](size_t i) { return items_.begin() + static_cast<ptrdiff_t>(i); };
  // Either way the block swaps with the entries it passes. Moving 2 entries from 1 to before 5
  // turns a b c d e f into a d e b c f; positions 1 to 4 are touched, so the kept tail is 1.
  if (destination < first)
    std::rotate(at(destination), at(first), at(first + count));
  else
    std::rotate(at(first), at(first + count), at(destination));
  Edit(lo, count_ - hi);
  // Moved items keep their sizes; a pending refill now spans the moved range too.
  if (fillLo_ < count_ - std::min(fillTail_, count_)) Fill(lo, count_ - hi);
}

void ViewRows::SetUniform(bool uniform) {
  if (uniform == uniform_) return;
  uniform_ = uniform;
  all_ = true;
  // Until the next Place, RowCount, RowsMeeting and ItemAt answer as if there were no rows.
  placed_ = false;
  items_.clear();
  items_.shrink_to_fit();
  if (!uniform_) items_.resize(count_);
}

std::pair<size_t, size_t> ViewRows::Stale() const {
  if (uniform_) return {0, 0};
  if (all_ || !placed_) return {0, count_};
  const size_t end = count_ - std::min(fillTail_, count_);
  // The clamp makes a range with nothing to fill come out empty instead of reversed.
  return {std::min(fillLo_, end), end};
}

FlowResult ViewRows::Place(const FlowParams& params) {
  style_ = params.style;
  const bool rows = IsRowStyle(params.style);
  FlowResult result;
  if (uniform_) {
    // The uniform flow can turn the parameters down; the entries then become copies of one_ and
    // take the whole pass below.
    useUniform_ = flowUniform_.Place(params, one_, count_);
    if (useUniform_) {
      crossExtent_ = flowUniform_.CrossExtent();
      mainExtent_ = flowUniform_.MainExtent();
      result.crossExtent = crossExtent_;
      result.rowCount = flowUniform_.RowCount();
      result.movedEnd = count_;
      items_.clear();
      placed_ = true;
      all_ = false;
      lastParams_ = params;
      return result;
    }
    items_.assign(count_, one_);  // parameters that need every item
    all_ = true;
  }
  const bool whole = all_ || !placed_ || !(params == lastParams_);
  const size_t end = count_ - std::min(keptTail_, count_);
  if (whole) {
    result = LayOutFlow(params, items_, &buffers_);
  } else if (lo_ >= end && count_ == countAtPass_) {
    result.crossExtent = crossExtent_;
    result.rowCount = buffers_.rows.size();
    return result;  // nothing changed
  } else {
    const size_t first = std::min(lo_, end);
    // The range is in new positions, followed by how far the kept tail has shifted: 3 items
    // inserted at 2 into 10 give {2, 3, 3}.
    const FlowEdit edit{first, end - first,
                        static_cast<ptrdiff_t>(count_) - static_cast<ptrdiff_t>(countAtPass_)};
    result = ReflowFlow(params, items_, buffers_, edit);
  }
  crossExtent_ = result.crossExtent;
  mainExtent_ = 0;
  for (const FlowRow& r : buffers_.rows)
    mainExtent_ = std::max(mainExtent_, rows ? r.bounds.Width() : r.bounds.Height());
  lastParams_ = params;
  placed_ = true;
  all_ = false;
  edits_ = 0;
  countAtPass_ = count_;
  // Head and tail now both span all entries, so end works out as 0 and a Place with the same
  // parameters and no notices returns early.
  lo_ = keptTail_ = fillLo_ = fillTail_ = count_;
  return result;
}

size_t ViewRows::RowCount() const {
  if (!placed_) return 0;
  // useUniform_ keeps its value when SetUniform leaves uniform mode, so the queries test both
  // flags.
  return useUniform_ && uniform_ ? flowUniform_.RowCount() : buffers_.rows.size();
}

FlowRow ViewRows::Row(size_t r) const {
  return useUniform_ && uniform_ ? flowUniform_.Row(r) : buffers_.rows[r];
}

size_t ViewRows::RowOf(size_t i) const {
  if (useUniform_ && uniform_) return flowUniform_.RowOf(i);
  const auto& rows = buffers_.rows;
  // Finds the first row starting after i and steps back one. With rows starting at 0, 4 and 9,
  // item 5 stops the search at row 2 and yields row 1.
  const auto it = std::partition_point(rows.begin(), rows.end(),
                                       [i](const FlowRow& r) { return r.first <= i; });
  return it == rows.begin() ? 0 : static_cast<size_t>(it - rows.begin()) - 1;
}

std::pair<size_t, size_t> ViewRows::RowsMeeting(int64_t from, int64_t to) const {
  if (!placed_ || from >= to) return {0, 0};
  if (useUniform_ && uniform_) return flowUniform_.RowsMeeting(from, to);
  const auto& rows = buffers_.rows;
  const bool byRows = IsRowStyle(style_);
  const auto index = [&rows](auto it) { return static_cast<size_t>(it - rows.begin()); };
  // Rows ascend: a is the first row ending after from, b the first one starting at or after to.
  // For rows [0,10), [10,20), [20,30) and span [10,20) that is {1, 2}; rows that merely touch the
  // span are left out.
  if (CrossForward(style_)) {
    const auto a = std::partition_point(
        rows.begin(), rows.end(), [&](const FlowRow& r) { return CrossTo(r, byRows) <= from; });
    const auto b = std::partition_point(
        a, rows.end(), [&](const FlowRow& r) { return CrossFrom(r, byRows) < to; });
    return {index(a), index(b)};
  }
  // Rows descend, so the tests swap: first skip rows starting at or after to, then take those
  // ending after from.
  const auto a = std::partition_point(rows.begin(), rows.end(),
                                      [&](const FlowRow& r) { return CrossFrom(r, byRows) >= to; });
  const auto b = std::partition_point(a, rows.end(),
                                      [&](const FlowRow& r) { return CrossTo(r, byRows) > from; });
  return {index(a), index(b)};
}

std::optional<size_t> ViewRows::ItemAt(int64_t x, int64_t y) const {
  if (!placed_) return std::nullopt;
  if (useUniform_ && uniform_) return flowUniform_.ItemAt(x, y);
  const bool byRows = IsRowStyle(style_);
  const auto [r, end] = RowsMeeting(byRows ? y : x, (byRows ? y : x) + 1);
  const bool forward = IsMainForward(style_);
  const int64_t main = byRows ? x : y;
  for (size_t k = r; k < end; ++k) {
    const FlowRow& row = buffers_.rows[k];
    size_t lo = row.first, hi = row.last + 1;
    while (lo < hi) {  // the first item whose box does not lie before main in flow order
      const size_t mid = lo + (hi - lo) / 2;
      const FlowItem& it = items_[mid];
      const int64_t from = byRows ? it.left : it.top;
      const int64_t size = byRows ? it.PlacedWidth(style_) : it.PlacedHeight(style_);
      if (forward ? from + size <= main : from > main)
        lo = mid + 1;
      else
        hi = mid;
    }
    if (lo > row.last) continue;
    const FlowItem& it = items_[lo];
    // The search only finds a candidate. With boxes [0,10) and [15,25), position 12 stops at the
    // second box, and this check rejects it as lying in the gap.
    if (x >= it.left && x < int64_t{it.left} + it.PlacedWidth(style_) && y >= it.top &&
        y < int64_t{it.top} + it.PlacedHeight(style_))
      return lo;
  }
  return std::nullopt;
}

FlowItem ViewRows::Item(size_t i) const {
  return useUniform_ && uniform_ ? flowUniform_.Item(i) : items_[i];
}

// Counts capacity, not size, so storage kept after items go is included, as are the row buffers.
size_t ViewRows::BytesHeld() const {
  const size_t rows =
      buffers_.rows.capacity() * sizeof(FlowRow) +
      (buffers_.rowOffsets.capacity() + buffers_.rowThicknesses.capacity()) * sizeof(int64_t);
  return items_.capacity() * sizeof(FlowItem) + rows;
}

}  // namespace flow::detail
