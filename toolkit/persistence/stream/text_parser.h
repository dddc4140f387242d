#pragma once
// Parses the text form of a stored definition (see docs/stored-definitions.md).

#include "toolkit/persistence/stream/limits.h"
#include "toolkit/persistence/stream/stored_object.h"

#include <string_view>

namespace tk::stream {

// The text must hold exactly one root object. Faults throw TextSyntaxError with the line and
// column (1-based, columns count bytes); origins in the result are lines and columns. A UTF-8
// byte-order mark at the start is skipped (columns count from after it); text that is UTF-16 is
// refused with a message saying so.
StoredObject parseText(std::string_view text, const Limits& limits = {});

}  // namespace tk::stream
