// What one definition may hold: objects, collection items and values are counted as they are
// read, and the first one past its limit is refused where it stands, in both forms.
#include "stream_test_support.h"

#include "toolkit/persistence/stream/binary_writer.h"
#include "toolkit/persistence/stream/errors.h"
#include "toolkit/persistence/stream/text_printer.h"

#include <gtest/gtest.h>

using namespace tk::stream;

namespace {

// A root with `objects` children, one property holding a list of `falses` False values, and
// one holding a collection of `items` empty items. Printed, each element stands on a line.
StoredObject Tree(int objects, int falses, int items) {
  StoredObject root;
  root.className = "TThing";
  List list;
  for (int i = 0; i < falses; ++i) list.items.push_back(false);
  Collection coll;
  for (int i = 0; i < items; ++i) coll.items.emplace_back();
  root.properties.push_back(StoredProperty{"L", list, {}});
  root.properties.push_back(StoredProperty{"C", coll, {}});
  for (int i = 0; i < objects; ++i) root.children.push_back(StoredObject{"TThing", "", {}, {}, {}});
  return root;
}

struct LimitCase {
  const char* label;
  int objects, falses, items;  // one more than the limits below allow of one kind
  const char* detail;
  int line;  // of the element that goes over, in the printed text
};

Limits Tight() {
  Limits l;
  l.maxObjects = 3;  // the root and two children
  l.maxItems = 2;
  l.maxValues = 4;  // the two properties and two list elements
  return l;
}

class DefinitionLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(DefinitionLimits, RefuseTheFirstElementPastTheLimitInBothForms) {
  const LimitCase& c = GetParam();
  EXPECT_NO_THROW(readBinary(writeBinary(Tree(2, 2, 2)), Tight())) << "at the limits";
  EXPECT_NO_THROW(parseText(printText(Tree(2, 2, 2)), Tight())) << "at the limits";

  const StoredObject over = Tree(c.objects, c.falses, c.items);
  try {
    readBinary(writeBinary(over), Tight());
    FAIL() << "binary read " << c.label;
  } catch (const BinaryFormatError& e) {
    EXPECT_EQ(e.fault(), BinaryFault::TooMany);
    EXPECT_EQ(e.detail(), c.detail);
  }
  try {
    parseText(printText(over), Tight());
    FAIL() << "text read " << c.label;
  } catch (const TextSyntaxError& e) {
    EXPECT_EQ(e.detail(), c.detail);
    EXPECT_EQ(e.line(), c.line) << printText(over);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DefinitionLimits,
    testing::Values(
        LimitCase{"objects", 3, 2, 2,
                  "more than 3 objects in one definition; no form needs that many", 14},
        LimitCase{"values", 2, 3, 2,
                  "more than 4 values in one definition; no form needs that many", 6},
        LimitCase{"items", 2, 2, 3,
                  "more than 2 collection items in one definition; no form needs that many", 10}),
    streamtest::labelName<LimitCase>);

}  // namespace
