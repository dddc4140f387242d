#pragma once
// Prints an object tree in the canonical text form (see docs/stored-definitions.md).

#include "toolkit/persistence/stream/limits.h"
#include "toolkit/persistence/stream/stored_object.h"

#include <string>

namespace tk::stream {

// Two-space indentation, one property a line, '\n' line ends. parseText reads the result back
// to an equal tree, and writeBinary of that tree equals writeBinary of the original. Throws
// InvalidDefinition for the trees writeBinary rejects (checkTree in tree_rules.h).
std::string printText(const StoredObject& root, const Limits& limits = {});

}  // namespace tk::stream
