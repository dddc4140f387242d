/*
 * Checks the text printText gives for each kind of value, the indentation of nested values, and
 * the trees it must refuse. printedValue() prints an object with one property and cuts away the
 * fixed text around the value. The expected strings are compared character by character, so a
 * change of spacing or tagging shows up here.
 */
#include "stream_test_support.h"

#include "toolkit/persistence/stream/errors.h"

#include <gtest/gtest.h>

using namespace tk::stream;

namespace {

std::string printedValue(StoredValue value) {
  StoredObject obj;
  obj.className = "TX";
  obj.name = "X";
  obj.properties.push_back(StoredProperty{"P", std::move(value), {}});
  const std::string text = printText(obj);
  // Fixes the layout of the first line and the two-space indent; the cut below depends on it.
  const std::string head = "object X: TX\n  P = ";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // Removes the head and the closing "\nend\n", leaving the value without a line break at its end.
  return text.substr(head.size(), text.size() - head.size() - std::string("\nend\n").size());
}

TEST(TextPrinter, TagsAValueOnlyWhenItsEncodingIsNotTheDefault) {
  struct Case {
    StoredValue value;
    std::string text;
  };
  // A tag appears where the bare text would read back as another kind. A long string of one letter
  // needs it, one of 256 letters does not, as it cannot be short. A lone #1 would read as a short
  // string, so the UTF-8 one is tagged. Infinity has no decimal form and is printed as its raw
  // bytes, lowest first.
  const Case cases[] = {
      {Integer{300, IntWidth::Int16}, "300"},
      {Integer{300, IntWidth::Int32}, "int32(300)"},
      {Integer{-1, IntWidth::Int64}, "int64(-1)"},
      {String{"a'b\r", StringKind::Short}, "'a''b'#13"},
      {String{"", StringKind::Short}, "''"},
      {String{"x", StringKind::Long}, "longstring('x')"},
      {String{std::string(256, 'y'), StringKind::Long}, "'" + std::string(256, 'y') + "'"},
      {String{"\xC3\xBC\x01", StringKind::Utf8}, "'\xC3\xBC'#1"},
      {String{"\x01", StringKind::Utf8}, "utf8string(#1)"},
      {String{"\xC2\x80", StringKind::Utf8}, "utf8string(#128)"},
      {String{"\xC2\x80", StringKind::Short}, "#194#128"},
      {String{"ab", StringKind::Wide}, "widestring('ab')"},
      {Floating::single(0.1f), "single(0.1)"},
      {Floating::currency(123456), "currency(12.3456)"},
      {Floating::currency(INT64_MIN), "currency(-922337203685477.5808)"},
      {Floating::date(2.0), "date(2.0)"},
      {*Floating::extended(-0.0L), "-0.0"},
      {*Floating::extended(3.0L), "3.0"},
      {Floating::single(std::numeric_limits<float>::infinity()), "single({0000807F})"},
      {Set{{"akLeft", "akTop"}}, "[akLeft, akTop]"},
      {Binary{{1, 0xAB}}, "{01AB}"},
      {List{}, "()"},
      {Collection{}, "<>"},
  };
  for (const Case& c : cases) EXPECT_EQ(printedValue(c.value), c.text);
}

TEST(TextPrinter, NestsListsAndCollectionsByIndentation) {
  const StoredValue value = Collection{
      {CollectionItem{Integer::of(1), {StoredProperty{"L", List{{Integer::of(1), List{}}}, {}}}},
       CollectionItem{}}};
  // Closing brackets stay on the line of the last element: "())" is the empty inner list followed
  // by the end of the outer one.
  EXPECT_EQ(printedValue(value),
            "<\n"
            "    item [1]\n"
            "      L = (\n"
            "        1\n"
            "        ())\n"
            "    end\n"
            "    item\n"
            "    end>");
}

TEST(TextPrinter, RejectsTreesThatWouldNotReadBack) {
  StoredObject obj;
  obj.className = "TX";
  // Printed bare, this identifier would read back as the Boolean value.
  obj.properties.push_back(StoredProperty{"P", Identifier{"False"}, {}});
  EXPECT_THROW(printText(obj), InvalidDefinition);
  obj.properties[0] = StoredProperty{"P", String{"\xFF", StringKind::Wide}, {}};
  EXPECT_THROW(printText(obj), InvalidDefinition);
  // The text reader refuses Null inside a list, so the printer must not produce it.
  obj.properties[0] = StoredProperty{"P", List{{Null{}}}, {}};
  EXPECT_THROW(printText(obj), InvalidDefinition);
}

}  // namespace
