#pragma once
// Strict UTF-8 and UTF-16 conversion (no overlong forms, no surrogates in UTF-8, no unpaired
// surrogates in UTF-16, nothing above U+10FFFF).

#include <optional>
#include <string>
#include <string_view>

namespace tk::stream {

// Decodes one code point at pos and advances pos; empty (pos unchanged) on an invalid sequence.
std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t& pos);
void appendUtf8(std::string& out, char32_t codePoint);
bool isValidUtf8(std::string_view s);

std::optional<std::u16string> utf8ToUtf16(std::string_view s);
std::optional<std::string> utf16ToUtf8(std::u16string_view s);

}  // namespace tk::stream
