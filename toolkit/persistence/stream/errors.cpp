/*
 * Builds the messages of the stream errors: the constructors put the origin in front of the detail
 * for what(), and keep the bare detail and the origin separately for callers that word their own
 * message.
 */
#include "toolkit/persistence/stream/errors.h"

namespace tk::stream {

std::string Origin::describe() const {
  if (isText()) return "line " + std::to_string(line) + ", column " + std::to_string(column);
  return "byte " + std::to_string(offset);
}

// Leaves out the prefix when the origin is unknown, so a tree built in code does not report a
// misleading "byte 0".
StreamError::StreamError(const std::string& detail, Origin where)
    : StreamError(where.known() ? where.describe() + ": " + detail : detail, detail, where) {}

// Takes a finished what() text and adds no location, which lets BinaryFormatError spell out byte 0
// itself.
StreamError::StreamError(const std::string& what, const std::string& detail, Origin where)
    : std::runtime_error(what), where_(where), detail_(detail) {}

const char* binaryFaultName(BinaryFault fault) {
  switch (fault) {
    case BinaryFault::BadSignature:
      return "bad signature";
    case BinaryFault::Truncated:
      return "truncated stream";
    case BinaryFault::UnknownType:
      return "unknown value type";
    case BinaryFault::BadLength:
      return "bad length";
    case BinaryFault::BadName:
      return "bad name";
    case BinaryFault::BadText:
      return "bad text";
    case BinaryFault::Misplaced:
      return "misplaced value";
    case BinaryFault::TooDeep:
      return "nesting too deep";
    case BinaryFault::TooMany:
      return "too many elements";
    case BinaryFault::TrailingData:
      return "trailing data";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return "unknown fault";
}

// Offset 0 is a real position here (a bad signature), so the location is always spelt out.
BinaryFormatError::BinaryFormatError(BinaryFault fault, std::size_t offset,
                                     const std::string& detail)
    : StreamError("byte " + std::to_string(offset) + ": " + detail, detail, Origin::atByte(offset)),
      fault_(fault),
      offset_(offset) {}

TextSyntaxError::TextSyntaxError(int line, int column, const std::string& detail)
    : StreamError(detail, Origin::atLine(line, column)) {}

InvalidDefinition::InvalidDefinition(const std::string& detail, Origin where)
    : StreamError(detail, where) {}

}  // namespace tk::stream
