#include "toolkit/persistence/component_reader.h"

#include <algorithm>

#include "toolkit/controls/control.h"
#include "toolkit/controls/form.h"
#include "toolkit/controls/wincontrol.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/persistence/class_registry.h"
#include "toolkit/persistence/resources.h"
#include "toolkit/persistence/stream/definition.h"
#include "toolkit/persistence/stream/errors.h"

namespace tk {

std::string ReadProblem::Describe() const {
  return where.known() ? where.describe() + ": " + message : message;
}

namespace {

using stream::Origin;
using stream::StoredObject;
using stream::StoredProperty;

class ComponentReader {
 public:
  ComponentReader(TComponent& root, bool collect)
      : root_(root),
        registry_(ClassRegistry::Instance()),
        collect_(collect),
        form_(dynamic_cast<TCustomForm*>(&root)) {}

  // Returns the problems (collect mode); throws Stop at the first one otherwise. Either way,
  // with problems nothing created stays alive.
  std::vector<ReadProblem> Run(const StoredObject& tree) {
    root_.BeginLoading();
    try {
      ReadRoot(tree);
      ApplyPositions();
      ResolveReferences();
    } catch (...) {
      Abandon();
      throw;
    }
    if (!problems_.empty()) {
      Abandon();
      return problems_;
    }
    try {
      root_.Loaded();
      for (TComponent* c : created_) c->Loaded();
    } catch (...) {
      Abandon();
      throw;
    }
    return {};
  }

  const std::vector<TComponent*>& Created() const { return created_; }

  struct Stop {
    ReadProblem problem;
  };

 private:
  struct Position {
    TPersistent* object;
    const PropertyInfo* property;
    stream::StoredValue value;
    Origin where;
    std::string what;
  };

  struct Fixup {
    TPersistent* object;
    const PropertyInfo* property;
    std::string target;
    Origin where;
  };

  void Report(const Origin& where, std::string message) {
    ReadProblem p{where, std::move(message)};
    if (!collect_) throw Stop{std::move(p)};
    problems_.push_back(std::move(p));
  }

  // Frees what was created, last first, and ends the root's loading state.
  void Abandon() {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) delete *it;
    created_.clear();
    fixups_.clear();
    positions_.clear();
    try {
      root_.Loaded();
    } catch (...) {
      // The root is being given up on by the caller; its re-layout failing changes nothing.
    }
  }

  void ReadRoot(const StoredObject& tree) {
    const ClassInfo* info = registry_.ClassOf(root_);
    if (info == nullptr) {
      Report(tree.origin, "class " + root_.ClassName() + " has no stored properties registered");
      return;
    }
    if (!tree.name.empty()) SetName(root_, tree.name, tree.origin);
    ReadProperties(root_, *info, tree.properties);
    ReadChildren(tree, dynamic_cast<TWinControl*>(&root_), info->name);
  }

  void ReadChildren(const StoredObject& tree, TWinControl* parent, const std::string& className) {
    for (const StoredObject& child : tree.children) ReadObject(child, parent, className);
  }

  void SetName(TComponent& c, const std::string& name, const Origin& where) {
    try {
      c.SetName(name);
    } catch (const Exception& e) {
      Report(where, e.what());
    }
  }

  void ReadObject(const StoredObject& obj, TWinControl* parent, const std::string& parentClass) {
    const ClassInfo* info = registry_.Find(obj.className);
    if (info == nullptr) return Report(obj.origin, "unknown class '" + obj.className + "'");
    if (!info->create)
      return Report(obj.origin,
                    "class " + obj.className + " cannot be created from a stored definition");
    TComponent* c = nullptr;
    try {
      c = info->create(&root_);
    } catch (const Exception& e) {
      return Report(obj.origin, "cannot create " + obj.className + ": " + e.what());
    }
    created_.push_back(c);
    c->BeginLoading();
    SetName(*c, obj.name, obj.origin);
    if (form_ != nullptr && !obj.name.empty() && !form_->BindField(obj.name, c))
      Report(obj.origin,
             "field " + obj.name + " of " + root_.ClassName() + " cannot hold a " + obj.className);
    auto* control = dynamic_cast<TControl*>(c);
    if (control != nullptr) {
      if (parent == nullptr)
        Report(obj.origin, obj.className + " " + obj.name + " is a control, but " + parentClass +
                               " cannot hold controls");
      else
        control->SetParent(parent);
    }
    ReadProperties(*c, *info, obj.properties);
    ReadChildren(obj, dynamic_cast<TWinControl*>(c), obj.className);
  }

  void ReadProperties(TPersistent& object, const ClassInfo& info,
                      const std::vector<StoredProperty>& props) {
    for (const StoredProperty& p : props) ReadProperty(object, info, p);
  }

  void ReadProperty(TPersistent& object, const ClassInfo& info, const StoredProperty& p) {
    const PropertyInfo* pi = info.FindProperty(p.name);
    if (pi == nullptr) return Report(p.origin, "unknown property '" + p.name + "' of " + info.name);
    const std::string what = "property " + p.name + " of " + info.name;
    try {
      switch (pi->type) {
        case PropertyType::Collection:
          if (const auto* coll = p.value.get<stream::Collection>())
            return ReadCollection(object, *pi, *coll, p.origin);
          return Report(p.origin,
                        what + " takes a collection, not " + stream::valueTypeName(p.value));
        case PropertyType::Reference:
          if (const auto* id = p.value.get<stream::Identifier>())
            return fixups_.push_back(Fixup{&object, pi, id->name, p.origin});
          if (p.value.is<stream::Nil>()) return pi->setReference(object, nullptr);
          return Report(p.origin,
                        what + " takes a component name, not " + stream::valueTypeName(p.value));
        default:
          if (pi->positional)
            return positions_.push_back(Position{&object, pi, p.value, p.origin, what});
          pi->set(object, p.value);
      }
    } catch (const PropertyValueError& e) {
      Report(p.origin, what + " " + e.what());
    } catch (const Exception& e) {
      Report(p.origin, what + ": " + e.what());
    }
  }

  // Positions among siblings (an entry's Index, a control's TabOrder) wait until every
  // sibling exists, or a position beyond the ones read so far would be clamped. Applied in
  // ascending order, each move leaves the positions already set in place.
  void ApplyPositions() {
    auto key = [](const Position& p) {
      const auto* i = p.value.get<stream::Integer>();
      return i != nullptr ? i->value : 0;
    };
    std::stable_sort(positions_.begin(), positions_.end(),
                     [&key](const Position& a, const Position& b) { return key(a) < key(b); });
    for (const Position& p : positions_) {
      try {
        p.property->set(*p.object, p.value);
      } catch (const PropertyValueError& e) {
        Report(p.where, p.what + " " + e.what());
      } catch (const Exception& e) {
        Report(p.where, p.what + ": " + e.what());
      }
    }
    positions_.clear();
  }

  void ReadCollection(TPersistent& object, const PropertyInfo& pi, const stream::Collection& value,
                      const Origin& where) {
    const ClassInfo* itemInfo = registry_.Find(pi.itemClass);
    if (itemInfo == nullptr)
      return Report(where, "collection item class " + pi.itemClass + " is not registered");
    TCollection& coll = pi.collection(object);
    coll.BeginUpdate();
    struct EndUpdate {
      TCollection& c;
      ~EndUpdate() { c.EndUpdate(); }
    } guard{coll};
    coll.Clear();
    for (const stream::CollectionItem& item : value.items) {
      TCollectionItem* entry = coll.Add();
      ReadProperties(*entry, *itemInfo, item.properties);
    }
  }

  TComponent* FindTarget(const std::string& name) const {
    if (!root_.Name().empty() && name == root_.Name()) return &root_;
    return root_.FindComponent(name);
  }

  void ResolveReferences() {
    for (const Fixup& f : fixups_) {
      TComponent* target = FindTarget(f.target);
      if (target == nullptr) {
        Report(f.where, "property " + f.property->name + " names the component '" + f.target +
                            "', which does not exist");
        continue;
      }
      try {
        f.property->setReference(*f.object, target);
      } catch (const Exception& e) {
        Report(f.where, "property " + f.property->name + ": " + e.what());
      }
    }
    fixups_.clear();
  }

  TComponent& root_;
  ClassRegistry& registry_;
  bool collect_;
  TCustomForm* form_;
  std::vector<TComponent*> created_;
  std::vector<Fixup> fixups_;
  std::vector<Position> positions_;
  std::vector<ReadProblem> problems_;
};

}  // namespace

std::vector<TComponent*> ReadComponent(const StoredObject& tree, TComponent& root) {
  ComponentReader reader(root, false);
  try {
    reader.Run(tree);
  } catch (const ComponentReader::Stop& stop) {
    throw EReadError(stop.problem.Describe());
  }
  return reader.Created();
}

std::vector<ReadProblem> CheckComponent(const StoredObject& tree, TComponent& root,
                                        std::vector<TComponent*>* created) {
  ComponentReader reader(root, true);
  std::vector<ReadProblem> problems = reader.Run(tree);
  if (created != nullptr) *created = reader.Created();
  return problems;
}

std::vector<TComponent*> ReadComponentFrom(std::span<const uint8_t> bytes, TComponent& root) {
  StoredObject tree;
  try {
    tree = stream::readDefinition(bytes);
  } catch (const stream::StreamError& e) {
    throw EReadError(e.what());
  }
  return ReadComponent(tree, root);
}

bool ReadFormResource(TCustomForm& form, const std::string& resourceName) {
  const auto data = LookupResource(resourceName);
  if (!data) return false;
  StoredObject tree;
  try {
    tree = stream::readBinary(*data);
  } catch (const stream::StreamError& e) {
    throw EReadError("resource " + resourceName + ": " + e.what());
  }
  try {
    ReadComponent(tree, form);
  } catch (const EReadError& e) {
    throw EReadError("resource " + resourceName + ": " + e.what());
  }
  return true;
}

void InstallFormReader() {
  SetFormDefinitionReader(&ReadFormResource);
}

}  // namespace tk
