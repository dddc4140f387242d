#pragma once
// Bounds applied by every reader, parser, writer and printer of stored definitions.

#include <cstddef>
#include <string>

namespace tk::stream {

struct Limits {
  // Nesting of objects, lists, collections and collection items, counted together.
  std::size_t maxDepth = 64;
  // What one definition may hold. Far beyond any real form (a form of a thousand controls
  // holds some ten thousand values), they keep what a hostile definition makes bounded: each
  // element of the tree takes some 50 to 130 bytes however few bytes it was read from.
  std::size_t maxObjects = std::size_t{1} << 20;  // objects, the root included
  std::size_t maxItems = std::size_t{1} << 20;    // collection items
  std::size_t maxValues = std::size_t{1} << 22;   // property values, list and set elements
};

// What a definition being read has made so far, against its limits.
class Tally {
 public:
  enum Kind { Objects, Items, Values };
  explicit Tally(const Limits& limits) : limits_(limits) {}
  // Counts one more; false when that is one more than the limit allows.
  bool add(Kind kind);
  // "more than 1048576 objects in one definition"
  std::string overLimit(Kind kind) const;

 private:
  std::size_t limit(Kind kind) const;
  Limits limits_;
  std::size_t counts_[3] = {0, 0, 0};
};

}  // namespace tk::stream
