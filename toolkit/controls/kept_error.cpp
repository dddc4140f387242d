#include "toolkit/controls/kept_error.h"

#include "toolkit/controls/backend.h"

namespace tk {

namespace {
std::exception_ptr g_kept;
}

void KeepError(std::exception_ptr error) {
  if (g_kept) return;
  g_kept = std::move(error);
  if (Backend* backend = CurrentBackend()) backend->Quit(1);
}

void RethrowKeptError() {
  if (!g_kept) return;
  std::exception_ptr error = std::move(g_kept);
  g_kept = nullptr;
  std::rethrow_exception(error);
}

}  // namespace tk
