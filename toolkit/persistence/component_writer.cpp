#include "toolkit/persistence/component_writer.h"

#include <unordered_map>
#include <unordered_set>

#include "toolkit/controls/control.h"
#include "toolkit/controls/wincontrol.h"
#include "toolkit/persistence/class_registry.h"
#include "toolkit/persistence/stream/limits.h"

namespace tk {

namespace {

using stream::StoredObject;
using stream::StoredProperty;

class ComponentWriter {
 public:
  explicit ComponentWriter(const TComponent& root)
      : root_(root), registry_(ClassRegistry::Instance()) {}

  StoredObject Run() {
    StoredObject tree = Header(root_, 1);
    // Owned components placed under a control of the tree are written there; the rest (not
    // controls, or parented outside the tree) directly under the root, each control with what
    // it holds, so that a panel taken out of the form keeps its children.
    if (const auto* win = dynamic_cast<const TWinControl*>(&root_)) WriteChildren(*win, tree, 1);
    for (const TComponent* c : root_.OwnedComponents()) {
      if (written_.count(c) != 0 || HeldOutside(c)) continue;
      StoredObject obj = Header(*c, 2);
      if (const auto* win = dynamic_cast<const TWinControl*>(c)) WriteChildren(*win, obj, 2);
      tree.children.push_back(std::move(obj));
    }
    return tree;
  }

 private:
  // Levels of nesting the readers take, the root being the first; objects, collections and
  // their items count alike. Checked before descending, so that controls nested in code however
  // deep are refused with a message instead of exhausting the stack.
  static constexpr std::size_t kMaxDepth = stream::Limits{}.maxDepth;

  static std::string Describe(const TPersistent& object) {
    const auto* c = dynamic_cast<const TComponent*>(&object);
    return c != nullptr && !c->Name().empty() ? c->Name() + ": " + c->ClassName()
                                              : object.ClassName();
  }

  [[noreturn]] static void TooDeep(const std::string& what) {
    throw EWriteError(what + " is nested deeper than " + std::to_string(kMaxDepth) + " levels");
  }

  // In a container outside the root's tree that the root owns too: written inside it.
  bool HeldOutside(const TComponent* c) const {
    const auto* control = dynamic_cast<const TControl*>(c);
    return control != nullptr && control->Parent() != nullptr &&
           control->Parent()->Owner() == &root_;
  }

  const ClassInfo& InfoOf(const TPersistent& object) const {
    const ClassInfo* info = registry_.ClassOf(object);
    if (info == nullptr)
      throw EWriteError("class " + object.ClassName() + " is not registered for writing");
    return *info;
  }

  // depth: the object's level.
  StoredObject Header(const TComponent& c, std::size_t depth) const {
    if (depth > kMaxDepth) TooDeep("object " + Describe(c));
    written_.insert(&c);
    StoredObject obj;
    obj.className = c.ClassName();
    obj.name = c.Name();
    obj.properties = Properties(c, InfoOf(c), depth);
    return obj;
  }

  void WriteChildren(const TWinControl& parent, StoredObject& into, std::size_t depth) const {
    for (const TControl* child : parent.Children()) {
      if (child->Owner() != &root_) continue;
      StoredObject obj = Header(*child, depth + 1);
      if (const auto* win = dynamic_cast<const TWinControl*>(child))
        WriteChildren(*win, obj, depth + 1);
      into.children.push_back(std::move(obj));
    }
  }

  std::vector<StoredProperty> Properties(const TPersistent& object, const ClassInfo& info,
                                         std::size_t depth) const {
    std::vector<StoredProperty> props;
    auto order = orders_.find(&info);
    if (order == orders_.end()) order = orders_.emplace(&info, info.WriteOrder()).first;
    for (const PropertyInfo* p : order->second) {
      if (p->type == PropertyType::Collection) {
        props.push_back(StoredProperty{p->name, Collection(object, *p, depth + 1), {}});
        continue;
      }
      if (p->IsDefault(object)) continue;
      if (p->type == PropertyType::Reference) {
        const TComponent* target = p->getReference(object);
        props.push_back(target == nullptr
                            ? StoredProperty{p->name, stream::Nil{}, {}}
                            : StoredProperty{p->name, Reference(*p, object, *target), {}});
        continue;
      }
      props.push_back(StoredProperty{p->name, p->get(object), {}});
    }
    return props;
  }

  // A definition refers to components by name. (One outside it, as when a panel is written on
  // its own, is named too: the reader looks for it where the definition is read.)
  stream::Identifier Reference(const PropertyInfo& p, const TPersistent& object,
                               const TComponent& target) const {
    const auto refused = [&](const std::string& why) {
      const std::string of = &object == item_.item
                                 ? "item " + std::to_string(item_.index) + " of " +
                                       item_.collection + " of " + Describe(*item_.holder)
                                 : Describe(object);
      return EWriteError("property " + p.name + " of " + of + " " + why);
    };
    if (target.Name().empty())
      throw refused("names an unnamed " + target.ClassName() +
                    ", which a definition cannot refer to");
    return stream::Identifier{target.Name()};
  }

  // depth: the collection's level; its items are one deeper.
  stream::Collection Collection(const TPersistent& object, const PropertyInfo& p,
                                std::size_t depth) const {
    const ClassInfo* itemInfo = registry_.Find(p.itemClass);
    if (itemInfo == nullptr)
      throw EWriteError("collection item class " + p.itemClass + " is not registered");
    // The accessor hands out the collection for reading and writing alike; nothing is changed here.
    TCollection& coll = p.collection(const_cast<TPersistent&>(object));
    if (depth > kMaxDepth || (coll.Count() > 0 && depth + 1 > kMaxDepth))
      TooDeep("property " + p.name + " of " + Describe(object));
    stream::Collection out;
    for (int i = 0; i < coll.Count(); ++i) {
      item_ = {coll.Items(i), &object, p.name, i};
      out.items.emplace_back(std::nullopt, Properties(*coll.Items(i), *itemInfo, depth + 1));
    }
    item_ = {};
    return out;
  }

  const TComponent& root_;
  ClassRegistry& registry_;
  mutable std::unordered_set<const TComponent*> written_;
  // Each class's write order, worked out once per writing.
  mutable std::unordered_map<const ClassInfo*, std::vector<const PropertyInfo*>> orders_;
  // The collection item being written, for messages: its holder, collection and place.
  struct ItemBeingWritten {
    const TPersistent* item = nullptr;
    const TPersistent* holder = nullptr;
    std::string collection;
    int index = 0;
  };
  mutable ItemBeingWritten item_;
};

}  // namespace

StoredObject WriteComponent(const TComponent& root) {
  return ComponentWriter(root).Run();
}

}  // namespace tk
