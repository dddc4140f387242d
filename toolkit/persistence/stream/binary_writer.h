#pragma once
// Writes an object tree as a binary component stream ("TPF0"), each value in the encoding it
// carries (integer width, string kind, float bytes).

#include "toolkit/persistence/stream/limits.h"
#include "toolkit/persistence/stream/stored_object.h"

#include <cstdint>
#include <vector>

namespace tk::stream {

// Throws InvalidDefinition for a tree the reader would not accept back (a name that is not an
// identifier, an integer outside its width, a short string over 255 bytes, invalid UTF-8 in a
// wide or UTF-8 string, Null inside a list, nesting beyond limits.maxDepth).
std::vector<std::uint8_t> writeBinary(const StoredObject& root, const Limits& limits = {});

}  // namespace tk::stream
