#include "toolkit/persistence/stream/definition.h"

#include <string_view>

namespace tk::stream {

namespace {
// The text form holds no control characters other than tab, line feed and carriage return; a
// file that does is a binary stream, and one without the signature is reported as such.
bool looksBinary(std::span<const std::uint8_t> data) {
  for (std::uint8_t b : data)
    if (b < 32 && b != '\t' && b != '\n' && b != '\r') return true;
  return false;
}
}  // namespace

StoredObject readDefinition(std::span<const std::uint8_t> data, const Limits& limits) {
  if (hasBinarySignature(data) || looksBinary(data)) return readBinary(data, limits);
  return parseText(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                   limits);
}

}  // namespace tk::stream
