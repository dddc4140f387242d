// Named binary resources linked into the program, such as the stored definition of a form
// ("TFORM1"). Names compare case-insensitively. The build embeds resources with
// flow_embed_definition() (cmake/EmbedResource.cmake), whose generated source registers them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tk {

// The bytes must stay valid while registered (embedded resources are static arrays). A second
// registration under the same name replaces the first.
void RegisterResource(std::string_view name, std::span<const uint8_t> data);
void UnregisterResource(std::string_view name);
std::optional<std::span<const uint8_t>> LookupResource(std::string_view name);

// Registers a resource while the program starts; for sources compiled into the executable.
struct ResourceRegistration {
  ResourceRegistration(const char* name, const uint8_t* data, std::size_t size) {
    RegisterResource(name, std::span<const uint8_t>(data, size));
  }
};

}  // namespace tk
