// Collections: ordered lists of items that the collection owns. An item knows its collection
// and its position (Index); moving an item is setting its Index.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/bracket.h"
#include "toolkit/core/persistent.h"

namespace tk {

class TCollection;

class TCollectionItem : public TPersistent {
 public:
  TCollectionItem() = default;
  ~TCollectionItem() override;

  std::string ClassName() const override { return "TCollectionItem"; }

  TCollection* Collection() const { return collection_; }
  // The item's position in its collection (-1 outside one); constant time.
  int Index() const { return collection_ != nullptr ? index_ : -1; }
  // Moves the item to the given position (clamped into 0..count-1).
  virtual void SetIndex(int value);
  // Identifies the item in lists and designers; defaults to the class name.
  virtual std::string GetDisplayName() const { return ClassName(); }

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  int index_ = -1;  // kept by the collection on every insert, delete and move
};

class TCollection : public TPersistent {
 public:
  using ItemFactory = std::function<std::unique_ptr<TCollectionItem>()>;

  TCollection(ItemFactory factory, std::string itemClassName);
  ~TCollection() override;

  std::string ClassName() const override { return "TCollection"; }
  const std::string& ItemClassName() const { return itemClassName_; }

  int Count() const { return static_cast<int>(items_.size()); }
  // The item at index; outside 0..Count()-1 raises EListError.
  TCollectionItem* Items(int index) const;
  TCollectionItem* Add();
  TCollectionItem* Insert(int index);
  void Delete(int index);
  void Clear();
  // Moves the item at fromIndex to toIndex; both must be valid.
  void Move(int fromIndex, int toIndex);
  // Puts the items in the given order, which must hold each of them once (EListError
  // otherwise, leaving the order as it was); one change, however far items move.
  void Reorder(const std::vector<TCollectionItem*>& order);
  // Changes whenever an item is added, deleted or moved, also inside an update bracket.
  uint64_t Revision() const { return revision_; }

  // Update bracket; nests. Changes inside it are reported once, when the outermost bracket ends.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }

  // Rebuilds this collection from source: clears it, then appends one item per source item and
  // assigns the source item to it, all inside an update bracket.
  void Assign(const TPersistent* source) override;

 protected:
  // Called after a change, with the changed item or nullptr for the whole collection; not
  // called inside an update bracket.
  virtual void Update(TCollectionItem* item);
  void Changed();

 private:
  friend class TCollectionItem;
  void NotifyChanged(TCollectionItem* item);
  void Adopt(std::unique_ptr<TCollectionItem> item, int index);
  // Gives the items in [first, last) their positions.
  void Renumber(int first, int last);

  ItemFactory factory_;
  std::string itemClassName_;
  std::vector<std::unique_ptr<TCollectionItem>> items_;
  uint64_t revision_ = 0;
  int updateCount_ = 0;
  bool changedInUpdate_ = false;
};

// Holds a collection's update bracket for a scope.
using CollectionUpdateGuard =
    ScopedBracket<TCollection, &TCollection::BeginUpdate, &TCollection::EndUpdate>;

// A collection that names the persistent object it belongs to.
class TOwnedCollection : public TCollection {
 public:
  TOwnedCollection(TPersistent* owner, ItemFactory factory, std::string itemClassName)
      : TCollection(std::move(factory), std::move(itemClassName)), owner_(owner) {}
  std::string ClassName() const override { return "TOwnedCollection"; }
  TPersistent* Owner() const { return owner_; }

 private:
  TPersistent* owner_;
};

}  // namespace tk
