/*
 * Holds one process-wide backend pointer without owning it; callers must keep it alive.
 */
#include "toolkit/controls/backend.h"

namespace tk {

namespace {
Backend* g_backend = nullptr;
}

Backend* CurrentBackend() {
  return g_backend;
}
void SetCurrentBackend(Backend* backend) {
  g_backend = backend;
}

}  // namespace tk
