/*
 * Parks one exception in a process-wide slot, emptied before the rethrow so that a later event
 * loop starts without it.
 */
#include "toolkit/qt/guard.h"

#include <QCoreApplication>

namespace tk::qt {

namespace {
std::exception_ptr g_kept;
}

void KeepError(std::exception_ptr error) {
  if (!g_kept) g_kept = std::move(error);
  QCoreApplication::exit(1);
}

void RethrowKeptError() {
  if (!g_kept) return;
  std::exception_ptr error = std::move(g_kept);
  g_kept = nullptr;
  std::rethrow_exception(error);
}

}  // namespace tk::qt
