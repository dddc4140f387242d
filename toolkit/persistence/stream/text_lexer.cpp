/*
 * Splits the text form into tokens, one for each call of Lexer::next. That method skips
 * whitespace, stamps the token with its position, and uses the first character to choose the
 * method that reads the rest. They share a cursor made of pos_, line_ and lineStart_, which moves
 * through advance alone so that positions in messages stay right. Malformed input ends in a
 * TextSyntaxError; there is no recovery.
 */
#include "toolkit/persistence/stream/text_lexer.h"

#include "toolkit/persistence/stream/utf.h"

namespace tk::stream {

namespace {
bool isStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isNameChar(char c) {
  return isStart(c) || isDigit(c);
}
int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
const char* controlName(unsigned char b) {
  switch (b) {
    case 0:
      return "NUL";
    case 7:
      return "bell";
    case 8:
      return "backspace";
    case 11:
      return "vertical tab";
    case 12:
      return "form feed";
    case 27:
      return "escape";
    case 127:
      return "delete";
    default:
      return nullptr;
  }
}

// The high four bits index the first digit and the low four the second, so 12 gives 0x0C.
std::string hexByte(unsigned char b) {
  static constexpr char digits[] = "0123456789ABCDEF";
  return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

bool isControl(unsigned char b) {
  return b < 32 || b == 127;
}

// "character 'x'", "control byte 0x0C (form feed)", "byte 0xFF".
std::string describeChar(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b > 32 && b < 127) return std::string("character '") + c + "'";
  if (!isControl(b)) return "byte " + hexByte(b);
  const char* name = controlName(b);
  return "control byte " + hexByte(b) + (name ? std::string(" (") + name + ")" : "");
}
}  // namespace

std::string Token::describe() const {
  switch (kind) {
    case TokenKind::End:
      return "end of text";
    case TokenKind::Name:
      return "'" + text + "'";
    case TokenKind::Integer:
    case TokenKind::Float:
      return "number " + text;
    case TokenKind::String:
      return "a string";
    case TokenKind::Binary:
      return "binary data";
    case TokenKind::Punct:
      return "'" + text + "'";
  }
  return "a token";
}

// Reports at the cursor, so callers must not move past the offending character first. Columns are
// counted in bytes from 1, so a two-byte character earlier in the line adds two.
void Lexer::fail(const std::string& detail) const {
  failAt(line_, static_cast<int>(pos_ - lineStart_) + 1, detail);
}

void Lexer::failAt(int line, int column, const std::string& detail) const {
  throw TextSyntaxError(line, column, detail);
}

// Past the end this gives a NUL, which matches no name, digit or punctuation test, so scanning
// loops stop there. A real NUL in the text looks the same; code that must tell them apart compares
// pos_ with the size.
char Lexer::peekChar(std::size_t ahead) const {
  return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
}

void Lexer::advance(std::size_t n) {
  for (std::size_t i = 0; i < n && pos_ < text_.size(); ++i) {
    // Lines are counted by '\n' alone, so a CR LF pair counts as one line break.
    if (text_[pos_++] == '\n') {
      ++line_;
      lineStart_ = pos_;
    }
  }
}

void Lexer::skipSpace() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return;
    advance();
  }
}

Token Lexer::next() {
  skipSpace();
  Token t;
  t.line = line_;
  t.column = static_cast<int>(pos_ - lineStart_) + 1;
  // The default token kind is End, and the cursor stays put, so further calls return End again.
  if (pos_ >= text_.size()) return t;
  const char c = text_[pos_];
  if (isStart(c)) return lexName(std::move(t));
  // A minus sign belongs to a number only when a digit touches it; "- 5" fails as an unexpected
  // character.
  if (isDigit(c) || (c == '-' && isDigit(peekChar(1)))) return lexNumber(std::move(t));
  if (c == '\'' || c == '#') return lexString(std::move(t));
  if (c == '{') return lexBinary(std::move(t));
  switch (c) {
    case '=':
    case ':':
    case '[':
    case ']':
    case ',':
    case '(':
    case ')':
    case '<':
    case '>':
      t.kind = TokenKind::Punct;
      t.text = std::string(1, c);
      advance();
      return t;
    default:
      fail("unexpected " + describeChar(c));
  }
}

Token Lexer::lexName(Token t) {
  t.kind = TokenKind::Name;
  const std::size_t start = pos_;
  while (true) {
    while (isNameChar(peekChar())) advance();
    // A dot joins two parts only if a letter or underscore follows. "Font.Size" is one name, while
    // "Font.1" stops at the dot and fails below.
    if (peekChar() == '.' && isStart(peekChar(1))) {
      advance();
      continue;
    }
    break;
  }
  if (peekChar() == '.') fail("a name cannot end with '.'");
  t.text = std::string(text_.substr(start, pos_ - start));
  if (t.text.size() > 255) failAt(t.line, t.column, "name longer than 255 characters");
  // Must be read before any whitespace is skipped: "int8(5)" can be a type tag, but "int8 (5)" is
  // a name followed by a list.
  t.parenFollows = peekChar() == '(';
  return t;
}

// Checks the shape only and keeps the digits as written; range is left to the parser. "-12" is an
// Integer, while "1.5" and "1e5" are Float, as either a decimal point or an exponent is enough.
Token Lexer::lexNumber(Token t) {
  t.kind = TokenKind::Integer;
  const std::size_t start = pos_;
  if (peekChar() == '-') advance();
  while (isDigit(peekChar())) advance();
  if (peekChar() == '.') {
    if (!isDigit(peekChar(1))) fail("expected a digit after the decimal point");
    t.kind = TokenKind::Float;
    advance();
    while (isDigit(peekChar())) advance();
  }
  if (peekChar() == 'e' || peekChar() == 'E') {
    t.kind = TokenKind::Float;
    advance();
    if (peekChar() == '+' || peekChar() == '-') advance();
    if (!isDigit(peekChar())) fail("expected a digit in the exponent");
    while (isDigit(peekChar())) advance();
  }
  // Without this check "12px" would split silently into a number and a name.
  if (isNameChar(peekChar())) fail("unexpected " + describeChar(peekChar()) + " after a number");
  t.text = std::string(text_.substr(start, pos_ - start));
  return t;
}

// Pieces join only when they touch: 'a'#13'b'. Whitespace ends the literal.
Token Lexer::lexString(Token t) {
  t.kind = TokenKind::String;
  while (peekChar() == '\'' || peekChar() == '#') {
    StringPiece piece;
    if (peekChar() == '#') {
      advance();
      if (!isDigit(peekChar())) fail("expected a decimal character code after '#'");
      std::uint32_t code = 0;
      while (isDigit(peekChar())) {
        code = code * 10 + static_cast<std::uint32_t>(peekChar() - '0');
        // Testing after each digit also keeps the sum from overflowing: the largest value that can
        // be multiplied is 1114111, and ten times that fits easily in 32 bits.
        if (code > 0x10FFFF) fail("character code above 1114111");
        advance();
      }
      piece.isCode = true;
      piece.code = code;
    } else {
      advance();
      while (true) {
        // A literal cannot run over a line end. The error points at the start of the literal,
        // where the missing quote is easier to trace.
        if (pos_ >= text_.size() || peekChar() == '\n' || peekChar() == '\r')
          failAt(t.line, t.column, "unterminated string");
        const char c = peekChar();
        if (c == '\'') {
          // Two quotes in a row stand for one quote in the text; a single one closes the piece.
          if (peekChar(1) != '\'') break;
          piece.text += '\'';
          advance(2);
          continue;
        }
        const auto b = static_cast<unsigned char>(c);
        // This includes the tab, which has to be written as #9.
        if (isControl(b)) fail(describeChar(c) + " in a string; write it as #" + std::to_string(b));
        if (b < 128) {
          piece.text += c;
          advance();
          continue;
        }
        // Decoding moves a copy of the position, so on failure the cursor still marks the start of
        // the bad character. On success its bytes are taken over unchanged.
        std::size_t end = pos_;
        if (!decodeUtf8(text_, end)) fail("invalid UTF-8 in a string");
        piece.text += text_.substr(pos_, end - pos_);
        advance(end - pos_);
      }
      advance();  // closing quote
    }
    t.pieces.push_back(std::move(piece));
  }
  return t;
}

Token Lexer::lexBinary(Token t) {
  t.kind = TokenKind::Binary;
  advance();  // '{'
  // The first digit of a pair waits here, with -1 meaning none, since 0 is a valid digit. For "0A"
  // it holds 0, then 0 * 16 + 10 gives the byte 10. Whitespace may stand anywhere, even inside a
  // pair.
  int high = -1;
  while (true) {
    skipSpace();
    if (pos_ >= text_.size()) failAt(t.line, t.column, "unterminated binary data");
    const char c = peekChar();
    if (c == '}') {
      if (high >= 0) fail("odd number of hex digits in binary data");
      advance();
      return t;
    }
    const int v = hexValue(c);
    if (v < 0) fail("unexpected " + describeChar(c) + " in binary data");
    if (high < 0) {
      high = v;
    } else {
      t.bytes.push_back(static_cast<std::uint8_t>(high * 16 + v));
      high = -1;
    }
    advance();
  }
}

}  // namespace tk::stream
