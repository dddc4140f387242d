// Resources the platform links into the executable itself (RCDATA on Windows). The resource
// registry consults them for names nobody registered. Without such a mechanism: none.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tk {

// name is upper case. The bytes live as long as the program.
std::optional<std::span<const uint8_t>> LookupNativeResource(std::string_view name);

}  // namespace tk
