/*
 * Picks the reader by signature: data without the binary one is parsed as text, under the same
 * limits.
 */
#include "toolkit/stream/definition.h"

#include <string_view>

namespace tk::stream {

StoredObject readDefinition(std::span<const std::uint8_t> data, const Limits& limits) {
  if (hasBinarySignature(data)) return readBinary(data, limits);
  return parseText(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                   limits);
}

}  // namespace tk::stream
