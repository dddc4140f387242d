/*
 * Installs the error handler before Qt starts; the caller owns the backend, and SetCurrentBackend
 * gets just a raw pointer.
 */
#include "toolkit/controls/platform.h"

#include "toolkit/controls/uncaught_error.h"
#include "toolkit/qt/qt_backend.h"

namespace tk {

std::unique_ptr<Backend> InstallPlatformBackend(int argc, char* argv[]) {
  InstallUncaughtErrorHandler();
  auto backend = qt::CreateQtBackend(argc > 0 && argv != nullptr ? argv[0] : nullptr);
  SetCurrentBackend(backend.get());
  return backend;
}

}  // namespace tk
