/*
 * Pins the exact bytes writeBinary gives for integers, strings and nested levels. For single
 * values, encoded() puts the value in the one-property object of the shared helpers, writes it and
 * cuts off the bytes around it, so a case lists just the type byte and the payload. Strings that
 * are not valid UTF-8 also go through both readers and must come back equal. The last test
 * compares a whole stream with one built by hand.
 */
#include "stream_test_support.h"

#include <gtest/gtest.h>

using namespace tk::stream;
using streamtest::ByteBuilder;
using streamtest::Bytes;
using streamtest::withProperty;

namespace {

// The bytes writeBinary produces for the value, without the object around it.
Bytes encoded(const StoredValue& value) {
  const Bytes all = writeBinary(withProperty(value));
  // Signature, "TThing", "Thing1" and "P", each name with a length byte: 4 + 7 + 7 + 2 = 20 bytes.
  // These names must stay those of withProperty, or the cut falls in the wrong place.
  const std::size_t header = ByteBuilder().objectWithProperty().size();
  // The two bytes dropped at the end are the zeros closing the property list and the child list.
  return Bytes(all.begin() + static_cast<std::ptrdiff_t>(header), all.end() - 2);
}

TEST(BinaryWriter, IntegersUseTheirWidthAndOfPicksTheSmallest) {
  struct Case {
    std::int64_t value;
    Bytes bytes;
  };
  // Type byte first, then the value in little-endian order. -32769 is one below the int16 range
  // and so takes four bytes; 2147483648 is one above int32 and takes eight.
  const Case cases[] = {
      {0, {2, 0}},
      {-128, {2, 0x80}},
      {127, {2, 0x7F}},
      {128, {3, 0x80, 0}},
      {-32769, {4, 0xFF, 0x7F, 0xFF, 0xFF}},
      {2147483648, {19, 0, 0, 0, 0x80, 0, 0, 0, 0}},
      {INT64_MIN, {19, 0, 0, 0, 0, 0, 0, 0, 0x80}},
  };
  for (const Case& c : cases) EXPECT_EQ(encoded(Integer::of(c.value)), c.bytes) << c.value;
  // A width given by hand is kept, though 1 would fit in one byte.
  EXPECT_EQ(encoded(Integer{1, IntWidth::Int32}), (Bytes{4, 1, 0, 0, 0}));
}

TEST(BinaryWriter, StringsKeepTheirKind) {
  EXPECT_EQ(encoded(String{"ab", StringKind::Short}), (Bytes{6, 2, 'a', 'b'}));
  EXPECT_EQ(encoded(String{"ab", StringKind::Long}), (Bytes{12, 2, 0, 0, 0, 'a', 'b'}));
  EXPECT_EQ(encoded(String{"\xC3\xBC", StringKind::Utf8}), (Bytes{20, 2, 0, 0, 0, 0xC3, 0xBC}));
  // The count is in UTF-16 units, not bytes: two UTF-8 bytes become the single unit 0x00FC.
  EXPECT_EQ(encoded(String{"\xC3\xBC", StringKind::Wide}), (Bytes{18, 1, 0, 0, 0, 0xFC, 0}));
  EXPECT_EQ(String::of("abc").kind, StringKind::Short);
  EXPECT_EQ(String::of(std::string(256, 'a')).kind, StringKind::Long);
  // The literal is split because a hex escape takes every hex digit that follows, so "\x9Fe" would
  // be read as one escape.
  EXPECT_EQ(String::of("Gr\xC3\xBC\xC3\x9F"
                       "e")
                .kind,
            StringKind::Utf8);
  // Bytes that are not UTF-8 (a caption set in code) stay what they are: every writer takes them.
  for (const std::string& bytes : {std::string("\xFF\xFE"), std::string(300, '\xC3')}) {
    const String s = String::of(bytes);
    EXPECT_EQ(s.kind, bytes.size() <= 255 ? StringKind::Short : StringKind::Long);
    const StoredObject tree = withProperty(s);
    EXPECT_EQ(readBinary(writeBinary(tree)), tree);
    EXPECT_EQ(parseText(printText(tree)), tree);
  }
}

TEST(BinaryWriter, EndMarkersCloseEveryLevel) {
  StoredObject root =
      withProperty(Collection{{CollectionItem{Integer::of(2), {StoredProperty{"A", true, {}}}}}});
  StoredObject child;
  child.className = "TChild";
  root.children.push_back(child);
  // After the header come the collection, its item with order 2 and the property A. Of the zeros
  // after the value 9, the first ends the item's properties, the second the collection and the
  // third the root's properties. The child then closes its own two lists, and the final zero
  // closes the root's child list.
  const Bytes expected = ByteBuilder()
                             .objectWithProperty()
                             .u8({14, 2, 2, 1})
                             .str("A")
                             .u8({9, 0, 0})
                             .u8({0})
                             .str("TChild")
                             .str("")
                             .u8({0, 0})
                             .u8({0})
                             .bytes();
  EXPECT_EQ(writeBinary(root), expected);
}

}  // namespace
