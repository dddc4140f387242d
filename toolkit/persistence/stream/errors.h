#pragma once
// Errors of the stored-definition layer. Each names what is wrong and where (origin).

#include "toolkit/persistence/stream/origin.h"

#include <stdexcept>
#include <string>

namespace tk::stream {

class StreamError : public std::runtime_error {
 public:
  // what() is "<where>: <detail>", or just the detail when where is unknown.
  StreamError(const std::string& detail, Origin where);
  const Origin& where() const { return where_; }
  // The message without the location prefix.
  const std::string& detail() const { return detail_; }

 protected:
  StreamError(const std::string& what, const std::string& detail, Origin where);

 private:
  Origin where_;
  std::string detail_;
};

enum class BinaryFault {
  BadSignature,
  Truncated,     // the stream ends inside a field
  UnknownType,   // a type byte the format does not define
  BadLength,     // a negative length, or one that runs past the end of the stream
  BadName,       // a class, object, property or identifier name that is not an identifier
  BadText,       // invalid UTF-8, or a wide string with an unpaired surrogate
  Misplaced,     // a value where it is not allowed (e.g. a collection item without its list marker)
  TooDeep,       // nesting beyond Limits::maxDepth
  TooMany,       // more objects, collection items or values than Limits allows
  TrailingData,  // bytes after the root object
};
const char* binaryFaultName(BinaryFault fault);

// Malformed binary component stream. what(): "byte N: <detail>".
class BinaryFormatError : public StreamError {
 public:
  BinaryFormatError(BinaryFault fault, std::size_t offset, const std::string& detail);
  BinaryFault fault() const { return fault_; }
  std::size_t offset() const { return offset_; }

 private:
  BinaryFault fault_;
  std::size_t offset_;
};

// Malformed text form. what(): "line L, column C: <detail>".
class TextSyntaxError : public StreamError {
 public:
  TextSyntaxError(int line, int column, const std::string& detail);
  int line() const { return where().line; }
  int column() const { return where().column; }
};

// An object tree that cannot be written or printed (a name that is not an identifier, a short
// string over 255 bytes, an integer outside its width, nesting beyond the limit).
// what(): "<origin of the offending part>: <detail>" when the part has one, else the detail.
class InvalidDefinition : public StreamError {
 public:
  InvalidDefinition(const std::string& detail, Origin where = {});
};

}  // namespace tk::stream
