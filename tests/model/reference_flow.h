// A second, deliberately plain implementation of the flow pass and of the preferred size, used
// only to check the real ones. It follows the pen step by step with the direction tables and
// keeps everything in 64 bits; it shares no code with flowpanel/.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "flow/types.h"

namespace reference {

struct Rect64 {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
};

struct Control {
  bool present = true;  // false: the entry names no control
  bool visible = true;
  int64_t width = 0, height = 0;
  int64_t spaceLeft = 0, spaceTop = 0, spaceRight = 0, spaceBottom = 0, around = 0;
  flow::TWrapAfter wrapAfter = flow::waAuto;
};

struct Settings {
  Rect64 area;  // already reduced to the inner area
  flow::TFlowStyle style = flow::fsLeftRightTopBottom;
  flow::TTextLayout layout = flow::tlTop;
  bool autoWrap = true;
  bool designing = false;
};

struct Placement {
  int32_t left = 0, top = 0;
};

// One result per entry; empty for entries that take no place.
std::vector<std::optional<Placement>> FlowPlacements(const Settings& settings,
                                                     const std::vector<Control>& entries);

// The area shrunk by frame on every side, saturated like the 32-bit rectangle it stands for.
Rect64 Inset(const Rect64& area, int64_t frame);

// Preferred size of a flow panel whose children stand where they stand now.
struct Child {
  bool listed = true;  // has an entry in the control list
  bool visible = true;
  int64_t left = 0, top = 0, width = 0, height = 0;
  int64_t spaceRight = 0, spaceBottom = 0, around = 0;
};
struct Size {
  int32_t width = 0, height = 0;
};
Size PreferredSize(const Rect64& client, int64_t frame, bool designing, flow::TFlowStyle style,
                   bool listNotEmpty, const std::vector<Child>& children);

int32_t Clamp32(int64_t v);

}  // namespace reference
