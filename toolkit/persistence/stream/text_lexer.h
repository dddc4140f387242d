#pragma once
// Tokens of the text form. Internal to the text parser; exposed for its tests.

#include "toolkit/persistence/stream/errors.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tk::stream {

// One piece of a string literal: quoted text (its UTF-8 bytes) or a #n character code.
struct StringPiece {
  bool isCode = false;
  std::string text;
  std::uint32_t code = 0;
};

enum class TokenKind { End, Name, Integer, Float, String, Binary, Punct };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;                 // Name, Integer, Float: as written; Punct: the character
  std::vector<StringPiece> pieces;  // String
  std::vector<std::uint8_t> bytes;  // Binary
  bool parenFollows = false;        // Name immediately followed by '(' (a type tag)
  int line = 1;
  int column = 1;

  bool isPunct(char c) const {
    return kind == TokenKind::Punct && text.size() == 1 && text[0] == c;
  }
  std::string describe() const;  // for messages: "'='", "name 'Left'", "end of text", ...
};

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}
  Token next();  // throws TextSyntaxError

 private:
  [[noreturn]] void fail(const std::string& detail) const;
  [[noreturn]] void failAt(int line, int column, const std::string& detail) const;
  char peekChar(std::size_t ahead = 0) const;
  void advance(std::size_t n = 1);
  void skipSpace();
  Token lexName(Token t);
  Token lexNumber(Token t);
  Token lexString(Token t);
  Token lexBinary(Token t);

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::size_t lineStart_ = 0;
};

}  // namespace tk::stream
