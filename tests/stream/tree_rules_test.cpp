/*
 * Checks the rules a definition tree must meet before it is written or printed. Each faulty tree
 * goes through checkTree, writeBinary and printText, and all three must throw InvalidDefinition
 * with the same message. The second test takes trees exactly at the nesting limit and sends them
 * through a writer and its reader. Together they fix the limit from both sides: 64 levels pass, 65
 * do not.
 */
#include "stream_test_support.h"

#include "toolkit/persistence/stream/errors.h"
#include "toolkit/persistence/stream/tree_rules.h"

#include <gtest/gtest.h>

using namespace tk::stream;

namespace {

// The property stands at line 2, column 3, as if it had been read from text.
StoredObject withProperty(StoredValue value, std::string name = "P") {
  // Only the property gets this origin. The object keeps an empty one, so faults in its class or
  // object name carry no place in their messages.
  return streamtest::withProperty(std::move(value), std::move(name), Origin::atLine(2, 3));
}

// Builds from the innermost object outwards, moving the tree so far into a new parent each round.
// The result has depth objects in all; a depth of 1 gives a single object without children.
StoredObject nestedObjects(int depth) {
  StoredObject deep;
  deep.className = "T";
  for (int i = 1; i < depth; ++i) {
    StoredObject parent;
    parent.className = "T";
    parent.children.push_back(std::move(deep));
    deep = std::move(parent);
  }
  return deep;
}

StoredValue nestedLists(int depth) {
  List list;
  // Each round makes the list so far the only element of a new one, so nestedLists(1) is one empty
  // list and nestedLists(3) has two lists around it.
  for (int i = 1; i < depth; ++i) list = List{{StoredValue(std::move(list))}};
  return list;
}

// The writer and the printer refuse the same trees with the same message, the one the shared
// check gives, at the offending part's origin.
TEST(TreeRules, WriterAndPrinterRefuseWhatTheReadersWouldRefuse) {
  struct Case {
    const char* label;
    StoredObject tree;
    const char* message;
  };
  StoredObject badClass = withProperty(true);
  badClass.className = "1Thing";
  StoredObject badName = withProperty(true);
  badName.name = "Thing 1";
  StoredObject longName = withProperty(true);
  // 65536 is a multiple of 256, so a length cut down to one byte would be 0 and hide the excess.
  longName.name = std::string(65536, 'N');
  StoredObject longClass = withProperty(true);
  // 256 bytes in all, just one over the limit.
  longClass.className = "T" + std::string(255, 'C');
  // Long names are shortened in the message but given with their full byte count. A line break is
  // shown as #10 yet counts as one byte, so "P", the break and 100 letters make 102. The root
  // object counts as a level too: nestedLists(64) inside it makes 65, while the chain of objects
  // needs 65 of its own.
  const Case cases[] = {
      {"class name", badClass, "class name '1Thing' is not an identifier"},
      {"long object name", longName,
       "object name 'NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN...' (65536 bytes) is not an identifier: a "
       "name "
       "has at most 255 bytes"},
      {"long class name", longClass,
       "class name 'TCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC...' (256 bytes) is not an identifier: a name "
       "has at most 255 bytes"},
      {"long property name", withProperty(true, "P\n" + std::string(100, 'p')),
       "line 2, column 3: 'P#10pppppppppppppppppppppppppppppp...' (102 bytes) is not a property "
       "name"},
      {"object name", badName, "object name 'Thing 1' is not an identifier"},
      {"property name", withProperty(true, "Object"),
       "line 2, column 3: 'Object' is not a property name"},
      {"integer outside its width", withProperty(Integer{300, IntWidth::Int8}),
       "line 2, column 3: 300 does not fit int8"},
      {"collection order outside its width",
       withProperty(Collection{{CollectionItem{Integer{70000, IntWidth::Int16}, {}}}}),
       "line 2, column 3: 70000 does not fit int16"},
      {"short string too long", withProperty(String{std::string(256, 'x'), StringKind::Short}),
       "line 2, column 3: short string is longer than 255 bytes"},
      {"invalid UTF-8", withProperty(String{"\xFF", StringKind::Utf8}),
       "line 2, column 3: UTF-8 string is not valid UTF-8"},
      {"invalid wide string", withProperty(String{"\xC3", StringKind::Wide}),
       "line 2, column 3: wide string is not valid UTF-8"},
      {"reserved identifier", withProperty(Identifier{"nil"}),
       "line 2, column 3: 'nil' is not an identifier value"},
      {"set element", withProperty(Set{{"akLeft", "ak.Top"}}),
       "line 2, column 3: set element 'ak.Top' is not an identifier"},
      {"Null in a list", withProperty(List{{Null{}}}),
       "line 2, column 3: a list cannot hold a Null value"},
      {"objects too deep", nestedObjects(65), "nesting deeper than 64 levels"},
      {"lists too deep", withProperty(nestedLists(64)),
       "line 2, column 3: nesting deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    // The first pair spells out its type so that the other two can be given as plain braces. None
    // of the lambdas captures anything, which lets them convert to the function pointer in that
    // type.
    for (const auto& [name, run] : {std::pair<const char*, void (*)(const StoredObject&)>{
                                        "check", [](const StoredObject& t) { checkTree(t); }},
                                    {"writer", [](const StoredObject& t) { writeBinary(t); }},
                                    {"printer", [](const StoredObject& t) { printText(t); }}}) {
      try {
        run(c.tree);
        // Not fatal, so the remaining functions and cases still run after one of them wrongly
        // accepts a tree.
        ADD_FAILURE() << name << " took " << c.label;
      } catch (const InvalidDefinition& e) {
        // Names the function and the case, since the loops run all combinations inside a single
        // test.
        EXPECT_STREQ(e.what(), c.message) << name << ": " << c.label;
      }
    }
  }
}

TEST(TreeRules, TheDeepestAcceptedTreeWritesAndPrints) {
  // 63 lists under the root object: 64 levels.
  const StoredObject lists = withProperty(nestedLists(63));
  EXPECT_NO_THROW(checkTree(lists));
  // The text pair handles the nested lists here and the binary pair the nested objects below, so
  // both readers must accept 64 levels as well.
  EXPECT_EQ(parseText(printText(lists)), lists);
  const StoredObject objects = nestedObjects(64);
  EXPECT_EQ(readBinary(writeBinary(objects)), objects);
}

}  // namespace
