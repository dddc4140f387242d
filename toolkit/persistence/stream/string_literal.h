#pragma once
// String literals of the text form: 'quoted text' and #n character codes, joined when they touch.
// For byte strings (short, long) #n is a byte 0..255; for UTF-8 and wide strings #n is a
// Unicode code point. Quoted text always stands for its UTF-8 bytes.

#include "toolkit/persistence/stream/stored_value.h"
#include "toolkit/persistence/stream/text_lexer.h"

#include <string>
#include <variant>
#include <vector>

namespace tk::stream {

// The kind a literal gets without a type tag: a byte string (short up to 255 bytes, else long)
// when it has only ASCII quoted text and codes up to 255, else a UTF-8 string.
StringKind inferStringKind(const std::vector<StringPiece>& pieces);

// The string's bytes for the kind, or a message saying why the literal cannot be that kind.
std::variant<std::string, std::string> buildString(const std::vector<StringPiece>& pieces,
                                                   StringKind kind);
inline bool built(const std::variant<std::string, std::string>& r) {
  return r.index() == 0;
}

// Canonical pieces for a value: printable ASCII quoted, printable non-ASCII quoted in UTF-8 and
// wide strings, every other unit as a code.
std::vector<StringPiece> canonicalPieces(const String& value);
std::string formatPieces(const std::vector<StringPiece>& pieces);

}  // namespace tk::stream
