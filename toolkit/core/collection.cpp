/*
 * Owns an ordered list of items, each of which knows its collection and its position. The methods
 * that change the list renumber the items that moved, raise revision_ and then report through
 * Changed. NotifyChanged passes a report to Update at once, or inside an update bracket just
 * remembers it, so that the outermost EndUpdate reports once.
 */
#include "toolkit/core/collection.h"

#include <algorithm>

#include "toolkit/core/exceptions.h"

namespace tk {

namespace {
[[noreturn]] void ListIndexError(int index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}
}  // namespace

TCollectionItem::~TCollectionItem() = default;

void TCollectionItem::SetIndex(int value) {
  const int current = Index();
  // An item taken out of its collection has index -1 and nowhere to move. Other targets are
  // clamped to the list, so a value too large means the last place.
  if (current < 0) return;
  value = std::clamp(value, 0, collection_->Count() - 1);
  if (value != current) collection_->Move(current, value);
}

TCollection::TCollection(ItemFactory factory, std::string itemClassName)
    : factory_(std::move(factory)), itemClassName_(std::move(itemClassName)) {}

TCollection::~TCollection() {
  ++updateCount_;  // no change reports while going away
  // Frees the items while the collection's other members still exist.
  items_.clear();
}

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count()) ListIndexError(index);
  return items_[static_cast<size_t>(index)].get();
}

// The caller has checked that index lies between 0 and Count(). Items from there on move up by
// one, hence the renumbering to the end; reporting is left to the caller.
void TCollection::Adopt(std::unique_ptr<TCollectionItem> item, int index) {
  item->collection_ = this;
  items_.insert(items_.begin() + index, std::move(item));
  Renumber(index, Count());
  ++revision_;
}

void TCollection::Renumber(int first, int last) {
  for (int i = first; i < last; ++i) items_[static_cast<size_t>(i)]->index_ = i;
}

TCollectionItem* TCollection::Add() {
  return Insert(Count());
}

TCollectionItem* TCollection::Insert(int index) {
  if (index < 0 || index > Count()) ListIndexError(index);
  // Made before the list is touched, so a factory that throws leaves the collection as it was.
  std::unique_ptr<TCollectionItem> item = factory_();
  TCollectionItem* raw = item.get();
  Adopt(std::move(item), index);
  Changed();
  return raw;
}

void TCollection::Delete(int index) {
  if (index < 0 || index >= Count()) ListIndexError(index);
  // Take the item out before freeing it, so its destructor sees a consistent collection.
  std::unique_ptr<TCollectionItem> item = std::move(items_[static_cast<size_t>(index)]);
  // The slot holds a null pointer after the move, so it must go before Renumber walks the list.
  items_.erase(items_.begin() + index);
  Renumber(index, Count());
  ++revision_;
  item->collection_ = nullptr;
  item->index_ = -1;
  item.reset();
  Changed();
}

void TCollection::Clear() {
  if (items_.empty()) return;
  CollectionUpdateGuard update(*this);
  std::vector<std::unique_ptr<TCollectionItem>> old;
  // The items are freed from the local list, so their destructors see an empty collection and are
  // already detached from it.
  old.swap(items_);
  ++revision_;
  for (auto& item : old) {
    item->collection_ = nullptr;
    item->index_ = -1;
  }
  old.clear();
  Changed();
}

void TCollection::Move(int fromIndex, int toIndex) {
  if (fromIndex < 0 || fromIndex >= Count()) ListIndexError(fromIndex);
  if (toIndex < 0 || toIndex >= Count()) ListIndexError(toIndex);
  if (fromIndex == toIndex) return;
  // Shifts the items between the two places by one and keeps their order: Move(0, 2) turns A B C D
  // into B C A D, and positions 0 to 2 are renumbered.
  auto first = items_.begin();
  if (fromIndex < toIndex)
    std::rotate(first + fromIndex, first + fromIndex + 1, first + toIndex + 1);
  else
    std::rotate(first + toIndex, first + fromIndex, first + fromIndex + 1);
  Renumber(std::min(fromIndex, toIndex), std::max(fromIndex, toIndex) + 1);
  ++revision_;
  Changed();
}

void TCollection::Reorder(const std::vector<TCollectionItem*>& order) {
  if (order.size() != items_.size())
    throw EListError("a new order of " + std::to_string(order.size()) + " items for " +
                     std::to_string(items_.size()));
  std::vector<bool> taken(items_.size(), false);
  for (const TCollectionItem* item : order) {
    // The null and ownership tests come first, since index_ is a valid position here just for this
    // collection's own items.
    if (item == nullptr || item->collection_ != this || taken[static_cast<size_t>(item->index_)])
      throw EListError("a new order must hold each item of the collection once");
    taken[static_cast<size_t>(item->index_)] = true;
  }
  std::vector<std::unique_ptr<TCollectionItem>> reordered;
  // Reserving first means a failed allocation happens before an item has left items_. The index_
  // values still name the old places during the loop, so renumbering must wait until after the
  // swap.
  reordered.reserve(items_.size());
  for (TCollectionItem* item : order)
    reordered.push_back(std::move(items_[static_cast<size_t>(item->index_)]));
  items_.swap(reordered);
  Renumber(0, Count());
  ++revision_;
  Changed();
}

void TCollection::BeginUpdate() {
  ++updateCount_;
}

void TCollection::EndUpdate() {
  if (updateCount_ == 0) return;
  if (--updateCount_ == 0 && changedInUpdate_) {
    // Cleared before Update runs, so changes made in a bracket opened there are noted afresh.
    changedInUpdate_ = false;
    Update(nullptr);
  }
}

void TCollection::Assign(const TPersistent* source) {
  const auto* src = dynamic_cast<const TCollection*>(source);
  if (src == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Must precede Clear, which would otherwise empty the source before it is copied.
  if (src == this) return;
  CollectionUpdateGuard update(*this);
  Clear();
  for (const auto& item : src->items_) Add()->Assign(item.get());
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Changed() {
  NotifyChanged(nullptr);
}

void TCollection::NotifyChanged(TCollectionItem* item) {
  if (updateCount_ > 0) {
    // The item is not remembered, so the later report passes nullptr.
    changedInUpdate_ = true;
    return;
  }
  Update(item);
}

}  // namespace tk
