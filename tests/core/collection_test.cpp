// Collections: items, indexes, moves, the update bracket and assignment.
#include <gtest/gtest.h>

#include "toolkit/core/collection.h"
#include "toolkit/core/exceptions.h"

namespace {

struct Item : tk::TCollectionItem {
  std::string ClassName() const override { return "TItem"; }
  int value = 0;
  void Assign(const tk::TPersistent* source) override {
    // Copies only from another Item; any other source, null included, goes to the base class.
    if (auto* s = dynamic_cast<const Item*>(source)) {
      value = s->value;
      return;
    }
    TCollectionItem::Assign(source);
  }
};

struct ItemList : tk::TCollection {
  // The factory makes every element an Item, which is what the static_casts in At and Fill rely
  // on.
  ItemList() : TCollection([] { return std::make_unique<Item>(); }, "TItem") {}
  Item* At(int i) const { return static_cast<Item*>(TCollection::Items(i)); }
  // Counts the collection's change reports, so tests can check how often one is sent.
  void Update(tk::TCollectionItem*) override { ++updates; }
  std::vector<int> Values() const {
    std::vector<int> out;
    for (int i = 0; i < Count(); ++i) out.push_back(At(i)->value);
    return out;
  }
  int updates = 0;
};

void Fill(ItemList& items, std::initializer_list<int> values) {
  for (int v : values) static_cast<Item*>(items.Add())->value = v;
}

TEST(Collection, AddDeleteClearAndItemAccess) {
  ItemList c;
  Fill(c, {1, 2, 3});
  EXPECT_EQ(c.Count(), 3);
  EXPECT_EQ(c.At(1)->Index(), 1);
  EXPECT_EQ(c.At(1)->Collection(), &c);
  c.Delete(0);
  EXPECT_EQ(c.Values(), (std::vector<int>{2, 3}));
  // Two items are left, so the valid indexes are 0 and 1 and 2 is the first one refused.
  EXPECT_THROW(c.Delete(2), tk::EListError);
  try {
    c.Items(7);
    FAIL();
  } catch (const tk::EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (7)");
  }
  c.Clear();
  EXPECT_EQ(c.Count(), 0);
}

TEST(Collection, SettingIndexMovesTheItem) {
  ItemList c;
  Fill(c, {0, 1, 2, 3});
  // The index is the item's final position, not a place to insert before: 0 ends up at position 2,
  // after 1 and 2 have moved down.
  c.At(0)->SetIndex(2);
  EXPECT_EQ(c.Values(), (std::vector<int>{1, 2, 0, 3}));
  c.At(3)->SetIndex(0);
  EXPECT_EQ(c.Values(), (std::vector<int>{3, 1, 2, 0}));
  c.At(1)->SetIndex(99);  // clamped to the last position
  EXPECT_EQ(c.Values(), (std::vector<int>{3, 2, 0, 1}));
}

// Every item knows its position after any change.
TEST(Collection, IndexesStayExactThroughInsertDeleteAndMove) {
  ItemList c;
  Fill(c, {0, 1, 2, 3, 4});
  auto check = [&c](const char* step) {
    for (int i = 0; i < c.Count(); ++i) EXPECT_EQ(c.At(i)->Index(), i) << step;
  };
  check("added");
  static_cast<Item*>(c.Insert(1))->value = 9;
  check("inserted");
  c.Move(0, 4);
  check("moved forward");
  c.Move(5, 1);
  check("moved back");
  c.Delete(2);
  check("deleted");
  // An item that belongs to no collection has index -1.
  Item loose;
  EXPECT_EQ(loose.Index(), -1);
  // From 0 1 2 3 4: inserting 9 at 1 gives 0 9 1 2 3 4, moving 0 to 4 gives 9 1 2 3 0 4, moving 5
  // to 1 gives 9 4 1 2 3 0, and deleting 2 removes the 1.
  EXPECT_EQ(c.Values(), (std::vector<int>{9, 4, 2, 3, 0}));
  c.Reorder({c.At(4), c.At(3), c.At(2), c.At(1), c.At(0)});
  check("reordered");
  EXPECT_EQ(c.Values(), (std::vector<int>{0, 3, 2, 4, 9}));
  // A new order must name each item exactly once. The three refusals are a duplicate in a list of
  // the right length, a list that is too short, and an item from outside.
  EXPECT_THROW(c.Reorder({c.At(0), c.At(0), c.At(1), c.At(2), c.At(3)}), tk::EListError);
  EXPECT_THROW(c.Reorder({c.At(0)}), tk::EListError);
  EXPECT_THROW(c.Reorder({c.At(0), c.At(1), c.At(2), c.At(3), &loose}), tk::EListError);
  EXPECT_EQ(c.Values(), (std::vector<int>{0, 3, 2, 4, 9})) << "a refused order changes nothing";
}

TEST(Collection, UpdateBracketReportsOnceAtTheEnd) {
  ItemList c;
  c.BeginUpdate();
  c.BeginUpdate();
  c.Add();
  c.Add();
  // Closes only the inner of two nested brackets, so the two additions are still unreported.
  c.EndUpdate();
  EXPECT_EQ(c.updates, 0);
  c.EndUpdate();
  EXPECT_EQ(c.updates, 1);
  c.BeginUpdate();
  c.EndUpdate();
  EXPECT_EQ(c.updates, 1) << "nothing changed";
}

TEST(Collection, AssignRebuildsFromTheSource) {
  ItemList src;
  Fill(src, {7, 8});
  ItemList dst;
  Fill(dst, {1, 2, 3, 4});
  // Reset so that only reports from Assign are counted; replacing four items by two must send just
  // one.
  dst.updates = 0;
  dst.Assign(&src);
  EXPECT_EQ(dst.Values(), (std::vector<int>{7, 8}));
  EXPECT_EQ(dst.updates, 1);
  // Assigning a collection to itself must keep its items; clearing the target before reading the
  // source would lose them.
  dst.Assign(&dst);
  EXPECT_EQ(dst.Values(), (std::vector<int>{7, 8}));
}

TEST(Collection, DisplayNameDefaultsToTheClassName) {
  ItemList c;
  Fill(c, {1});
  EXPECT_EQ(c.At(0)->GetDisplayName(), "TItem");
}

}  // namespace
