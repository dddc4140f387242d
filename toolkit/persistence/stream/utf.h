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

// The text without the UTF-8 byte-order mark that editors put at the start of a file, if any.
std::string_view withoutUtf8Bom(std::string_view text);
// "UTF-16 (little-endian)" or "UTF-16 (big-endian)" for bytes that are evidently UTF-16 text (a
// UTF-16 byte-order mark, or two ASCII characters each with a zero byte), else nullptr.
const char* utf16Encoding(std::string_view bytes);

std::optional<std::u16string> utf8ToUtf16(std::string_view s);
std::optional<std::string> utf16ToUtf8(std::u16string_view s);

}  // namespace tk::stream
