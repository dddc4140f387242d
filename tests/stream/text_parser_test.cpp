/*
 * Checks what parseText builds from definition text and where it places a fault. Single values go
 * through parsedValue(), which wraps them in a minimal object, and are compared with the expected
 * tree value. Faults are a table run as a parameterized test, each row comparing the complete
 * message, line and column included. Changing the wording or the reported place of an error
 * therefore means changing its row here.
 */
#include "stream_test_support.h"

#include "toolkit/persistence/stream/errors.h"

#include <gtest/gtest.h>

using namespace tk::stream;

namespace {

StoredValue parsedValue(const std::string& valueText) {
  const StoredObject obj = parseText("object X: TX\n  P = " + valueText + "\nend\n");
  EXPECT_EQ(obj.properties.size(), 1u);
  // The size check above does not stop the function, so at() is used: with no property it throws
  // instead of reading past the end.
  return obj.properties.at(0).value;
}

TEST(TextParser, ReadsObjectsPropertiesAndOrigins) {
  // The text stops right after the last "end", without a line break, so this also shows that none
  // is needed there.
  const StoredObject root = parseText(
      "object Form1: TForm1\n"
      "  HorzScrollBar.Page = 1\n"
      "  object TUnnamed\n"
      "  end\n"
      "end");
  EXPECT_EQ(root.name, "Form1");
  EXPECT_EQ(root.className, "TForm1");
  // ASSERT rather than EXPECT, since the next lines index the vector.
  ASSERT_EQ(root.properties.size(), 1u);
  // A dotted name stays one property name; it is not split into nested objects.
  EXPECT_EQ(root.properties[0].name, "HorzScrollBar.Page");
  EXPECT_EQ(root.properties[0].origin.describe(), "line 2, column 3");
  ASSERT_EQ(root.children.size(), 1u);
  // With a single identifier after "object", that identifier is the class and the name stays
  // empty.
  EXPECT_EQ(root.children[0].name, "");
  EXPECT_EQ(root.children[0].className, "TUnnamed");
  EXPECT_EQ(root.children[0].origin.describe(), "line 3, column 3");
}

TEST(TextParser, ReadsEachKindOfValue) {
  struct Case {
    const char* text;
    StoredValue expected;
  };
  // Untagged strings get their kind from their content. #200 fits a byte and stays the single byte
  // 0xC8, but in #252#8364 the second code does not fit, so the whole string becomes UTF-8 and
  // #252 is stored as C3 BC. Keywords match in any case (TRUE, NIL, null). Currency counts
  // ten-thousandths, so -0.0001 is -1.
  const Case cases[] = {
      {"-5", Integer{-5, IntWidth::Int8}},
      {"int32(5)", Integer{5, IntWidth::Int32}},
      {"9223372036854775807", Integer{INT64_MAX, IntWidth::Int64}},
      {"'It''s'#13#10'x'", String{"It's\r\nx", StringKind::Short}},
      {"#200", String{"\xC8", StringKind::Short}},
      {"'\xC3\xBC'", String{"\xC3\xBC", StringKind::Utf8}},
      {"#252#8364", String{"\xC3\xBC\xE2\x82\xAC", StringKind::Utf8}},
      {"widestring('a'#0)", String{std::string("a\0", 2), StringKind::Wide}},
      {"longstring('')", String{"", StringKind::Long}},
      {"alClient", Identifier{"alClient"}},
      {"Form2.Button1", Identifier{"Form2.Button1"}},
      {"TRUE", true},
      {"false", false},
      {"NIL", Nil{}},
      {"null", Null{}},
      {"[akLeft, akTop]", Set{{"akLeft", "akTop"}}},
      {"[]", Set{}},
      {"{0aFF 10}", Binary{{0x0A, 0xFF, 0x10}}},
      {"(1 'a' ())", List{{Integer::of(1), String{"a", StringKind::Short}, List{}}}},
      {"<item [int16(2)] A = 1 end item end>",
       Collection{
           {CollectionItem{Integer{2, IntWidth::Int16}, {StoredProperty{"A", Integer::of(1), {}}}},
            CollectionItem{}}}},
      {"single(1.5)", Floating::single(1.5f)},
      {"date({0000000000000000})", Floating::date(0.0)},
      {"currency(-0.0001)", Floating::currency(-1)},
  };
  for (const Case& c : cases) EXPECT_EQ(parsedValue(c.text), c.expected) << c.text;
  // Kept out of the table because Floating::extended gives a result that has to be dereferenced
  // first. 1.5 is exact in binary, so the comparison does not depend on rounding.
  EXPECT_EQ(parsedValue("1.5"), StoredValue(*Floating::extended(1.5L)));
}

// One faulty text with the full message it must give. The text is a std::string because some rows
// build theirs at run time, such as the one with 256 letters.
struct SyntaxCase {
  const char* label;
  std::string text;
  const char* message;
};

class TextSyntax : public testing::TestWithParam<SyntaxCase> {};

TEST_P(TextSyntax, ReportsLineAndColumn) {
  try {
    parseText(GetParam().text);
    // Reached only when the parser accepts the text. An exception of another type is not caught
    // here, and the test framework reports it as a failure.
    FAIL() << "accepted " << GetParam().label;
  } catch (const TextSyntaxError& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

std::string deepText(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "object TX\n";
  for (int i = 0; i < depth; ++i) s += "end\n";
  return s;
}

// The column is that of the offending part, not of the property. In "  X = int8(300)" the tag
// starts at column 7 and the number at column 12, which is the place reported. An odd count of hex
// digits shows only at the closing brace, column 11 for {ABC}. A missing part is reported where
// the next token stands, which may be on the following line. Labels become test names with other
// characters turned into underscores, so they must still differ after that.
INSTANTIATE_TEST_SUITE_P(
    Faults, TextSyntax,
    testing::Values(
        SyntaxCase{"empty", "",
                   "line 1, column 1: expected 'object' at the start of the definition, found end "
                   "of text"},
        SyntaxCase{"missing end", "object A: TA\n  X = 1\n",
                   "line 3, column 1: expected a property, 'object' or 'end', found end of text"},
        SyntaxCase{"missing equals", "object A: TA\n  X 1\nend",
                   "line 2, column 5: expected '=' after property name 'X', found number 1"},
        SyntaxCase{"missing value", "object A: TA\n  X =\nend",
                   "line 3, column 1: expected a value, found 'end'"},
        SyntaxCase{"unterminated string", "object A: TA\n  X = 'abc\nend",
                   "line 2, column 7: unterminated string"},
        SyntaxCase{"control character in a string", "object A: TA\n  X = 'a\tb'\nend",
                   "line 2, column 9: control byte 0x09 in a string; write it as #9"},
        SyntaxCase{"integer out of range", "object A: TA\n  X = 9223372036854775808\nend",
                   "line 2, column 7: integer 9223372036854775808 is out of range"},
        SyntaxCase{"value outside its tag", "object A: TA\n  X = int8(300)\nend",
                   "line 2, column 12: 300 does not fit int8"},
        SyntaxCase{"tag separated from its argument", "object A: TA\n  X = int32 (5)\nend",
                   "line 2, column 13: expected a property, 'object' or 'end', found '('"},
        SyntaxCase{"code too large for a byte string", "object A: TA\n  X = shortstring(#300)\nend",
                   "line 2, column 19: character code #300 does not fit a byte string"},
        SyntaxCase{"surrogate code", "object A: TA\n  X = #55296\nend",
                   "line 2, column 7: character code #55296 is a surrogate, not a character"},
        SyntaxCase{"short string over 255 bytes",
                   "object A: TA\n  X = shortstring('" + std::string(256, 'a') + "')\nend",
                   "line 2, column 19: a short string holds at most 255 bytes"},
        SyntaxCase{"odd hex digits", "object A: TA\n  X = {ABC}\nend",
                   "line 2, column 11: odd number of hex digits in binary data"},
        SyntaxCase{"bad set", "object A: TA\n  X = [a b]\nend",
                   "line 2, column 10: expected ',' or ']' in a set, found 'b'"},
        SyntaxCase{"property after a child", "object A: TA\n  object B: TB\n  end\n  X = 1\nend",
                   "line 4, column 3: property 'X' after a nested object; properties come first"},
        SyntaxCase{
            "item without end", "object A: TA\n  X = <item Y = 1>\nend",
            "line 2, column 18: expected a property or 'end' in a collection item, found '>'"},
        SyntaxCase{"Null in a list", "object A: TA\n  X = (Null)\nend",
                   "line 2, column 8: a list cannot hold a Null value"},
        SyntaxCase{"raw float of the wrong size", "object A: TA\n  X = single({00})\nend",
                   "line 2, column 14: single takes 4 bytes of raw data, found 1"},
        SyntaxCase{"float out of range", "object A: TA\n  X = single(1e99)\nend",
                   "line 2, column 14: cannot read 1e99 as single"},
        SyntaxCase{"stray character", "object A: TA\n  X = 1 ;\nend",
                   "line 2, column 9: unexpected character ';'"},
        SyntaxCase{"second root", "object A: TA\nend\nobject B: TB\nend",
                   "line 3, column 1: expected end of text after the root object, found 'object'"},
        SyntaxCase{"nesting too deep", deepText(65),
                   "line 65, column 1: nesting deeper than 64 levels"}),
    streamtest::labelName<SyntaxCase>);

TEST(TextParser, InvalidUtf8InAStringIsASyntaxError) {
  // 0xC3 opens a two-byte sequence, but the closing quote follows instead of a continuation byte.
  EXPECT_THROW(parsedValue("'\xC3'"), TextSyntaxError);
  EXPECT_THROW(parsedValue("'\xED\xA0\x80'"), TextSyntaxError);  // an encoded surrogate
}

}  // namespace
