#include "toolkit/controls/platform.h"

#include "toolkit/win32/fatal_error.h"
#include "toolkit/win32/win32_backend.h"

namespace tk {

std::unique_ptr<Backend> InstallPlatformBackend(int, char*[]) {
  // The uncaught-error handler of this platform: it also shows the error where standard
  // error leads nowhere.
  win32::InstallFatalErrorReport();
  auto backend = win32::CreateWin32Backend();
  SetCurrentBackend(backend.get());
  return backend;
}

}  // namespace tk
