// Model calls made from a window system's event handlers. An error must not unwind through the
// window system's frames between the event loop and the handler: it is kept, the backend's
// event loop is asked to end, and the backend raises it again where the loop was entered.
#pragma once

#include <exception>
#include <utility>

namespace tk {

// Keeps the first error and asks the current backend to end its event loop with status 1;
// a later error while one is kept is dropped.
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

}  // namespace tk
