#include "toolkit/controls/kept_error.h"

#include "toolkit/controls/backend.h"

namespace tk {

namespace {
// Built on first use: a global constructor elsewhere may keep an error before this file's
// globals are built, and a later construction would drop it.
std::exception_ptr& Kept() {
  static std::exception_ptr kept;
  return kept;
}
}  // namespace

void KeepError(std::exception_ptr error) {
  std::exception_ptr& kept = Kept();
  if (kept) return;
  kept = std::move(error);
  if (Backend* backend = CurrentBackend()) backend->Quit(1);
}

void RethrowKeptError() {
  std::exception_ptr& kept = Kept();
  if (!kept) return;
  std::exception_ptr error = std::move(kept);
  kept = nullptr;
  std::rethrow_exception(error);
}

}  // namespace tk
