/*
 * Feeds hand-built byte streams to readBinary and checks the object tree it returns or the error
 * it throws. The streams come from ByteBuilder, either written out in place or through helpers
 * that put one value inside a small object or nest objects and lists to a chosen depth. Two tables
 * drive the parameterised tests: one pairs a value's bytes with its decoded form, the other a
 * broken stream with its fault, offset and full message. Offsets count from the first byte of the
 * signature, so a change to the bytes a helper writes shifts the numbers the fault table expects.
 */
#include "stream_test_support.h"

#include "toolkit/persistence/stream/errors.h"

#include <gtest/gtest.h>

using namespace tk::stream;
using streamtest::ByteBuilder;
using streamtest::Bytes;

namespace {

// EXPECT_EQ rather than ASSERT_EQ, because the fatal form cannot be used in a function that
// returns a value. A wrong count is therefore recorded and the code still goes on to at(0).
StoredValue readSingleValue(const Bytes& bytes) {
  const StoredObject obj = readBinary(bytes);
  EXPECT_EQ(obj.properties.size(), 1u);
  return obj.properties.at(0).value;
}

TEST(BinaryReader, ReadsObjectHeaderPropertiesAndChildren) {
  const Bytes bytes = ByteBuilder()
                          .signature()
                          .str("TForm1")
                          .str("Form1")
                          .str("Left")
                          .u8({3})
                          .le(389, 2)
                          .u8({0})
                          .str("TButton")
                          .str("Button1")
                          .u8({0, 0})
                          .u8({0})
                          .bytes();
  const StoredObject form = readBinary(bytes);
  EXPECT_EQ(form.className, "TForm1");
  EXPECT_EQ(form.name, "Form1");
  // Fatal on purpose: the checks below index element 0, which must exist. The child count is
  // guarded the same way.
  ASSERT_EQ(form.properties.size(), 1u);
  EXPECT_EQ(form.properties[0].name, "Left");
  // Type byte 3 is followed by two bytes, low byte first, and the width is part of the expected
  // value: 389 read as an Int32 would not be equal.
  EXPECT_EQ(form.properties[0].value, StoredValue(Integer{389, IntWidth::Int16}));
  // A property's origin is the length byte of its name: 4 signature bytes, 7 for "TForm1" with its
  // length and 6 for "Form1" put it at 17.
  EXPECT_EQ(form.properties[0].origin.offset, 17u);
  ASSERT_EQ(form.children.size(), 1u);
  EXPECT_EQ(form.children[0].name, "Button1");
  // A child's origin is the length byte of its class name. "Left" takes 17-21, its type byte and
  // value 22-24, and the 0 that ends the property list is 25, so the child starts at 26.
  EXPECT_EQ(form.children[0].origin.offset, 26u);
}

struct ValueCase {
  const char* label;
  Bytes valueBytes;  // type byte and payload
  StoredValue expected;
};

// Takes ints so that a case can mix characters with numbers above 127 without casts; each is
// narrowed to one byte as it is copied.
Bytes valueBytes(std::initializer_list<int> b) {
  return Bytes(b.begin(), b.end());
}

class BinaryValue : public testing::TestWithParam<ValueCase> {};

TEST_P(BinaryValue, DecodesEachValueType) {
  Bytes bytes = ByteBuilder().objectWithProperty().bytes();
  bytes.insert(bytes.end(), GetParam().valueBytes.begin(), GetParam().valueBytes.end());
  // The first 0 ends the property list and the second the child list; without them the reader
  // would run off the end after a correct value.
  bytes.insert(bytes.end(), {0, 0});
  EXPECT_EQ(readSingleValue(bytes), GetParam().expected);
}

// Fills the raw bytes in stream order, so the comparison involves no rounding: 0, 0, 0xC0, 0x3F is
// the little-endian form of 1.5. The list must not be longer than raw.
Floating singleBytes(std::initializer_list<int> b) {
  Floating f;
  f.kind = FloatKind::Single;
  std::size_t i = 0;
  for (int v : b) f.raw[i++] = static_cast<std::uint8_t>(v);
  return f;
}

// Wide string lengths count UTF-16 units, not bytes or characters: length 3 covers 'a' and the
// pair D83D DE00, which becomes the four UTF-8 bytes of U+1F600. In the collection, an item may
// have an integer before its list marker 1: the first item starts with the marker and has no
// order, the second has 2, 4 before it and so order 4. A 0 ends each item's properties and a last
// 0 the collection.
INSTANTIATE_TEST_SUITE_P(
    AllTypes, BinaryValue,
    testing::Values(
        ValueCase{"int8", valueBytes({2, 0xFB}), Integer{-5, IntWidth::Int8}},
        ValueCase{"int16", valueBytes({3, 0x2C, 0x01}), Integer{300, IntWidth::Int16}},
        ValueCase{"int32 holding a small value", valueBytes({4, 5, 0, 0, 0}),
                  Integer{5, IntWidth::Int32}},
        ValueCase{"int64", valueBytes({19, 0, 0xF2, 0x05, 0x2A, 1, 0, 0, 0}),
                  Integer{5000000000, IntWidth::Int64}},
        ValueCase{"short string", valueBytes({6, 2, 'h', 'i'}), String{"hi", StringKind::Short}},
        ValueCase{"long string", valueBytes({12, 2, 0, 0, 0, 'h', 'i'}),
                  String{"hi", StringKind::Long}},
        ValueCase{"utf8 string", valueBytes({20, 2, 0, 0, 0, 0xC3, 0xBC}),
                  String{"\xC3\xBC", StringKind::Utf8}},
        ValueCase{"wide string with a surrogate pair",
                  valueBytes({18, 3, 0, 0, 0, 'a', 0, 0x3D, 0xD8, 0x00, 0xDE}),
                  String{"a\xF0\x9F\x98\x80", StringKind::Wide}},
        ValueCase{"identifier", valueBytes({7, 8, 'a', 'l', 'C', 'l', 'i', 'e', 'n', 't'}),
                  Identifier{"alClient"}},
        ValueCase{"false", valueBytes({8}), false}, ValueCase{"true", valueBytes({9}), true},
        ValueCase{"binary", valueBytes({10, 2, 0, 0, 0, 0xAB, 0xCD}), Binary{{0xAB, 0xCD}}},
        ValueCase{"set", valueBytes({11, 1, 'a', 1, 'b', 0}), Set{{"a", "b"}}},
        ValueCase{"empty set", valueBytes({11, 0}), Set{}},
        ValueCase{"nil", valueBytes({13}), Nil{}}, ValueCase{"null", valueBytes({0}), Null{}},
        ValueCase{"list", valueBytes({1, 2, 1, 9, 0}), List{{Integer{1, IntWidth::Int8}, true}}},
        ValueCase{"collection with and without order",
                  valueBytes({14, 1, 1, 'X', 2, 7, 0, 2, 4, 1, 0, 0}),
                  Collection{{CollectionItem{std::nullopt,
                                             {StoredProperty{"X", Integer{7, IntWidth::Int8}, {}}}},
                              CollectionItem{Integer{4, IntWidth::Int8}, {}}}}},
        ValueCase{"single", valueBytes({15, 0, 0, 0xC0, 0x3F}), singleBytes({0, 0, 0xC0, 0x3F})}),
    streamtest::labelName<ValueCase>);

struct FaultCase {
  const char* label;
  Bytes bytes;
  BinaryFault fault;
  // Not always the start of the value: a cut int32 is reported at its payload, 21, and a bad
  // length at the length field, also 21, but invalid text at the type byte, 20.
  std::size_t offset;
  const char* message;
};

class BinaryFaults : public testing::TestWithParam<FaultCase> {};

// The whole message is compared, so rewording an error in the reader means updating the table. An
// exception of another type is not caught here and fails the test.
TEST_P(BinaryFaults, NameWhatIsWrongAndWhere) {
  const FaultCase& c = GetParam();
  try {
    readBinary(c.bytes);
    // FAIL returns from the test, so a stream that is wrongly accepted does not reach the checks
    // in the handler.
    FAIL() << "accepted " << c.label;
  } catch (const BinaryFormatError& e) {
    EXPECT_EQ(e.fault(), c.fault);
    EXPECT_EQ(e.offset(), c.offset);
    EXPECT_STREQ(e.what(), c.message);
  }
}

// Pass close = false when the stream must stop inside the value. With {4, 1, 2} the two closing
// zeros would otherwise complete the int32 as 513, and the cut would go unnoticed there. In closed
// cases those zeros count among the bytes left that a message reports.
Bytes withValue(std::initializer_list<int> value, bool close = true) {
  ByteBuilder b;
  b.objectWithProperty().u8(value);
  if (close) b.endObject();
  return b.bytes();
}

// Each level takes 9 bytes: 7 for "TThing", 1 for the empty name and a 0 that ends its properties,
// leaving the child list open for the next level. The second loop closes those lists. Level 65
// thus starts at 4 + 64 * 9 = 580.
Bytes nested(std::size_t depth) {
  ByteBuilder b;
  b.signature();
  for (std::size_t i = 0; i < depth; ++i) b.str("TThing").str("").u8({0});
  for (std::size_t i = 0; i < depth; ++i) b.u8({0});
  return b.bytes();
}

// The enclosing object uses up one level, so 64 lists make 65 levels. Each list opens with a
// single byte from offset 20, which puts the 64th, the first one too deep, at 83.
Bytes nestedLists(std::size_t depth) {
  ByteBuilder b;
  b.objectWithProperty();
  for (std::size_t i = 0; i < depth; ++i) b.u8({1});
  for (std::size_t i = 0; i < depth; ++i) b.u8({0});
  return b.endObject().bytes();
}

// Offsets: "TPF0" 0-3, class name 4-10, object name 11-17, property name "P" 18-19, value at 20.
INSTANTIATE_TEST_SUITE_P(
    Faults, BinaryFaults,
    testing::Values(
        FaultCase{"empty",
                  {},
                  BinaryFault::BadSignature,
                  0,
                  "byte 0: not a binary component stream: the signature \"TPF0\" is missing"},
        FaultCase{"wrong signature", ByteBuilder().raw("TPF1").str("T").str("").endObject().bytes(),
                  BinaryFault::BadSignature, 0,
                  "byte 0: not a binary component stream: the signature \"TPF0\" is missing"},
        FaultCase{"signature only", ByteBuilder().signature().bytes(), BinaryFault::Truncated, 4,
                  "byte 4: truncated stream: class name needs 1 bytes, 0 left"},
        FaultCase{"cut inside a class name", ByteBuilder().signature().u8({6}).raw("TTh").bytes(),
                  BinaryFault::Truncated, 5,
                  "byte 5: truncated stream: class name needs 6 bytes, 3 left"},
        FaultCase{"no end of the child list",
                  ByteBuilder().signature().str("T").str("").u8({0}).bytes(),
                  BinaryFault::Truncated, 8,
                  "byte 8: truncated stream: child list needs 1 bytes, 0 left"},
        FaultCase{"cut inside an int32", withValue({4, 1, 2}, false), BinaryFault::Truncated, 21,
                  "byte 21: truncated stream: int32 value needs 4 bytes, 2 left"},
        FaultCase{"unknown type byte", withValue({42}), BinaryFault::UnknownType, 20,
                  "byte 20: unknown value type 42"},
        FaultCase{"type byte 255", withValue({255}), BinaryFault::UnknownType, 20,
                  "byte 20: unknown value type 255"},
        FaultCase{"negative long string length", withValue({12, 0xFF, 0xFF, 0xFF, 0xFF}),
                  BinaryFault::BadLength, 21, "byte 21: negative length -1 of long string"},
        FaultCase{"absurd binary length", withValue({10, 0xFF, 0xFF, 0xFF, 0x7F}),
                  BinaryFault::BadLength, 21,
                  "byte 21: length 2147483647 of binary data runs past the end of the stream (2 "
                  "bytes left)"},
        FaultCase{
            "absurd wide string length", withValue({18, 3, 0, 0, 0, 'a', 0}),
            BinaryFault::BadLength, 21,
            "byte 21: length 3 of wide string runs past the end of the stream (4 bytes left)"},
        FaultCase{"unpaired surrogate", withValue({18, 1, 0, 0, 0, 0x00, 0xD8}),
                  BinaryFault::BadText, 20, "byte 20: wide string holds an unpaired surrogate"},
        FaultCase{"invalid UTF-8", withValue({20, 2, 0, 0, 0, 0xC0, 0x80}), BinaryFault::BadText,
                  20, "byte 20: UTF-8 string is not valid UTF-8"},
        FaultCase{"class name not an identifier",
                  ByteBuilder().signature().str("T Form").str("").endObject().bytes(),
                  BinaryFault::BadName, 4, "byte 4: class name 'T Form' is not an identifier"},
        FaultCase{"object name with a control byte",
                  ByteBuilder().signature().str("TForm").u8({2, 'A', 10}).endObject().bytes(),
                  BinaryFault::BadName, 10, "byte 10: object name 'A#10' is not an identifier"},
        FaultCase{"property named end",
                  ByteBuilder().signature().str("T").str("").str("End").u8({9}).endObject().bytes(),
                  BinaryFault::BadName, 7, "byte 7: property name 'End' is not a property name"},
        FaultCase{"identifier value True", withValue({7, 4, 'T', 'r', 'u', 'e'}),
                  BinaryFault::BadName, 20,
                  "byte 20: identifier value 'True' is not an identifier"},
        FaultCase{"set element with a digit first", withValue({11, 2, '1', 'a', 0}),
                  BinaryFault::BadName, 21, "byte 21: set element '1a' is not an identifier"},
        FaultCase{"collection item without a list marker", withValue({14, 2, 0, 9}),
                  BinaryFault::Misplaced, 23,
                  "byte 23: collection item must start with a list marker (type 1), found type 9"},
        FaultCase{"bytes after the root object",
                  ByteBuilder().signature().str("T").str("").endObject().u8({0}).bytes(),
                  BinaryFault::TrailingData, 9,
                  "byte 9: 1 unexpected bytes after the end of the root object"},
        FaultCase{"objects nested too deep", nested(65), BinaryFault::TooDeep, 4 + 64 * 9,
                  "byte 580: nesting deeper than 64 levels"},
        FaultCase{"lists nested too deep", nestedLists(64), BinaryFault::TooDeep, 20 + 63,
                  "byte 83: nesting deeper than 64 levels"}),
    streamtest::labelName<FaultCase>);

// The limit is inclusive and the root counts as level 1: 64 objects pass by default, and with
// maxDepth 3 three pass and four throw.
TEST(BinaryReader, AcceptsNestingUpToTheLimit) {
  EXPECT_NO_THROW(readBinary(nested(64)));
  Limits tight;
  tight.maxDepth = 3;
  EXPECT_NO_THROW(readBinary(nested(3), tight));
  EXPECT_THROW(readBinary(nested(4), tight), BinaryFormatError);
}

// Byte 0 has two meanings: as a property's value it decodes to Null, as in the table above, but
// where a list item could start it is the terminator, so the result holds just the one item.
TEST(BinaryReader, NullBetweenListItemsEndsTheList) {
  // 1 = list, 9 = True, 0 = end of list; the following 0 0 close the object.
  const StoredValue v = readSingleValue(withValue({1, 9, 0}));
  EXPECT_EQ(v, StoredValue(List{{true}}));
}

}  // namespace
