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

namespace {

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string Utf16(const std::string& ascii, bool bigEndian, bool bom) {
  std::string out;
  if (bom) out += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    out += bigEndian ? '\0' : c;
    out += bigEndian ? c : '\0';
  }
  return out;
}

// Editors write a byte-order mark at the start of UTF-8 files, and CRLF line ends on Windows:
// each reads as the plain text does, with the same lines and columns.
TEST(RoundTrip, TextWithAByteOrderMarkReadsAsWithout) {
  const std::string plain = streamtest::dataFile("form1.form");
  const StoredObject expected = parseText(plain);
  for (const bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CRLF" : "LF");
    const std::string text = "\xEF\xBB\xBF" + (crlf ? WithCrLf(plain) : plain);
    const StoredObject parsed = parseText(text);
    EXPECT_EQ(parsed, expected);
    EXPECT_EQ(parsed.origin.line, 1);
    EXPECT_EQ(parsed.origin.column, 1);
    EXPECT_EQ(parsed.children.at(0).origin.line, expected.children.at(0).origin.line);
    EXPECT_EQ(readDefinition(streamtest::toBytes(text)), expected);
    EXPECT_EQ(printText(parsed), plain) << "printed without the mark";
  }
  // Faults after the mark are placed as without it; a control byte is still a fault of the text.
  const std::pair<std::string, const char*> faults[] = {
      {"\xEF\xBB\xBFobject A: TA\r\n  X 1\r\nend\r\n",
       "line 2, column 5: expected '=' after property name 'X', found number 1"},
      {std::string("\xEF\xBB\xBFobject A: TA\0", 16),
       "line 1, column 13: unexpected control byte 0x00 (NUL)"},
  };
  for (const auto& [text, message] : faults) {
    try {
      readDefinition(streamtest::toBytes(text));
      ADD_FAILURE() << "read " << message;
    } catch (const TextSyntaxError& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
}

// UTF-16 text is neither a binary stream nor UTF-8 text: the message says what it is.
TEST(RoundTrip, Utf16TextIsRefusedAsUtf16) {
  const std::string plain = streamtest::dataFile("form1.form");
  for (const bool bigEndian : {false, true})
    for (const bool bom : {true, false}) {
      const std::string text = Utf16(plain, bigEndian, bom);
      const std::string message = std::string("line 1, column 1: the text is UTF-16 (") +
                                  (bigEndian ? "big" : "little") +
                                  "-endian), not UTF-8: save it as UTF-8";
      SCOPED_TRACE(message + (bom ? " with a mark" : " without a mark"));
      for (const bool viaDefinition : {false, true}) {
        try {
          if (viaDefinition)
            readDefinition(streamtest::toBytes(text));
          else
            parseText(text);
          ADD_FAILURE() << "read UTF-16";
        } catch (const TextSyntaxError& e) {
          EXPECT_EQ(e.what(), message);
        }
      }
    }
}

}  // namespace
