#include "toolkit/qt/frame_paint.h"

#include <QPainter>
#include <algorithm>

namespace tk::qt {

namespace {

// Paints `width` rings of a bevel just inside rect and returns what is left inside them.
QRect PaintBevel(QPainter& painter, QRect rect, TBevelCut cut, int width,
                 const FrameColors& colors) {
  if (cut == bvNone) return rect;
  const QColor topLeft = cut == bvRaised ? colors.light : colors.dark;
  const QColor bottomRight = cut == bvRaised ? colors.dark : colors.light;
  for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
    if (cut != bvSpace) {
      const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
      painter.fillRect(x, y, w, 1, topLeft);
      painter.fillRect(x, y, 1, h, topLeft);
      painter.fillRect(x, y + h - 1, w, 1, bottomRight);
      painter.fillRect(x + w - 1, y, 1, h, bottomRight);
    }
    rect.adjust(1, 1, -1, -1);
  }
  return rect;
}

}  // namespace

void PaintPanelFrame(QPainter& painter, QRect rect, const TCustomPanel& panel,
                     const FrameColors& colors) {
  // Widths beyond half the panel paint nothing more; the clamp keeps the loops short.
  const int limit = std::max(rect.width(), rect.height()) / 2 + 1;
  const int bevel = std::min(panel.BevelWidth(), limit);
  const int border = std::min(panel.BorderWidth(), limit);
  rect = PaintBevel(painter, rect, panel.BevelOuter(), bevel, colors);
  rect.adjust(border, border, -border, -border);
  PaintBevel(painter, rect, panel.BevelInner(), bevel, colors);
}

}  // namespace tk::qt
