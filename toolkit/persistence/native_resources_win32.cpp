// RCDATA resources of the executable, found with the resource API.
#include "toolkit/persistence/native_resources.h"

#include <windows.h>

#include <string>

namespace tk {

std::optional<std::span<const uint8_t>> LookupNativeResource(std::string_view name) {
  // Resource names are compared without case by the API as well.
  const std::string key(name);
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC info = FindResourceA(module, key.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
  if (info == nullptr) return std::nullopt;
  HGLOBAL loaded = LoadResource(module, info);
  const DWORD size = SizeofResource(module, info);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) return std::nullopt;
  // Resources stay mapped with the module, so the span outlives every caller.
  return std::span<const uint8_t>(static_cast<const uint8_t*>(data), size);
}

}  // namespace tk
