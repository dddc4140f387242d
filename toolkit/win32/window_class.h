// The window classes of the backend's own windows (forms and containers). Every one has the
// same procedure, which hands each message to the peer of the window it is for.
#pragma once

#include <windows.h>

namespace tk::win32 {

// Registers every class once per process; the peers create their windows by the class names.
void RegisterWindowClasses(HINSTANCE instance);

}  // namespace tk::win32
