// The frame of a panel: the outer bevel, the border, the inner bevel, from the edge inward.
// A raised bevel is light at the top and left and dark at the bottom and right; a lowered one
// the other way round; a space bevel takes its room unpainted.
#pragma once

#include <QColor>
#include <QRect>

#include "toolkit/controls/panel.h"

class QPainter;

namespace tk::qt {

struct FrameColors {
  QColor light;
  QColor dark;
};

void PaintPanelFrame(QPainter& painter, QRect rect, const TCustomPanel& panel,
                     const FrameColors& colors);

}  // namespace tk::qt
