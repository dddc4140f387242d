#include "stream_test_support.h"

#include "toolkit/persistence/stream/errors.h"

#include <gtest/gtest.h>

using namespace tk::stream;
using streamtest::Bytes;

namespace {

class CanonicalText : public testing::TestWithParam<const char*> {};

// Text -> binary -> text gives the canonical text back, and binary -> text -> binary the same
// bytes.
TEST_P(CanonicalText, RoundTripsBothWays) {
  const std::string text = streamtest::dataFile(GetParam());
  ASSERT_FALSE(text.empty());
  const StoredObject parsed = parseText(text);
  EXPECT_EQ(printText(parsed), text);

  const Bytes binary = writeBinary(parsed);
  const StoredObject read = readBinary(binary);
  EXPECT_EQ(read, parsed);
  EXPECT_EQ(printText(read), text);
  EXPECT_EQ(writeBinary(parseText(printText(read))), binary);
}

INSTANTIATE_TEST_SUITE_P(DataFiles, CanonicalText,
                         testing::Values("form1.form", "all_values.form"));

TEST(RoundTrip, BinaryWithUnusualEncodingsSurvivesTheTextForm) {
  // Every integer in int64, a long string under 255 bytes, a wide string, raw NaN bytes.
  StoredObject obj;
  obj.className = "TX";
  obj.properties = {
      {"A", Integer{1, IntWidth::Int64}, {}},
      {"B", String{"b", StringKind::Long}, {}},
      {"C", String{"c", StringKind::Wide}, {}},
      {"D", Floating::date(std::numeric_limits<double>::quiet_NaN()), {}},
      {"E", Collection{{CollectionItem{Integer{0, IntWidth::Int32}, {}}}}, {}},
  };
  const Bytes binary = writeBinary(obj);
  EXPECT_EQ(writeBinary(parseText(printText(readBinary(binary)))), binary);
}

TEST(RoundTrip, ReadDefinitionTellsTheFormsApart) {
  const std::string text = streamtest::dataFile("form1.form");
  const StoredObject fromText = readDefinition(streamtest::toBytes(text));
  EXPECT_EQ(readDefinition(writeBinary(fromText)), fromText);
  EXPECT_TRUE(fromText.findChild("FlowPanel1"));
  EXPECT_EQ(fromText.findProperty("Caption")->value,
            StoredValue(String{"Form1", StringKind::Short}));
  // Control bytes in what does not open as text mark a binary stream, so a damaged signature is
  // reported as such.
  for (const std::string& damaged :
       {std::string("TPF1\x01T\0\0\0", 9), std::string("\0\0\0\0", 4)}) {
    try {
      readDefinition(streamtest::toBytes(damaged));
      ADD_FAILURE() << "read a stream without its signature";
    } catch (const BinaryFormatError& e) {
      EXPECT_EQ(e.fault(), BinaryFault::BadSignature);
    }
  }
}

// A control byte in a definition that opens as text is a fault of the text, at its place.
TEST(RoundTrip, AControlByteInTextIsATextError) {
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {std::string("object A: TA\n  X = 1\0\nend\n", 23),
       "line 2, column 8: unexpected control byte 0x00 (NUL)"},
      {"\n  OBJECT A: TA\n\fend\n", "line 3, column 1: unexpected control byte 0x0C (form feed)"},
      {"object A: TA\n  X = {00\x01}\nend\n",
       "line 2, column 10: unexpected control byte 0x01 in binary data"},
      {"object A: TA\n  X = 'a\x1B'\nend\n",
       "line 2, column 9: control byte 0x1B (escape) in a string; write it as #27"},
      {"object A: TA\n  X = 1\x7F\nend\n",
       "line 2, column 8: unexpected control byte 0x7F (delete)"},
  };
  for (const Case& c : cases) {
    try {
      readDefinition(streamtest::toBytes(c.text));
      ADD_FAILURE() << "read " << c.message;
    } catch (const TextSyntaxError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
