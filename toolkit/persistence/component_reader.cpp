#include "toolkit/persistence/component_reader.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "toolkit/controls/control.h"
#include "toolkit/controls/form.h"
#include "toolkit/controls/wincontrol.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/persistence/class_registry.h"
#include "toolkit/persistence/resources.h"
#include "toolkit/persistence/sibling_order.h"
#include "toolkit/persistence/stream/definition.h"
#include "toolkit/persistence/stream/errors.h"
#include "toolkit/persistence/stream/names.h"

namespace tk {

std::string ReadProblem::Describe() const {
  return where.known() ? where.describe() + ": " + message : message;
}

namespace {

using stream::Origin;
using stream::StoredObject;
using stream::StoredProperty;

// In check mode, reading stops after this many problems: a hostile definition could otherwise
// make one message per value.
constexpr std::size_t kMaxProblems = 1000;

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
      ApplyDeferredSteps();
    } catch (const TooManyProblems&) {
      // problems_ holds the note; fall through to Abandon.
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
  struct TooManyProblems {};

  // What a deferred step applies to, named so that it cannot dangle: a component by its place
  // in read order (or the root), a collection item by its collection (a property of its
  // holder) and its position when the collection was filled. An item resolves only while its
  // collection is as it was filled (the same revision), and all are resolved before the first
  // deferred step moves anything.
  using HolderId = std::uint32_t;
  static constexpr std::uint32_t kRootSlot = UINT32_MAX;
  struct Holder {
    std::int32_t parent;             // -1: a component
    std::uint32_t slot;              // component: index in created_ or kRootSlot; item: position
    std::uint32_t fill;              // item: index in fills_
    const PropertyInfo* collection;  // item: the collection property of the parent
    const ClassInfo* info;           // the holder's registered class
  };

  // An entry's Index, a control's TabOrder.
  struct Position {
    HolderId holder;
    const PropertyInfo* property;
    const StoredProperty* stored;  // in the tree, which outlives the reader
  };

  // A reference by name, resolved once all components exist.
  struct Fixup {
    HolderId holder;
    const PropertyInfo* property;
    const StoredProperty* stored;
  };

  void Report(const Origin& where, std::string message) {
    ReadProblem p{where, std::move(message)};
    if (!collect_) throw Stop{std::move(p)};
    problems_.push_back(std::move(p));
    if (problems_.size() == kMaxProblems) {
      problems_.push_back(
          ReadProblem{{}, "stopped after " + std::to_string(kMaxProblems) + " problems"});
      throw TooManyProblems{};
    }
  }

  // Frees what was created, last first, and ends the root's loading state.
  void Abandon() {
    fixups_.clear();
    positions_.clear();
    holders_.clear();
    fills_.clear();
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) delete *it;
    created_.clear();
    try {
      root_.Loaded();
    } catch (...) {
      // The root is being given up on by the caller; its re-layout failing changes nothing.
    }
  }

  HolderId AddHolder(Holder h) {
    holders_.push_back(h);
    return static_cast<HolderId>(holders_.size() - 1);
  }

  // The object a holder names now, or nullptr when it no longer exists.
  TPersistent* Resolve(HolderId id) {
    const Holder& h = holders_[id];
    if (h.parent < 0)
      return h.slot == kRootSlot ? static_cast<TPersistent*>(&root_) : created_[h.slot];
    TPersistent* parent = Resolve(static_cast<HolderId>(h.parent));
    if (parent == nullptr) return nullptr;
    const TCollection& coll = h.collection->collection(*parent);
    if (coll.Revision() != fills_[h.fill] || h.slot >= static_cast<std::uint32_t>(coll.Count()))
      return nullptr;
    return coll.Items(static_cast<int>(h.slot));
  }

  // The component a holder belongs to: itself, or the one whose collection holds the item.
  TComponent* ContainerOf(HolderId id) {
    while (holders_[id].parent >= 0) id = static_cast<HolderId>(holders_[id].parent);
    return dynamic_cast<TComponent*>(Resolve(id));
  }

  // The root object names the class being read into, or a registered class derived from it
  // (a program's form class, read into a plain form standing in for it).
  void CheckRootClass(const StoredObject& tree, const ClassInfo& own) {
    if (tree.className == root_.ClassName()) return;
    const ClassInfo* named = registry_.Find(tree.className);
    if (named == nullptr)
      return Report(tree.origin, "unknown class '" + tree.className + "' of the root object");
    if (!named->DerivesFrom(own))
      Report(tree.origin, "the root object's class " + tree.className + " does not derive from " +
                              own.name + ", the class it is read into");
  }

  void ReadRoot(const StoredObject& tree) {
    const ClassInfo* info = registry_.ClassOf(root_);
    if (info == nullptr) {
      Report(tree.origin, "class " + root_.ClassName() + " has no stored properties registered");
      return;
    }
    CheckRootClass(tree, *info);
    if (!tree.name.empty()) SetName(root_, tree.name, tree.origin);
    const HolderId holder = AddHolder({-1, kRootSlot, 0, nullptr, info});
    ReadProperties(root_, holder, tree.properties);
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
    const HolderId holder =
        AddHolder({-1, static_cast<std::uint32_t>(created_.size() - 1), 0, nullptr, info});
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
    ReadProperties(*c, holder, obj.properties);
    ReadChildren(obj, dynamic_cast<TWinControl*>(c), obj.className);
  }

  // Each property at most once per object: a second value would replace the first after
  // steps deferred for the first (its entries' positions and references) were taken.
  void ReadProperties(TPersistent& object, HolderId holder,
                      const std::vector<StoredProperty>& props) {
    const ClassInfo& info = *holders_[holder].info;
    std::vector<std::pair<const PropertyInfo*, const StoredProperty*>> seen;
    for (const StoredProperty& p : props) {
      const PropertyInfo* pi = info.FindProperty(p.name);
      if (pi == nullptr) {
        Report(p.origin, "unknown property '" + p.name + "' of " + info.name);
        continue;
      }
      const auto first =
          std::find_if(seen.begin(), seen.end(), [pi](const auto& s) { return s.first == pi; });
      if (first != seen.end()) {
        Report(p.origin, "property " + p.name + " of " + info.name + " is given twice (first at " +
                             first->second->origin.describe() + ")");
        continue;
      }
      seen.emplace_back(pi, &p);
      ReadProperty(object, holder, *pi, p);
    }
  }

  static std::string What(const PropertyInfo& pi, const ClassInfo& info) {
    return "property " + pi.name + " of " + info.name;
  }

  void ReadProperty(TPersistent& object, HolderId holder, const PropertyInfo& pi,
                    const StoredProperty& p) {
    try {
      switch (pi.type) {
        case PropertyType::Collection:
          if (const auto* coll = p.value.get<stream::Collection>())
            return ReadCollection(object, holder, pi, *coll, p.origin);
          return Report(p.origin, What(pi, *holders_[holder].info) + " takes a collection, not " +
                                      stream::valueTypeName(p.value));
        case PropertyType::Reference:
          if (p.value.is<stream::Identifier>()) return fixups_.push_back(Fixup{holder, &pi, &p});
          if (p.value.is<stream::Nil>()) return pi.setReference(object, nullptr);
          return Report(p.origin, What(pi, *holders_[holder].info) +
                                      " takes a component name, not " +
                                      stream::valueTypeName(p.value));
        default:
          if (pi.positional) return positions_.push_back(Position{holder, &pi, &p});
          pi.set(object, p.value);
      }
    } catch (const PropertyValueError& e) {
      Report(p.origin, What(pi, *holders_[holder].info) + " " + e.what());
    } catch (const Exception& e) {
      Report(p.origin, What(pi, *holders_[holder].info) + ": " + e.what());
    }
  }

  void ReadCollection(TPersistent& object, HolderId holder, const PropertyInfo& pi,
                      const stream::Collection& value, const Origin& where) {
    const ClassInfo* itemInfo = registry_.Find(pi.itemClass);
    if (itemInfo == nullptr)
      return Report(where, "collection item class " + pi.itemClass + " is not registered");
    TCollection& coll = pi.collection(object);
    coll.BeginUpdate();
    struct EndUpdate {
      TCollection& c;
      ~EndUpdate() { c.EndUpdate(); }
    } guard{coll};
    // What the object made before reading goes; nothing read refers to it yet (the property
    // is read once per object).
    coll.Clear();
    for (std::size_t i = 0; i < value.items.size(); ++i) coll.Add();
    const auto fill = static_cast<std::uint32_t>(fills_.size());
    fills_.push_back(coll.Revision());
    for (std::size_t i = 0; i < value.items.size(); ++i) {
      const HolderId itemHolder = AddHolder(
          {static_cast<std::int32_t>(holder), static_cast<std::uint32_t>(i), fill, &pi, itemInfo});
      ReadProperties(*coll.Items(static_cast<int>(i)), itemHolder, value.items[i].properties);
    }
  }

  // The objects the deferred steps apply to, resolved now; a step whose object is no longer
  // what was read is reported (no property setter does that today).
  template <class Step>
  std::vector<TPersistent*> ResolveAll(const std::vector<Step>& steps) {
    std::vector<TPersistent*> targets;
    targets.reserve(steps.size());
    for (const Step& step : steps) {
      targets.push_back(Resolve(step.holder));
      if (targets.back() == nullptr)
        Report(step.stored->origin, "property " + step.property->name +
                                        ": the object it belongs to changed while it was read");
    }
    return targets;
  }

  // Positions, then references. Every holder is resolved before the first step runs, while
  // items still sit where they were added; the steps only move items and set references, they
  // free nothing.
  void ApplyDeferredSteps() {
    const std::vector<TPersistent*> positionTargets = ResolveAll(positions_);
    const std::vector<TPersistent*> fixupTargets = ResolveAll(fixups_);
    ApplyPositions(positionTargets);
    ResolveReferences(fixupTargets);
    holders_.clear();
    fills_.clear();
  }

  // Positions among siblings (an entry's Index, a control's TabOrder) wait until every
  // sibling exists, or a position beyond the ones read so far would be clamped. The siblings
  // of each collection or tab list are then put in order at once (ArrangeSiblings): moving
  // them one position at a time would cost a move of every sibling per position.
  void ApplyPositions(const std::vector<TPersistent*>& targets) {
    struct Siblings {
      TCollection* collection = nullptr;  // an entry's Index
      TWinControl* parent = nullptr;      // a control's TabOrder
      std::vector<StoredPosition> positions;
      std::size_t first = 0;  // the first position's step, for a problem with the whole
    };
    std::vector<Siblings> groups;
    std::unordered_map<const void*, std::size_t> groupOf;
    for (std::size_t i = 0; i < positions_.size(); ++i) {
      const Position& p = positions_[i];
      if (targets[i] == nullptr) continue;
      int32_t value = 0;
      try {
        value = detail::ToInt32(p.stored->value);
      } catch (const PropertyValueError& e) {
        Report(p.stored->origin, What(*p.property, *holders_[p.holder].info) + " " + e.what());
        continue;
      }
      Siblings where;
      std::size_t place = 0;
      if (auto* item = dynamic_cast<TCollectionItem*>(targets[i]);
          item != nullptr && item->Collection() != nullptr) {
        where.collection = item->Collection();
        place = static_cast<std::size_t>(item->Index());
      } else if (auto* control = dynamic_cast<TWinControl*>(targets[i]);
                 control != nullptr && control->Parent() != nullptr) {
        where.parent = control->Parent();
        place = static_cast<std::size_t>(control->TabOrder());
      } else {
        continue;  // a position outside any siblings places nothing
      }
      const void* key = where.collection != nullptr ? static_cast<const void*>(where.collection)
                                                    : static_cast<const void*>(where.parent);
      auto [it, added] = groupOf.try_emplace(key, groups.size());
      if (added) {
        where.first = i;
        groups.push_back(std::move(where));
      }
      groups[it->second].positions.push_back({place, value});
    }
    for (Siblings& g : groups) {
      try {
        if (g.collection != nullptr) {
          const auto order = ArrangeSiblings(static_cast<std::size_t>(g.collection->Count()),
                                             std::move(g.positions));
          std::vector<TCollectionItem*> items;
          items.reserve(order.size());
          for (std::size_t from : order)
            items.push_back(g.collection->Items(static_cast<int>(from)));
          g.collection->Reorder(items);
        } else {
          const std::vector<TWinControl*>& now = g.parent->TabList();
          const auto order = ArrangeSiblings(now.size(), std::move(g.positions));
          std::vector<TWinControl*> controls;
          controls.reserve(order.size());
          for (std::size_t from : order) controls.push_back(now[from]);
          g.parent->ReorderTabList(controls);
        }
      } catch (const Exception& e) {
        const Position& p = positions_[g.first];
        Report(p.stored->origin, What(*p.property, *holders_[p.holder].info) + ": " + e.what());
      }
    }
    positions_.clear();
  }

  TComponent* FindTarget(std::string_view name) const {
    if (!root_.Name().empty() && stream::equalsIgnoringCase(name, root_.Name())) return &root_;
    return root_.FindComponent(name);
  }

  // A placing reference (a list entry's Control) puts its target into the component that
  // holds the list; two different holders placing one target would each claim it. Returns
  // the indexes of the fixups that claim a target another holder claimed first.
  std::vector<std::size_t> RivalClaims(const std::vector<TComponent*>& named) {
    struct Claim {
      const TComponent* target;
      std::size_t fixup;
    };
    std::vector<Claim> claims;
    for (std::size_t i = 0; i < fixups_.size(); ++i)
      if (fixups_[i].property->placing && named[i] != nullptr) claims.push_back({named[i], i});
    std::sort(claims.begin(), claims.end(), [](const Claim& a, const Claim& b) {
      return a.target != b.target ? a.target < b.target : a.fixup < b.fixup;
    });
    std::vector<std::size_t> rivals;
    for (std::size_t i = 0; i < claims.size();) {
      std::size_t j = i;
      const TComponent* first = ContainerOf(fixups_[claims[i].fixup].holder);
      for (; j < claims.size() && claims[j].target == claims[i].target; ++j) {
        const std::size_t f = claims[j].fixup;
        const TComponent* container = ContainerOf(fixups_[f].holder);
        if (container == first) continue;
        rivals.push_back(f);
        const auto& stored = *fixups_[claims[i].fixup].stored;
        Report(fixups_[f].stored->origin,
               "property " + fixups_[f].property->name + ": " + claims[i].target->Name() +
                   " is listed by both " + NameOf(first) + " (" + stored.origin.describe() +
                   ") and " + NameOf(container) + "; a control can be in one list only");
      }
      i = j;
    }
    std::sort(rivals.begin(), rivals.end());
    return rivals;
  }

  static std::string NameOf(const TComponent* c) {
    if (c == nullptr) return "?";
    return c->Name().empty() ? "an unnamed " + c->ClassName() : c->Name();
  }

  void ResolveReferences(const std::vector<TPersistent*>& targets) {
    std::vector<TComponent*> named(fixups_.size(), nullptr);
    for (std::size_t i = 0; i < fixups_.size(); ++i) {
      const Fixup& f = fixups_[i];
      const std::string& name = f.stored->value.get<stream::Identifier>()->name;
      named[i] = FindTarget(name);
      if (named[i] == nullptr)
        Report(f.stored->origin, "property " + f.property->name + " names the component '" + name +
                                     "', which does not exist");
    }
    const std::vector<std::size_t> rivals = RivalClaims(named);
    for (std::size_t i = 0; i < fixups_.size(); ++i) {
      const Fixup& f = fixups_[i];
      if (named[i] == nullptr || targets[i] == nullptr ||
          std::binary_search(rivals.begin(), rivals.end(), i))
        continue;
      try {
        f.property->setReference(*targets[i], named[i]);
      } catch (const Exception& e) {
        Report(f.stored->origin, "property " + f.property->name + ": " + e.what());
      }
    }
    fixups_.clear();
  }

  TComponent& root_;
  ClassRegistry& registry_;
  bool collect_;
  TCustomForm* form_;
  std::vector<TComponent*> created_;
  std::vector<Holder> holders_;
  std::vector<std::uint64_t> fills_;  // a collection's revision once it was filled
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
