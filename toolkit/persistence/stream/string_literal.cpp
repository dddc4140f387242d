/*
 * Converts between the pieces of a string literal and the bytes of a stored string. On reading,
 * inferStringKind picks a kind when no tag gives one, and buildString turns the pieces into bytes
 * for that kind or into an error message. On writing, canonicalPieces splits a value into quoted
 * runs and codes, and formatPieces spells them out with nothing between them, since whitespace
 * would end the literal.
 */
#include "toolkit/persistence/stream/string_literal.h"

#include "toolkit/persistence/stream/utf.h"

namespace tk::stream {

namespace {
bool isByteKind(StringKind k) {
  return k == StringKind::Short || k == StringKind::Long;
}

// Extends the last quoted piece and starts a new one after a code, so "ab" followed by byte 10
// gives two pieces, not three.
void addQuoted(std::vector<StringPiece>& pieces, std::string_view text) {
  if (pieces.empty() || pieces.back().isCode) pieces.push_back(StringPiece{});
  pieces.back().text += text;
}

void addCode(std::vector<StringPiece>& pieces, std::uint32_t code) {
  StringPiece p;
  p.isCode = true;
  p.code = code;
  pieces.push_back(std::move(p));
}
}  // namespace

StringKind inferStringKind(const std::vector<StringPiece>& pieces) {
  std::size_t bytes = 0;
  for (const StringPiece& p : pieces) {
    if (p.isCode) {
      // One code above 255 settles the kind, because a byte string has no room for it. Codes 128
      // to 255 still count as single bytes.
      if (p.code > 255) return StringKind::Utf8;
      ++bytes;
      continue;
    }
    for (char c : p.text)
      if (static_cast<unsigned char>(c) >= 0x80) return StringKind::Utf8;
    bytes += p.text.size();
  }
  return bytes <= 255 ? StringKind::Short : StringKind::Long;
}

std::variant<std::string, std::string> buildString(const std::vector<StringPiece>& pieces,
                                                   StringKind kind) {
  using Result = std::variant<std::string, std::string>;
  // Both alternatives of the result are std::string, so success and failure are told apart by
  // index: 0 holds the bytes, 1 the message.
  std::string out;
  for (const StringPiece& p : pieces) {
    if (!p.isCode) {
      out += p.text;
    } else if (isByteKind(kind)) {
      if (p.code > 255)
        return Result(std::in_place_index<1>,
                      "character code #" + std::to_string(p.code) + " does not fit a byte string");
      out.push_back(static_cast<char>(static_cast<unsigned char>(p.code)));
    } else {
      // Surrogates are halves of UTF-16 pairs and have no valid UTF-8 form.
      if (p.code >= 0xD800 && p.code <= 0xDFFF)
        return Result(std::in_place_index<1>, "character code #" + std::to_string(p.code) +
                                                  " is a surrogate, not a character");
      appendUtf8(out, p.code);
    }
  }
  if (kind == StringKind::Short && out.size() > 255)
    return Result(std::in_place_index<1>, "a short string holds at most 255 bytes");
  return Result(std::in_place_index<0>, std::move(out));
}

std::vector<StringPiece> canonicalPieces(const String& value) {
  std::vector<StringPiece> pieces;
  const std::string_view s = value.text;
  if (isByteKind(value.kind)) {
    for (char c : s) {
      const auto b = static_cast<unsigned char>(c);
      if (b >= 32 && b < 127)
        addQuoted(pieces, std::string_view(&c, 1));
      else
        addCode(pieces, b);
    }
  } else {
    std::size_t pos = 0;
    while (pos < s.size()) {
      const std::size_t start = pos;
      const auto cp = decodeUtf8(s, pos);
      if (!cp) {  // not valid UTF-8: the printer rejects such values before this
        addCode(pieces, static_cast<unsigned char>(s[pos++]));
        continue;
      }
      // Code points 127 to 159 are control characters and go out as codes, while 160 and up stay
      // readable in quotes.
      if ((*cp >= 32 && *cp < 127) || *cp >= 0xA0)
        addQuoted(pieces, s.substr(start, pos - start));
      else
        addCode(pieces, *cp);
    }
  }
  // An empty value still needs one quoted piece, or it would be printed as nothing instead of ''.
  if (pieces.empty()) pieces.push_back(StringPiece{});
  return pieces;
}

std::string formatPieces(const std::vector<StringPiece>& pieces) {
  std::string out;
  for (const StringPiece& p : pieces) {
    if (p.isCode) {
      out += "#" + std::to_string(p.code);
      continue;
    }
    out += '\'';
    for (char c : p.text) {
      // A quote inside quoted text is doubled, so it's becomes 'it''s', which the lexer reads back
      // as one quote.
      if (c == '\'') out += '\'';
      out += c;
    }
    out += '\'';
  }
  return out;
}

}  // namespace tk::stream
