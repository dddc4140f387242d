// Plain geometry of the component layer: the flow engine's point and rectangle (pixels, 32-bit
// signed, right/bottom exclusive) under the toolkit's names, so that the two convert nothing.
#pragma once

#include "flow/geometry.h"

namespace tk {

using TPoint = flow::Point;
using TRect = flow::Rect;
using flow::MulDivRound;
using flow::Saturate32;

}  // namespace tk
