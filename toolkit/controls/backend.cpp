#include "toolkit/controls/backend.h"

#include "toolkit/controls/control.h"

namespace tk {

namespace {
Backend* g_backend = nullptr;
}

Backend* CurrentBackend() {
  return g_backend;
}
void SetCurrentBackend(Backend* backend) {
  // What was posted to the old backend's loop would never run.
  if (backend != g_backend) RunPostedRelayouts();
  g_backend = backend;
}

}  // namespace tk
