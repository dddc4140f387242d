#pragma once
// Reading a stored definition of either form: binary when it starts with the signature, text
// when it opens with the keyword "object". Anything else is taken for a binary stream whose
// signature is damaged when it holds control bytes (then the missing signature is the error),
// and for text otherwise. So a stray control byte in a text form is a syntax error at its line
// and column. Text may start with a UTF-8 byte-order mark; UTF-16 text is refused as such.

#include "toolkit/persistence/stream/binary_reader.h"
#include "toolkit/persistence/stream/binary_writer.h"
#include "toolkit/persistence/stream/text_parser.h"
#include "toolkit/persistence/stream/text_printer.h"

#include <cstdint>
#include <span>

namespace tk::stream {

StoredObject readDefinition(std::span<const std::uint8_t> data, const Limits& limits = {});

}  // namespace tk::stream
