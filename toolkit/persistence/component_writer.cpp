#include "toolkit/persistence/component_writer.h"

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
    // controls, or parented outside the tree) directly under the root.
    if (const auto* win = dynamic_cast<const TWinControl*>(&root_)) WriteChildren(*win, tree, 1);
    for (const TComponent* c : root_.OwnedComponents())
      if (!IsPlaced(c)) tree.children.push_back(Header(*c, 2));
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

  bool IsPlaced(const TComponent* c) const {
    const auto* control = dynamic_cast<const TControl*>(c);
    if (control == nullptr) return false;
    for (const TControl* p = control->Parent(); p != nullptr; p = p->Parent())
      if (p == &root_) return true;
    return false;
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
    for (const PropertyInfo* p : info.WriteOrder()) {
      if (p->type == PropertyType::Collection) {
        props.push_back(StoredProperty{p->name, Collection(object, *p, depth + 1), {}});
        continue;
      }
      if (p->IsDefault(object)) continue;
      if (p->type == PropertyType::Reference) {
        const TComponent* target = p->getReference(object);
        props.push_back(target == nullptr
                            ? StoredProperty{p->name, stream::Nil{}, {}}
                            : StoredProperty{p->name, stream::Identifier{target->Name()}, {}});
        continue;
      }
      props.push_back(StoredProperty{p->name, p->get(object), {}});
    }
    return props;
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
    for (int i = 0; i < coll.Count(); ++i)
      out.items.emplace_back(std::nullopt, Properties(*coll.Items(i), *itemInfo, depth + 1));
    return out;
  }

  const TComponent& root_;
  ClassRegistry& registry_;
};

}  // namespace

StoredObject WriteComponent(const TComponent& root) {
  return ComponentWriter(root).Run();
}

}  // namespace tk
