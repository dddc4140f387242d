// The window system a program runs on. A program starts it through this header only; each
// build links the one backend that suits its platform (toolkit/qt or toolkit/win32).
#pragma once

#include <memory>

#include "toolkit/controls/backend.h"

namespace tk {

// Starts the window system, makes its backend the current one and installs the handler for
// errors that leave main (InstallUncaughtErrorHandler). The program takes no command-line
// options: only the program name in argv[0] goes to the window system. Destroying the result,
// after every form is gone, shuts the window system down.
std::unique_ptr<Backend> InstallPlatformBackend(int argc, char* argv[]);

}  // namespace tk
