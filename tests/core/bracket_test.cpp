// Scoped brackets close on every way out of their scope.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "toolkit/core/bracket.h"
#include "toolkit/core/collection.h"

namespace {

// A bracket whose closing can fail, counting how deep it is.
struct Counter {
  int depth = 0;
  bool failOnClose = false;
  void Open() { ++depth; }
  void Close() {
    // Counted down before the throw, so depth is right even when closing fails.
    --depth;
    if (failOnClose) throw std::runtime_error("close failed");
  }
};
using CounterGuard = tk::ScopedBracket<Counter, &Counter::Open, &Counter::Close>;

TEST(ScopedBracket, ClosesWhenAnExceptionLeavesTheScope) {
  tk::TCollection list([] { return std::make_unique<tk::TCollectionItem>(); }, "TCollectionItem");
  EXPECT_THROW(
      {
        tk::CollectionUpdateGuard update(list);
        EXPECT_EQ(list.UpdateCount(), 1);
        throw std::runtime_error("inside");
      },
      std::runtime_error);
  // The exception skipped the rest of the block, so only the guard's destructor can have brought
  // the count back to 0.
  EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(ScopedBracket, AFailureOfClosingReachesTheCaller) {
  Counter c;
  c.failOnClose = true;
  // This passes only if the guard's destructor may throw; in a noexcept destructor the error would
  // end the program.
  EXPECT_THROW({ CounterGuard guard(c); }, std::runtime_error);
  EXPECT_EQ(c.depth, 0);
}

TEST(ScopedBracket, WhileUnwindingTheFirstErrorWins) {
  Counter c;
  c.failOnClose = true;
  try {
    // Both guards fail to close while the logic_error unwinds. An error escaping either destructor
    // then would call std::terminate, so they must hold it back, yet both still close: depth goes
    // from 2 to 0.
    CounterGuard outer(c);
    CounterGuard inner(c);
    throw std::logic_error("first");
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "first");
  }
  EXPECT_EQ(c.depth, 0);
}

}  // namespace
