/*
 * Keeps class descriptions in a list, links each to its base through a parent pointer, and answers
 * queries by walking the list or the parent chain. Add wants a base before its derived classes, so
 * every chain it builds ends at a root. Entries are allocated singly and not removed, so ClassInfo
 * pointers stay valid as the list grows; PropertyInfo pointers last only while ownProperties is
 * unchanged.
 */
#include "toolkit/persistence/class_registry.h"

#include <algorithm>

#include "toolkit/core/exceptions.h"
#include "toolkit/persistence/component_reader.h"

namespace tk {

const PropertyInfo* ClassInfo::FindProperty(std::string_view propertyName) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->parent)
    for (const PropertyInfo& p : c->ownProperties)
      if (p.name == propertyName) return &p;
  return nullptr;
}

std::vector<const PropertyInfo*> ClassInfo::AllProperties() const {
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* c = this; c != nullptr; c = c->parent) chain.insert(chain.begin(), c);
  std::vector<const PropertyInfo*> all;
  for (const ClassInfo* c : chain)
    for (const PropertyInfo& p : c->ownProperties) {
      bool replaced = false;
      // A restated property takes over the slot of the inherited one, so it keeps the base's
      // position: a form's Visible, default false, stands where TControl's Visible, default true,
      // was.
      for (const PropertyInfo*& known : all)
        if (known->name == p.name) known = &p, replaced = true;
      if (!replaced) all.push_back(&p);
    }
  return all;
}

std::vector<const PropertyInfo*> ClassInfo::WriteOrder() const {
  std::vector<const PropertyInfo*> all = AllProperties();
  std::stable_sort(all.begin(), all.end(), [](const PropertyInfo* a, const PropertyInfo* b) {
    return a->rank != b->rank ? a->rank < b->rank : a->name < b->name;
  });
  return all;
}

int ClassInfo::Depth() const {
  int depth = 0;
  for (const ClassInfo* c = parent; c != nullptr; c = c->parent) ++depth;
  return depth;
}

bool ClassInfo::DerivesFrom(const ClassInfo& base) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->parent)
    if (c == &base) return true;
  return false;
}

ClassInfo& ClassRegistry::Declare(const std::string& name, const std::string& parentName) {
  return Add(name, parentName, nullptr,
             [name](const TPersistent& p) { return p.ClassName() == name; }, {});
}

ClassRegistry& ClassRegistry::Instance() {
  // Held by a pointer that is not deleted, so the registry still works in destructors that run at
  // program exit. The set-up gets *r passed in because calling Instance() again during this
  // initialisation would be undefined.
  static ClassRegistry* registry = [] {
    auto* r = new ClassRegistry();
    RegisterToolkitClasses(*r);
    InstallFormReader();
    return r;
  }();
  return *registry;
}

ClassInfo& ClassRegistry::Add(const std::string& name, const std::string& parentName,
                              std::function<TComponent*(TComponent*)> create,
                              std::function<bool(const TPersistent&)> isInstance,
                              std::vector<PropertyInfo> properties) {
  // For a known name the other arguments are dropped unchecked, so registering twice is harmless
  // but cannot alter the first entry.
  for (auto& c : classes_)
    if (c->name == name) return *c;
  const ClassInfo* parent = nullptr;
  if (!parentName.empty()) {
    parent = Find(parentName);
    if (parent == nullptr)
      throw EInvalidOperation("class " + name + " registered before its base class " + parentName);
  }
  auto info = std::make_unique<ClassInfo>();
  info->name = name;
  info->parent = parent;
  info->create = std::move(create);
  info->isInstance = std::move(isInstance);
  info->ownProperties = std::move(properties);
  classes_.push_back(std::move(info));
  return *classes_.back();
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
  for (const auto& c : classes_)
    if (c->name == name) return c.get();
  return nullptr;
}

const ClassInfo* ClassRegistry::ClassOf(const TPersistent& object) const {
  if (const ClassInfo* exact = Find(object.ClassName());
      exact != nullptr && exact->isInstance(object))
    return exact;
  const ClassInfo* best = nullptr;
  // The deepest match wins: an unregistered class derived from TForm resolves to TForm at depth 6,
  // not TCustomForm at 5. On equal depth the earlier registration stays.
  for (const auto& c : classes_)
    if (c->isInstance(object) && (best == nullptr || c->Depth() > best->Depth())) best = c.get();
  return best;
}

}  // namespace tk
