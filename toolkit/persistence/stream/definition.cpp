#include "toolkit/persistence/stream/definition.h"

#include "toolkit/persistence/stream/names.h"
#include "toolkit/persistence/stream/utf.h"

#include <string_view>

namespace tk::stream {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A text form opens with the keyword "object" (any case) after blank space (and the byte-order
// mark, already taken off).
bool opensLikeText(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && isBlank(text[at])) ++at;
  constexpr std::string_view keyword = "object";
  if (text.size() - at < keyword.size() ||
      !equalsIgnoringCase(text.substr(at, keyword.size()), keyword))
    return false;
  return text.size() - at == keyword.size() || !isNameChar(text[at + keyword.size()]);
}

// The text form holds no control bytes but tab, line feed and carriage return.
bool holdsControlBytes(std::string_view text) {
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 && !isBlank(c)) return true;
  }
  return false;
}

}  // namespace

StoredObject readDefinition(std::span<const std::uint8_t> data, const Limits& limits) {
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  // UTF-16 text holds zero bytes but is no binary stream: the text parser names its encoding.
  const std::string_view utf8 = withoutUtf8Bom(text);
  if (hasBinarySignature(data) ||
      (utf16Encoding(text) == nullptr && !opensLikeText(utf8) && holdsControlBytes(utf8)))
    return readBinary(data, limits);
  return parseText(text, limits);
}

}  // namespace tk::stream
