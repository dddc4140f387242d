// The class registry: the classes a stored definition may name, how to create each, and each
// class's stored properties. The toolkit's own classes are registered on first use; other
// libraries register theirs with an explicit call (flow::RegisterFlowPanelClasses()), never
// through static initialisers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "toolkit/persistence/property_table.h"

namespace tk {

struct ClassInfo {
  std::string name;
  const ClassInfo* parent = nullptr;
  // Creates an instance with the given owner; empty for classes a definition cannot create
  // (abstract bases, collection items, forms, which are read into an existing instance).
  std::function<TComponent*(TComponent* owner)> create;
  std::function<bool(const TPersistent&)> isInstance;
  std::vector<PropertyInfo> ownProperties;

  // Derived classes first, so a class can restate an inherited property with its own default.
  const PropertyInfo* FindProperty(std::string_view propertyName) const;
  // Every property, each name once (the most derived declaration), base classes first.
  std::vector<const PropertyInfo*> AllProperties() const;
  // AllProperties in the order the writer writes them: by PropertyInfo::rank, then by name.
  std::vector<const PropertyInfo*> WriteOrder() const;
  int Depth() const;
  // This class or one derived from it.
  bool DerivesFrom(const ClassInfo& base) const;
};

class ClassRegistry {
 public:
  // The registry, with the toolkit's classes in it.
  static ClassRegistry& Instance();

  // Registers (or, when the name is known, returns) class T under name, derived from the
  // registered class parentName ("" for a root). creatable: T has a constructor taking the owner.
  template <class T>
  ClassInfo& Register(const std::string& name, const std::string& parentName, bool creatable,
                      std::vector<PropertyInfo> properties) {
    std::function<TComponent*(TComponent*)> create;
    if constexpr (std::is_constructible_v<T, TComponent*>)
      if (creatable) create = [](TComponent* owner) -> TComponent* { return new T(owner); };
    return Add(
        name, parentName, std::move(create),
        [](const TPersistent& p) {
          if constexpr (std::is_same_v<T, TPersistent>)
            return true;
          else
            return dynamic_cast<const T*>(&p) != nullptr;
        },
        std::move(properties));
  }

  // Declares a class of a program that this registry can neither create nor recognise by type
  // (a program's form class, for a tool that reads the program's definitions into a plain
  // form): it has its base's stored properties, and an object is one when its ClassName() says
  // so. Returns the class already known under that name, if any.
  ClassInfo& Declare(const std::string& name, const std::string& parentName);

  const ClassInfo* Find(std::string_view name) const;
  // The registered class of the object: by its class name, else the most derived registered
  // class it is an instance of (a form class of the program reads as its registered base).
  const ClassInfo* ClassOf(const TPersistent& object) const;

 private:
  ClassRegistry() = default;
  ClassInfo& Add(const std::string& name, const std::string& parentName,
                 std::function<TComponent*(TComponent*)> create,
                 std::function<bool(const TPersistent&)> isInstance,
                 std::vector<PropertyInfo> properties);

  std::vector<std::unique_ptr<ClassInfo>> classes_;
};

// Registers the toolkit's classes and their stored properties (class_registry_toolkit.cpp).
void RegisterToolkitClasses(ClassRegistry& registry);

}  // namespace tk
