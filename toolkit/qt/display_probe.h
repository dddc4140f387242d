// Whether Qt can reach a display before it tries: Qt's X11 platform aborts the process when it
// cannot connect, so the backend asks first and reports the fault as an error of its own.
#pragma once

#include <optional>
#include <string>

namespace tk::qt {

// Why the X display cannot be reached, when every platform Qt would try (QT_QPA_PLATFORM, or
// its default given DISPLAY, WAYLAND_DISPLAY and XDG_SESSION_TYPE) is X11's "xcb": "DISPLAY is
// not set", "cannot connect to the X display ':9999'", "the X display ':1' does not answer"
// (within five seconds). Empty when the display answers, or when Qt would try another platform
// (offscreen, wayland, ...) that reports its own faults.
std::optional<std::string> UnreachableDisplay();

}  // namespace tk::qt
