// Model calls made from Qt's event handlers. An error must not unwind through Qt's frames: it
// is kept, the event loop is asked to end, and the backend raises it again where the event
// loop was entered.
#pragma once

#include <exception>
#include <utility>

namespace tk::qt {

// Keeps the first error and ends the running event loop with status 1.
void KeepError(std::exception_ptr error);
// Raises the kept error, if any, and forgets it.
void RethrowKeptError();

template <class F>
void Guarded(F&& call) {
  try {
    std::forward<F>(call)();
  } catch (...) {
    KeepError(std::current_exception());
  }
}

}  // namespace tk::qt
