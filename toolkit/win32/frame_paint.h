// Drawing of panel frames: the outer bevel at the edge, then the border, then the inner bevel,
// each as thick as the panel says.
#pragma once

#include <windows.h>

#include "toolkit/controls/panel.h"

namespace tk::win32 {

// Paints the frame of panel inside rect and leaves rect as the area inside the frame.
void PaintPanelFrame(HDC dc, RECT& rect, const TCustomPanel& panel);

}  // namespace tk::win32
