/*
 * Keeps a program-wide table of named byte spans and falls back to the platform's own resources.
 * Registering, removing and looking up all fold the name through Key, so they agree on case. The
 * table holds spans, not copies of the bytes.
 */
#include "toolkit/persistence/resources.h"

#include <map>

#include "toolkit/persistence/native_resources.h"

namespace tk {

namespace {

std::string Key(std::string_view name) {
  std::string key(name);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

// A function-local table, so registrations from static initialisers find it constructed.
std::map<std::string, std::span<const uint8_t>>& Table() {
  static std::map<std::string, std::span<const uint8_t>> table;
  return table;
}

}  // namespace

void RegisterResource(std::string_view name, std::span<const uint8_t> data) {
  Table()[Key(name)] = data;
}

void UnregisterResource(std::string_view name) {
  Table().erase(Key(name));
}

std::optional<std::span<const uint8_t>> LookupResource(std::string_view name) {
  const std::string key = Key(name);
  const auto it = Table().find(key);
  // A registered name hides a native one; the upper-case key is what the native lookup expects.
  if (it == Table().end()) return LookupNativeResource(key);
  return it->second;
}

}  // namespace tk
