// The Qt 6 Widgets backend: forms as top-level windows that carry their own scroll bars,
// panels as child widgets that paint their frame, buttons as QPushButton. Sizes are Qt's
// device-independent pixels, so the model keeps its 96-per-inch sizes on any screen and Qt
// maps them to the screen's density.
#pragma once

#include <memory>

#include "toolkit/controls/backend.h"

class QWidget;

namespace tk {
class TControl;
}

namespace tk::qt {

// Starts Qt for this process (or uses the QApplication that already runs) with programName as
// the program's name; Qt reads no command-line options. Throws ENoDisplay ("no display: ...")
// when Qt would run on X11 and the X display cannot be reached, where Qt would abort. The program's
// "MAINICON" resource, an icon file, becomes the icon of every window.
std::unique_ptr<Backend> CreateQtBackend(const char* programName);

// The widget that shows control, or nullptr when it has none.
QWidget* WidgetOf(const TControl& control);

}  // namespace tk::qt
