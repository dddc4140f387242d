#pragma once
// Bounds applied by every reader, parser, writer and printer of stored definitions.

#include <cstddef>

namespace tk::stream {

struct Limits {
  // Nesting of objects, lists, collections and collection items, counted together.
  std::size_t maxDepth = 64;
};

}  // namespace tk::stream
