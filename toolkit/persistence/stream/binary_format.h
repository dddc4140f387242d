#pragma once
// Type bytes of the binary component stream (see docs/stored-definitions.md).

#include <cstdint>

namespace tk::stream {

inline constexpr char binarySignature[4] = {'T', 'P', 'F', '0'};

enum class ValueType : std::uint8_t {
  Null = 0,  // also the end marker of property lists, child lists, lists and collections
  List = 1,
  Int8 = 2,
  Int16 = 3,
  Int32 = 4,
  Extended = 5,
  ShortString = 6,
  Identifier = 7,
  False = 8,
  True = 9,
  Binary = 10,
  Set = 11,
  LongString = 12,
  Nil = 13,
  Collection = 14,
  Single = 15,
  Currency = 16,
  Date = 17,
  WideString = 18,
  Int64 = 19,
  Utf8String = 20,
};

}  // namespace tk::stream
