// The Win32 backend: forms as top-level windows, panels as child windows that paint their
// frame, buttons as native "BUTTON" controls. Only Windows builds carry it.
#pragma once

#include <memory>

#include "toolkit/controls/backend.h"

namespace tk::win32 {

// Registers the window classes and loads the common controls; one per process.
std::unique_ptr<Backend> CreateWin32Backend();

}  // namespace tk::win32
