// A bracket held by scope: opened when the guard is made, closed when it goes, also when an
// exception leaves the scope, so a bracket can never stay open.
#pragma once

#include <exception>

namespace tk {

template <class T, void (T::*Open)(), void (T::*Close)()>
class [[nodiscard]] ScopedBracket {
 public:
  explicit ScopedBracket(T& target) : target_(target), exceptions_(std::uncaught_exceptions()) {
    (target_.*Open)();
  }
  ScopedBracket(const ScopedBracket&) = delete;
  ScopedBracket& operator=(const ScopedBracket&) = delete;

  // Closing the outermost bracket does the work it deferred, which may fail: that failure
  // reaches the caller, unless an exception is already leaving the scope, which then wins.
  // Every Close lowers its count before it does any work, so the bracket is closed either way.
  ~ScopedBracket() noexcept(false) {
    if (std::uncaught_exceptions() > exceptions_) {
      try {
        (target_.*Close)();
      } catch (...) {
      }
    } else {
      (target_.*Close)();
    }
  }

 private:
  T& target_;
  int exceptions_;
};

}  // namespace tk
