/*
 * Converts between UTF-8 and UTF-16 and recognises byte-order marks. UTF-8 is judged in one place,
 * decodeUtf8, which isValidUtf8 and utf8ToUtf16 call until the position reaches the end or a
 * sequence fails. In the other direction utf16ToUtf8 joins surrogate pairs and hands each code
 * point to appendUtf8. A failed conversion returns no partial text.
 */
#include "toolkit/persistence/stream/utf.h"

namespace tk::stream {

std::string_view withoutUtf8Bom(std::string_view text) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  // substr shortens its count at the end of the text, so input under three bytes compares unequal
  // and comes back whole. The result views the caller's bytes.
  return text.substr(0, bom.size()) == bom ? text.substr(bom.size()) : text;
}

const char* utf16Encoding(std::string_view bytes) {
  constexpr const char* little = "UTF-16 (little-endian)";
  constexpr const char* big = "UTF-16 (big-endian)";
  if (bytes.size() < 2) return nullptr;
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (at(0) == 0xFF && at(1) == 0xFE) return little;
  if (at(0) == 0xFE && at(1) == 0xFF) return big;
  if (bytes.size() < 4) return nullptr;
  // Zero is excluded so that a run of zero bytes is not taken for text; 6F 00 62 00 is
  // little-endian.
  auto ascii = [](unsigned char b) { return b != 0 && b < 0x80; };
  if (ascii(at(0)) && at(1) == 0 && ascii(at(2)) && at(3) == 0) return little;
  if (at(0) == 0 && ascii(at(1)) && at(2) == 0 && ascii(at(3))) return big;
  return nullptr;
}

std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t& pos) {
  if (pos >= s.size()) return std::nullopt;
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  // The leading one bits give the length and the remaining bits start the code point. minimum is
  // the smallest code point that needs this length.
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, cp = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, cp = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (s.size() - pos < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  // C0 80 decodes to 0, below its minimum 0x80, so it is refused as overlong; ED A0 80 gives the
  // surrogate D800, and F4 90 80 80 gives 110000, past the end of Unicode.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  pos += length;
  return cp;
}

// The ranges choose only the length, so the caller must pass a valid code point, as utf16ToUtf8
// does. U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  auto put = [&out](char32_t byte) {
    out.push_back(static_cast<char>(static_cast<unsigned char>(byte)));
  };
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
    put(0xC0 | (cp >> 6));
    put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    put(0xE0 | (cp >> 12));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  } else {
    put(0xF0 | (cp >> 18));
    put(0x80 | ((cp >> 12) & 0x3F));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  }
}

bool isValidUtf8(std::string_view s) {
  std::size_t pos = 0;
  while (pos < s.size())
    if (!decodeUtf8(s, pos)) return false;
  return true;
}

std::optional<std::u16string> utf8ToUtf16(std::string_view s) {
  std::u16string out;
  std::size_t pos = 0;
  while (pos < s.size()) {
    const auto cp = decodeUtf8(s, pos);
    if (!cp) return std::nullopt;
    if (*cp < 0x10000) {
      out.push_back(static_cast<char16_t>(*cp));
    } else {
      // U+1F600 leaves F600: the top ten bits, 3D, give D83D and the low ten, 200, give DE00.
      const char32_t v = *cp - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    }
  }
  return out;
}

std::optional<std::string> utf16ToUtf8(std::u16string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char32_t u = s[i];
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return std::nullopt;
      appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (static_cast<char32_t>(s[i + 1]) - 0xDC00));
      // Steps over the low half, which would otherwise be refused as unpaired on the next round.
      ++i;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      return std::nullopt;
    } else {
      appendUtf8(out, u);
    }
  }
  return out;
}

}  // namespace tk::stream
