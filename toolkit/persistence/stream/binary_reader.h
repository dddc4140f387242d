#pragma once
// Reads the binary component stream ("TPF0") into an object tree.

#include "toolkit/persistence/stream/limits.h"
#include "toolkit/persistence/stream/stored_object.h"

#include <cstdint>
#include <span>

namespace tk::stream {

bool hasBinarySignature(std::span<const std::uint8_t> data);

// The whole of data must be one stream: signature, root object, nothing after it. Every fault
// throws BinaryFormatError with the offset of the offending byte; origins in the result are
// byte offsets.
StoredObject readBinary(std::span<const std::uint8_t> data, const Limits& limits = {});

}  // namespace tk::stream
