#pragma once
// What a tree must meet to be written or printed: exactly what the binary reader and the text
// parser accept back, so that every written stream reads and every printed text parses.

#include "toolkit/persistence/stream/limits.h"
#include "toolkit/persistence/stream/stored_object.h"

namespace tk::stream {

// Throws InvalidDefinition, at the origin of the offending part, for the first of: a class or
// object name that is not an identifier, a property name that is not one, an identifier value
// or set element that is not one, an integer outside its width, a short string over 255 bytes,
// a UTF-8 or wide string that is not valid UTF-8, a value over 2^31 - 1 units, Null inside a
// list, nesting beyond limits.maxDepth.
void checkTree(const StoredObject& root, const Limits& limits = {});

}  // namespace tk::stream
