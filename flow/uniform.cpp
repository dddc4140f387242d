/*
 * Answers where any of a large number of equal items stands without placing them all. Place lays
 * out a short sample with LayOutFlow and keeps a full row's offsets and sizes along the row, those
 * of a shorter last row, and the cross distance from one row to the next. Item and Row then
 * rebuild a placement from these by arithmetic, RowsMeeting inverts it to find the rows in a band,
 * and ItemAt searches within the row found. The queries need a Place that returned true.
 */
#include "flow/uniform.h"

#include <algorithm>

namespace flow {

namespace {

// Rounds down for negative a too, where plain division truncates toward zero: -7 by 2 gives -4,
// and CeilDiv gives -3.
int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int64_t CeilDiv(int64_t a, int64_t b) {  // b > 0
  return -FloorDiv(-a, b);
}

int64_t MainOf(const FlowItem& it, bool rows) {
  return rows ? it.OuterWidth() : it.OuterHeight();
}
int64_t CrossOf(const FlowItem& it, bool rows) {
  return rows ? it.OuterHeight() : it.OuterWidth();
}

}  // namespace

// The positive main extent also keeps Place's divisor, extent plus gap, above zero.
bool UniformFlow::Supports(const FlowParams& params, const FlowItem& item) {
  const bool rows = IsRowStyle(params.style);
  return !params.balanced && params.autoWrap && !params.measureOnly &&
         item.kind == ItemKind::kPlaced && item.wrapAfter == waAuto && MainOf(item, rows) > 0 &&
         CrossOf(item, rows) > 0;
}

// On false the caller places the items itself; the fields may then hold a partial answer.
bool UniformFlow::Place(const FlowParams& params, const FlowItem& item, size_t count) {
  if (!Supports(params, item)) return false;
  const bool rows = IsRowStyle(params.style);
  item_ = item;
  style_ = params.style;
  count_ = count;
  perRow_ = rowCount_ = 0;
  crossExtent_ = mainExtent_ = 0;
  lastShort_ = false;
  if (count == 0) return true;

  // A row holds at most k items; a sample of 2k + 1 holds two full rows and the next's first.
  const int64_t mainSize = rows ? params.area.Width() : params.area.Height();
  const int64_t extent = MainOf(item, rows) + std::max(0, params.controlGap);
  // The quotient counts a gap after every item, though the last needs none, so it can fall short:
  // 30-wide items with gap 5 in 100 give 100 / 35 = 2 while 3 can fit. Adding 2 makes k 4 and the
  // sample 9.
  int64_t k = mainSize <= 0 ? 1 : mainSize / extent + 2;
  if (params.maxPerRow > 0) k = std::min<int64_t>(k, params.maxPerRow);
  const size_t sampled = static_cast<size_t>(
      std::min<int64_t>(static_cast<int64_t>(std::min<size_t>(count, SIZE_MAX / 4)), 2 * k + 1));
  // The sample is placed without sharing the free space across: rows spread or stretched
  // across it depend on their number, and without free space they stand as unspread ones.
  FlowParams unspread = params;
  unspread.distribution = rdStart;
  unspread.stretchRows = false;
  sample_.assign(sampled, item);
  LayOutFlow(unspread, sample_, &buffers_);
  const std::vector<FlowRow>& sampleRows = buffers_.rows;
  if (sampleRows.empty()) return false;

  auto crossFrom = [rows](const FlowRow& r) { return rows ? r.bounds.top : r.bounds.left; };
  // Offsets and sizes are kept per item because rounding differs along a row: 10 free units among
  // three equal growers with ample room give 3, 3 and 4.
  auto fill = [&](Line& line, const FlowRow& row) {
    line.main.clear();
    line.size.clear();
    for (size_t i = row.first; i <= row.last; ++i) {
      line.main.push_back(rows ? sample_[i].left : sample_[i].top);
      line.size.push_back(rows ? sample_[i].PlacedWidth(style_) : sample_[i].PlacedHeight(style_));
    }
    line.boundsFrom = rows ? row.bounds.left : row.bounds.top;
    line.boundsTo = rows ? row.bounds.right : row.bounds.bottom;
  };

  const FlowRow first = sampleRows[0];
  perRow_ = static_cast<size_t>(first.count);
  if (perRow_ == 0) return false;
  rowCount_ = (count + perRow_ - 1) / perRow_;
  if (rowCount_ > 1 && sampleRows.size() < 2) return false;
  fill(full_, first);
  firstCross_ = crossFrom(first);
  thickness_ = rows ? first.bounds.Height() : first.bounds.Width();
  itemCross_ = (rows ? sample_[0].top : sample_[0].left) - firstCross_;
  // Negative where rows advance toward smaller coordinates; a single row has step 0.
  step_ = rowCount_ > 1 ? int64_t{crossFrom(sampleRows[1])} - firstCross_ : 0;
  crossExtent_ = static_cast<int64_t>(rowCount_ - 1) * (step_ < 0 ? -step_ : step_) + thickness_;
  mainExtent_ = full_.boundsTo - full_.boundsFrom;

  // Rows spread across free space depend on their number: the caller places every item.
  const int64_t crossSize = rows ? params.area.Height() : params.area.Width();
  if ((params.distribution != rdStart || params.stretchRows) && crossSize > crossExtent_)
    return false;

  const size_t lastCount = count - (rowCount_ - 1) * perRow_;
  lastShort_ = lastCount != perRow_;
  if (lastShort_) {
    // The last row after a full one: justify and grow share its own free space, or it takes
    // the offsets of the row before (LastRow::kAligned).
    const size_t before = rowCount_ > 1 ? perRow_ : 0;
    // This reuses sample_ and buffers_, which sampleRows refers to, so everything needed from the
    // first sample must be read before here.
    sample_.assign(before + lastCount, item);
    LayOutFlow(unspread, sample_, &buffers_);
    if (buffers_.rows.size() != (before > 0 ? 2u : 1u)) return false;
    fill(last_, buffers_.rows.back());
  }
  sample_.clear();
  return true;
}

// Needs i < count_; after an empty Place perRow_ is 0 and the division is undefined.
FlowItem UniformFlow::Item(size_t i) const {
  FlowItem it = item_;
  const size_t r = i / perRow_, k = i % perRow_;
  const Line& line = LineOf(r);
  const bool rows = IsRowStyle(style_);
  const int32_t cross = Saturate32(RowCross(r) + itemCross_);
  (rows ? it.left : it.top) = line.main[k];
  (rows ? it.top : it.left) = cross;
  if (it.Grown()) it.grownMain = line.size[k];
  return it;
}

FlowRow UniformFlow::Row(size_t r) const {
  FlowRow row;
  row.first = r * perRow_;
  row.last = std::min(count_, row.first + perRow_) - 1;
  row.count = static_cast<int64_t>(row.last - row.first + 1);
  const Line& line = LineOf(r);
  const int32_t from = Saturate32(RowCross(r)), to = Saturate32(RowCross(r) + thickness_);
  const int32_t mainFrom = Saturate32(line.boundsFrom), mainTo = Saturate32(line.boundsTo);
  row.bounds =
      IsRowStyle(style_) ? Rect{mainFrom, from, mainTo, to} : Rect{from, mainFrom, to, mainTo};
  return row;
}

// Both the band and the result are half-open. With first row at 0, thickness 30 and step 40, band
// [30, 41) gives lo = 0 + 1 and hi = 2, row 1 alone; [32, 38) lies in the gap and gives lo = hi =
// 1.
std::pair<size_t, size_t> UniformFlow::RowsMeeting(int64_t from, int64_t to) const {
  if (rowCount_ == 0 || from >= to) return {0, 0};
  int64_t lo = 0, hi = 0;  // rows [lo, hi)
  // Handled apart, since the divisions below need a nonzero step.
  if (step_ == 0) {
    const bool meets = firstCross_ < to && firstCross_ + thickness_ > from;
    return meets ? std::pair<size_t, size_t>{0, 1} : std::pair<size_t, size_t>{0, 0};
  }
  if (step_ > 0) {
    lo = FloorDiv(from - thickness_ - firstCross_, step_) + 1;
    hi = CeilDiv(to - firstCross_, step_);
  } else {
    const int64_t s = -step_;
    lo = FloorDiv(firstCross_ - to, s) + 1;
    hi = CeilDiv(firstCross_ - from + thickness_, s);
  }
  lo = std::clamp<int64_t>(lo, 0, static_cast<int64_t>(rowCount_));
  // Bounding hi below by lo makes every miss an empty range, which ItemAt tests by equality.
  hi = std::clamp<int64_t>(hi, lo, static_cast<int64_t>(rowCount_));
  return {static_cast<size_t>(lo), static_cast<size_t>(hi)};
}

std::optional<size_t> UniformFlow::ItemAt(int64_t x, int64_t y) const {
  const bool rows = IsRowStyle(style_);
  const int64_t cross = rows ? y : x, main = rows ? x : y;
  const auto [r, end] = RowsMeeting(cross, cross + 1);
  if (r == end) return std::nullopt;
  const Line& line = LineOf(r);
  // The line's items in flow order: main coordinates rising, or falling for a backward style.
  const bool forward = IsMainForward(style_);
  size_t lo = 0, hi = line.main.size();
  while (lo < hi) {  // the first item whose box does not end before main
    const size_t mid = (lo + hi) / 2;
    const int64_t boxEnd = int64_t{line.main[mid]} + line.size[mid];
    const bool before = forward ? boxEnd <= main : line.main[mid] > main;
    if (before)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == line.main.size()) return std::nullopt;
  const size_t i = r * perRow_ + lo;
  const FlowItem it = Item(i);
  const int64_t left = it.left, top = it.top;
  // The search only yields a candidate: with boxes [0, 30) and [35, 65), main 32 selects the
  // second though it lies in the gap. The cross test likewise rejects points beside an item
  // thinner than its row.
  if (x >= left && x < left + it.PlacedWidth(style_) && y >= top &&
      y < top + it.PlacedHeight(style_))
    return i;
  return std::nullopt;
}

}  // namespace flow
