/*
 * Finds no native resource for any name, so only registered ones resolve.
 */
#include "toolkit/persistence/native_resources.h"

namespace tk {

std::optional<std::span<const uint8_t>> LookupNativeResource(std::string_view) {
  return std::nullopt;
}

}  // namespace tk
