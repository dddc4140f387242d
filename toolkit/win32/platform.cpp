#include "toolkit/controls/platform.h"

#include "toolkit/controls/uncaught_error.h"
#include "toolkit/win32/win32_backend.h"

namespace tk {

std::unique_ptr<Backend> InstallPlatformBackend(int, char*[]) {
  InstallUncaughtErrorHandler();
  auto backend = win32::CreateWin32Backend();
  SetCurrentBackend(backend.get());
  return backend;
}

}  // namespace tk
