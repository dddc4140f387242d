/*
 * Three versions of one left-to-right flow pass that differ in how item sizes are stored and
 * fetched. Each carries the next x, the row's top and its tallest height so far, and breaks before
 * placing an item. Equal sizes give equal positions in all three.
 */
#include "bench/references.h"

#include <algorithm>

namespace bench {

// The count comes from width alone, so height needs at least as many entries.
void FloorPass::Run(int32_t right) {
  const size_t n = width.size();
  left.resize(n);
  top.resize(n);
  int32_t x = 0, y = 0, rowHeight = 0;
  for (size_t i = 0; i < n; ++i) {
    const int32_t w = width[i];
    if (rowHeight > 0 && x + w >= right) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    left[i] = x;
    top[i] = y;
    x += w;
    rowHeight = std::max(rowHeight, height[i]);
  }
}

void RectFlowLoop::Run(int32_t right) {
  // QRect's right() is left + width - 1.
  const int32_t lastX = right - 1;
  int32_t x = 0, y = 0, lineHeight = 0;
  for (Item& item : items) {
    int32_t nextX = x + item.hintWidth;
    // In integers this equals nextX >= right: with right 300, a fourth 75-wide item gives 300 >
    // 299 and wraps.
    if (nextX > lastX && lineHeight > 0) {
      x = 0;
      y += lineHeight;
      nextX = x + item.hintWidth;
      lineHeight = 0;
    }
    item.left = x;
    item.top = y;
    item.width = item.hintWidth;
    item.height = item.hintHeight;
    x = nextX;
    lineHeight = std::max(lineHeight, item.hintHeight);
  }
}

void SimpleFlowLayout::AddControl(tk::TControl* control) {
  items_.push_back(MakeControlItem(control));
}

std::vector<SimpleFlowLayout::Rect> SimpleFlowLayout::Run(int32_t right) const {
  std::vector<Rect> rects;
  rects.reserve(items_.size());
  int32_t x = 0, y = 0, lineHeight = 0;
  for (const auto& item : items_) {
    // Asked once, so test and rectangle agree.
    const Size size = item->SizeHint();
    int32_t nextX = x + size.width;
    if (nextX >= right && lineHeight > 0) {
      x = 0;
      y += lineHeight;
      nextX = x + size.width;
      lineHeight = 0;
    }
    rects.push_back({x, y, size.width, size.height});
    x = nextX;
    lineHeight = std::max(lineHeight, size.height);
  }
  return rects;
}

}  // namespace bench
