// Where a flow's items stand and how they form rows, read back from the places its layout
// gave them; what the container's keyboard navigation, separators and drop indicator go by.
// Not installed.
#pragma once

#include <QRect>
#include <Qt>

#include <cstddef>
#include <vector>

#include "qtflow/flowlayout.h"

namespace flow::detail {

struct PlacedItem {
  int index = 0;  // in the layout
  QRect rect;     // where the layout placed it (its place once any glide ends)
};

// The placed items of a layout in flow order, in rows. "Along" is the direction the items of a
// row advance on screen, "across" the one the rows advance; both are signed screen axes.
class FlowPlaces {
 public:
  FlowPlaces(const FlowLayout& layout, Qt::LayoutDirection direction);

  const std::vector<PlacedItem>& items() const { return items_; }
  size_t rowCount() const { return rowStarts_.size(); }
  // Positions in items() of a row's first item and one past its last.
  size_t rowBegin(size_t row) const { return rowStarts_[row]; }
  size_t rowEnd(size_t row) const {
    return row + 1 < rowStarts_.size() ? rowStarts_[row + 1] : items_.size();
  }
  size_t rowOf(size_t position) const;
  // The position in items() of the layout's item index, or items().size().
  size_t positionOf(int index) const;

  bool rows() const { return rows_; }
  int alongSign() const { return along_; }
  int acrossSign() const { return across_; }
  // A rectangle's start and end along the rows and across them, in screen coordinates
  // (start <= end), and its middle along them.
  int alongStart(const QRect& r) const { return rows_ ? r.left() : r.top(); }
  int alongEnd(const QRect& r) const { return rows_ ? r.left() + r.width() : r.top() + r.height(); }
  int acrossStart(const QRect& r) const { return rows_ ? r.top() : r.left(); }
  int acrossEnd(const QRect& r) const {
    return rows_ ? r.top() + r.height() : r.left() + r.width();
  }
  // The band a row covers across: from its items' smallest start to their largest end.
  std::pair<int, int> rowBand(size_t row) const;
  // The row nearest a point across, and the position in items() before which an item dropped
  // at the point would go (rowEnd when after the row's last item).
  size_t rowAt(const QPoint& p) const;
  size_t insertPosition(const QPoint& p, size_t row) const;

 private:
  std::vector<PlacedItem> items_;
  std::vector<size_t> rowStarts_;
  bool rows_ = true;
  int along_ = 1, across_ = 1;
};

}  // namespace flow::detail
