#pragma once
// Where a piece of a stored definition came from: a byte offset in a binary stream or a
// line and column in a text form. Used in error messages of every layer above the stream.

#include <cstddef>
#include <string>

namespace tk::stream {

struct Origin {
  // Binary streams set offset only; text sets line and column (both 1-based), line 0 means
  // "binary".
  std::size_t offset = 0;
  int line = 0;
  int column = 0;

  static Origin atByte(std::size_t byteOffset) { return Origin{byteOffset, 0, 0}; }
  static Origin atLine(int lineNo, int columnNo) { return Origin{0, lineNo, columnNo}; }

  bool isText() const { return line > 0; }
  // Nothing read from a stream sits at byte 0 (the signature does), so 0/0 means "not read".
  bool known() const { return line > 0 || offset > 0; }
  // "byte 17" or "line 3, column 5".
  std::string describe() const;
};

}  // namespace tk::stream
