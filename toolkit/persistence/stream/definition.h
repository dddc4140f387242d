#pragma once
// Reading a stored definition of either form: binary when it starts with the signature or holds
// control characters (then a missing signature is the error), text otherwise.

#include "toolkit/persistence/stream/binary_reader.h"
#include "toolkit/persistence/stream/binary_writer.h"
#include "toolkit/persistence/stream/text_parser.h"
#include "toolkit/persistence/stream/text_printer.h"

#include <cstdint>
#include <span>

namespace tk::stream {

StoredObject readDefinition(std::span<const std::uint8_t> data, const Limits& limits = {});

}  // namespace tk::stream
