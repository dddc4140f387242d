/*
 * Rebuilds the rows of a flow from the rectangles its items were given, and finds the row and gap
 * nearest a point. The constructor fixes the screen directions, then scans the items in layout
 * order, leaving out empty, spacer and unplaced ones and noting where each row starts. The queries
 * read only that snapshot, so a changed layout needs a new object.
 */
#include "qtflow/flow_places.h"

#include <QLayoutItem>
#include <QPoint>

#include <algorithm>
#include <climits>

namespace flow::detail {

namespace {
using L = FlowLayout;

// The screen direction the items of a row advance in and the one rows advance in.
void Directions(L::Style style, Qt::LayoutDirection direction, bool* rows, int* along,
                int* across) {
  *rows = style <= L::RightLeftBottomTop;
  // Right-to-left flips only the horizontal axis: along in row styles, across in column styles.
  // LeftRightTopBottom then has along -1 and across 1.
  const int mirror = direction == Qt::RightToLeft ? -1 : 1;
  if (*rows) {
    *along = (style == L::LeftRightTopBottom || style == L::LeftRightBottomTop ? 1 : -1) * mirror;
    *across = style == L::LeftRightTopBottom || style == L::RightLeftTopBottom ? 1 : -1;
  } else {
    *along = style == L::TopBottomLeftRight || style == L::TopBottomRightLeft ? 1 : -1;
    *across = (style == L::TopBottomLeftRight || style == L::BottomTopLeftRight ? 1 : -1) * mirror;
  }
}
}  // namespace

FlowPlaces::FlowPlaces(const FlowLayout& layout, Qt::LayoutDirection direction) {
  Directions(layout.flowStyle(), direction, &rows_, &along_, &across_);
  for (int i = 0; i < layout.count(); ++i) {
    QLayoutItem* item = layout.itemAt(i);
    const QRect r = layout.placedGeometry(i);
    if (item->isEmpty() || item->spacerItem() != nullptr || !r.isValid()) continue;
    // The next row starts where an item does not lie beyond the one before it along the row.
    if (items_.empty()) {
      rowStarts_.push_back(0);
    } else {
      const QRect& prev = items_.back().rect;
      // Ends are exclusive, so touching items share a row. Going right after an item covering 0 to
      // 50, a left of 50 continues the row and a left of 0 starts another.
      const bool beyond =
          along_ > 0 ? alongStart(r) >= alongEnd(prev) : alongEnd(r) <= alongStart(prev);
      if (!beyond) rowStarts_.push_back(items_.size());
    }
    items_.push_back({i, r});
  }
}

// With row starts 0, 3 and 5, position 3 has its upper bound at 2 and so lies in row 1.
size_t FlowPlaces::rowOf(size_t position) const {
  return static_cast<size_t>(std::upper_bound(rowStarts_.begin(), rowStarts_.end(), position) -
                             rowStarts_.begin()) -
         1;
}

// The binary search relies on the constructor adding items by ascending layout index.
size_t FlowPlaces::positionOf(int index) const {
  const auto it = std::lower_bound(items_.begin(), items_.end(), index,
                                   [](const PlacedItem& a, int i) { return a.index < i; });
  return it != items_.end() && it->index == index ? static_cast<size_t>(it - items_.begin())
                                                  : items_.size();
}

std::pair<int, int> FlowPlaces::rowBand(size_t row) const {
  int lo = INT_MAX, hi = INT_MIN;
  for (size_t k = rowBegin(row); k < rowEnd(row); ++k) {
    lo = std::min(lo, acrossStart(items_[k].rect));
    hi = std::max(hi, acrossEnd(items_[k].rect));
  }
  return {lo, hi};
}

size_t FlowPlaces::rowAt(const QPoint& p) const {
  const int c = rows_ ? p.y() : p.x();
  size_t best = 0;
  long bestDistance = LONG_MAX;
  for (size_t row = 0; row < rowCount(); ++row) {
    const auto [lo, hi] = rowBand(row);
    // Zero inside the band. As hi is exclusive, a band of 10 to 30 is 1 away from both 9 and 30.
    // On a tie the earlier row stays.
    const long d = c < lo ? long{lo} - c : c >= hi ? long{c} - hi + 1 : 0;
    if (d < bestDistance) {
      bestDistance = d;
      best = row;
    }
  }
  return best;
}

size_t FlowPlaces::insertPosition(const QPoint& p, size_t row) const {
  const int a = rows_ ? p.x() : p.y();
  for (size_t k = rowBegin(row); k < rowEnd(row); ++k) {
    const QRect& r = items_[k].rect;
    // Doubled to keep half pixels: an item from 10 to 25 has its middle at 17.5, so going right 17
    // falls before it and 18 after.
    const int twiceMiddle = alongStart(r) + alongEnd(r);
    if (along_ > 0 ? 2 * a < twiceMiddle : 2 * a > twiceMiddle) return k;
  }
  return rowEnd(row);
}

}  // namespace flow::detail
