#include "stream_test_support.h"

#include "toolkit/persistence/stream/errors.h"

#include <gtest/gtest.h>

using namespace tk::stream;
using streamtest::ByteBuilder;
using streamtest::Bytes;

namespace {

StoredObject withProperty(StoredValue value, std::string name = "P") {
  StoredObject obj;
  obj.className = "TThing";
  obj.name = "Thing1";
  obj.properties.push_back(StoredProperty{std::move(name), std::move(value), {}});
  return obj;
}

// The bytes writeBinary produces for the value, without the object around it.
Bytes encoded(const StoredValue& value) {
  const Bytes all = writeBinary(withProperty(value));
  const std::size_t header = ByteBuilder().objectWithProperty().size();
  return Bytes(all.begin() + static_cast<std::ptrdiff_t>(header), all.end() - 2);
}

TEST(BinaryWriter, IntegersUseTheirWidthAndOfPicksTheSmallest) {
  struct Case {
    std::int64_t value;
    Bytes bytes;
  };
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
  EXPECT_EQ(encoded(Integer{1, IntWidth::Int32}), (Bytes{4, 1, 0, 0, 0}));
}

TEST(BinaryWriter, StringsKeepTheirKind) {
  EXPECT_EQ(encoded(String{"ab", StringKind::Short}), (Bytes{6, 2, 'a', 'b'}));
  EXPECT_EQ(encoded(String{"ab", StringKind::Long}), (Bytes{12, 2, 0, 0, 0, 'a', 'b'}));
  EXPECT_EQ(encoded(String{"\xC3\xBC", StringKind::Utf8}), (Bytes{20, 2, 0, 0, 0, 0xC3, 0xBC}));
  EXPECT_EQ(encoded(String{"\xC3\xBC", StringKind::Wide}), (Bytes{18, 1, 0, 0, 0, 0xFC, 0}));
  EXPECT_EQ(String::of("abc").kind, StringKind::Short);
  EXPECT_EQ(String::of(std::string(256, 'a')).kind, StringKind::Long);
  EXPECT_EQ(String::of("Gr\xC3\xBC\xC3\x9F"
                       "e")
                .kind,
            StringKind::Utf8);
}

TEST(BinaryWriter, EndMarkersCloseEveryLevel) {
  StoredObject root =
      withProperty(Collection{{CollectionItem{Integer::of(2), {StoredProperty{"A", true, {}}}}}});
  StoredObject child;
  child.className = "TChild";
  root.children.push_back(child);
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

TEST(BinaryWriter, RejectsTreesTheReaderWouldRefuse) {
  struct Case {
    const char* label;
    StoredObject tree;
    const char* message;
  };
  StoredObject badClass = withProperty(true);
  badClass.className = "1Thing";
  StoredObject deep;
  deep.className = "T";
  for (int i = 0; i < 64; ++i) {
    StoredObject parent;
    parent.className = "T";
    parent.children.push_back(std::move(deep));
    deep = std::move(parent);
  }
  const Case cases[] = {
      {"class name", badClass, "class name '1Thing' is not an identifier"},
      {"property name", withProperty(true, "Object"), "'Object' is not a property name"},
      {"integer outside its width", withProperty(Integer{300, IntWidth::Int8}),
       "300 does not fit int8"},
      {"short string too long", withProperty(String{std::string(256, 'x'), StringKind::Short}),
       "short string is longer than 255 bytes"},
      {"invalid UTF-8", withProperty(String{"\xFF", StringKind::Utf8}),
       "UTF-8 string is not valid UTF-8"},
      {"reserved identifier", withProperty(Identifier{"nil"}), "'nil' is not an identifier value"},
      {"Null in a list", withProperty(List{{Null{}}}), "a list cannot hold a Null value"},
      {"too deep", deep, "nesting deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    try {
      writeBinary(c.tree);
      ADD_FAILURE() << "wrote " << c.label;
    } catch (const InvalidDefinition& e) {
      EXPECT_STREQ(e.what(), c.message) << c.label;
    }
  }
}

}  // namespace
