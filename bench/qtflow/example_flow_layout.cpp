/*
 * Computes a flow layout in one pass over the item list, shared by measuring and placing.
 * heightForWidth runs Flow without moving anything and setGeometry runs it again to place, so the
 * height reported and the rows laid out follow the same rule. No result is cached.
 */
#include "bench/qtflow/example_flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace bench {

ExampleFlowLayout::ExampleFlowLayout(QWidget* parent, int spacing)
    : QLayout(parent), spacing_(spacing) {}

// takeAt unlinks each item before its delete, and its null on an empty list ends the loop.
ExampleFlowLayout::~ExampleFlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void ExampleFlowLayout::addItem(QLayoutItem* item) {
  items_.append(item);
}
int ExampleFlowLayout::count() const {
  return static_cast<int>(items_.size());
}
QLayoutItem* ExampleFlowLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}
QLayoutItem* ExampleFlowLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}
Qt::Orientations ExampleFlowLayout::expandingDirections() const {
  return {};
}
bool ExampleFlowLayout::hasHeightForWidth() const {
  return true;
}
// The zero height is harmless because Flow never reads the bottom edge.
int ExampleFlowLayout::heightForWidth(int width) const {
  return Flow(QRect(0, 0, width, 0), false);
}
QSize ExampleFlowLayout::minimumSize() const {
  QSize s;
  for (const QLayoutItem* item : items_) s = s.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}
QSize ExampleFlowLayout::sizeHint() const {
  return minimumSize();
}
void ExampleFlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Flow(rect, true);
}

int ExampleFlowLayout::Flow(const QRect& rect, bool place) const {
  const QMargins m = contentsMargins();
  const QRect inner = rect.marginsRemoved(m);
  int x = inner.x(), y = inner.y(), rowHeight = 0;
  for (QLayoutItem* item : items_) {
    const QSize hint = item->sizeHint();
    // Wraps when the item would pass the right edge, unless it starts the row.
    if (x + hint.width() - 1 > inner.right() && rowHeight > 0) {
      x = inner.x();
      y += rowHeight + spacing_;
      rowHeight = 0;
    }
    if (place) item->setGeometry(QRect(QPoint(x, y), hint));
    // With no margins, spacing 6 and items 75 wide, the second starts at 81 and ends at 155: width
    // 156 holds both, 155 wraps.
    x += hint.width() + spacing_;
    rowHeight = std::max(rowHeight, hint.height());
  }
  // Subtracting rect.y() makes the height independent of position; y already includes the top
  // margin.
  return y + rowHeight - rect.y() + m.bottom();
}

}  // namespace bench
