#pragma once
// Writes an object tree as a binary component stream ("TPF0"), each value in the encoding it
// carries (integer width, string kind, float bytes).

#include "toolkit/persistence/stream/limits.h"
#include "toolkit/persistence/stream/stored_object.h"

#include <cstdint>
#include <vector>

namespace tk::stream {

// Throws InvalidDefinition for a tree the reader would not accept back (checkTree in
// tree_rules.h), before writing anything.
std::vector<std::uint8_t> writeBinary(const StoredObject& root, const Limits& limits = {});

}  // namespace tk::stream
