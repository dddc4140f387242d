// Model calls made from window procedures. An error must not unwind through the system's
// frames between the event loop and the window procedure: it is kept, the event loop is asked
// to end, and the backend raises it again where the event loop was entered.
#pragma once

#include <exception>
#include <utility>

namespace tk::win32 {

// Keeps the first error and posts the end of the running event loop with status 1.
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

}  // namespace tk::win32
