/*
 * Holds one pending error; while it is held, later ones are dropped without another quit message.
 * Rethrowing clears it first.
 */
#include "toolkit/win32/guard.h"

#include <windows.h>

namespace tk::win32 {

namespace {
std::exception_ptr g_kept;
}

void KeepError(std::exception_ptr error) {
  if (g_kept) return;
  g_kept = std::move(error);
  PostQuitMessage(1);
}

void RethrowKeptError() {
  if (!g_kept) return;
  std::exception_ptr error = std::move(g_kept);
  g_kept = nullptr;
  std::rethrow_exception(error);
}

}  // namespace tk::win32
