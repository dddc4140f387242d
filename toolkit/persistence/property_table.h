// Stored properties of a class: how each is read from and written to a stored definition.
// A property has a name (possibly dotted, "BorderSpacing.Around"), a type, a stored default
// (a value equal to it is not written) or none (always written), and typed accessors.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/collection.h"
#include "toolkit/core/component.h"
#include "toolkit/persistence/stream/stored_value.h"

namespace tk {

enum class PropertyType { Integer, Boolean, String, Enumeration, Set, Collection, Reference };

// Identifiers of an enumeration (by ordinal) or of a set's elements (by bit number).
struct IdentifierList {
  std::string typeName;  // "TAlign"
  std::vector<std::string> names;

  // Index of the identifier (case-insensitive), or -1.
  int Find(std::string_view name) const;
  std::string Describe() const;  // "TAlign (alNone, alTop, ...)"
};

// A value that does not suit the property; the reader adds where it was read.
class PropertyValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PropertyInfo {
  std::string name;
  PropertyType type = PropertyType::Integer;
  const IdentifierList* identifiers = nullptr;       // Enumeration, Set
  std::string itemClass;                             // Collection: class name of its items
  std::optional<stream::StoredValue> storedDefault;  // empty: always written
  // Write order: lower ranks first, equal ranks by name (see WithRank).
  int rank = kDefaultRank;
  static constexpr int kDefaultRank = 50;
  // A position among siblings (Index, TabOrder): the reader sets it once all siblings exist.
  bool positional = false;
  // Reference: setting it places the target in the component that holds the property (a list
  // entry's Control makes the control a child of the list's panel). The reader refuses a
  // target placed by two different components.
  bool placing = false;

  // Integer, Boolean, String, Enumeration, Set: the current value as stored, and the setter
  // taking a stored value (throws PropertyValueError when it does not suit the property).
  std::function<stream::StoredValue(const TPersistent&)> get;
  std::function<void(TPersistent&, const stream::StoredValue&)> set;
  // Collection: the object's collection.
  std::function<TCollection&(TPersistent&)> collection;
  // Reference: the component named, or nullptr.
  std::function<TComponent*(const TPersistent&)> getReference;
  std::function<void(TPersistent&, TComponent*)> setReference;

  // True when the object's value equals the stored default (so the writer omits it).
  bool IsDefault(const TPersistent& object) const;
};

const char* PropertyTypeName(PropertyType type);  // "an integer", "a set", ...

inline PropertyInfo Positional(PropertyInfo p) {
  p.positional = true;
  return p;
}

inline PropertyInfo Placing(PropertyInfo p) {
  p.placing = true;
  return p;
}

// Ranks that put the geometry first and version stamps last, as designers write them.
inline PropertyInfo WithRank(PropertyInfo p, int rank) {
  p.rank = rank;
  return p;
}

namespace detail {
template <class C>
C& As(TPersistent& p) {
  return dynamic_cast<C&>(p);
}
template <class C>
const C& As(const TPersistent& p) {
  return dynamic_cast<const C&>(p);
}
// Checks and converts stored values; throw PropertyValueError.
int32_t ToInt32(const stream::StoredValue& v);
bool ToBool(const stream::StoredValue& v);
std::string ToString(const stream::StoredValue& v);
int ToOrdinal(const stream::StoredValue& v, const IdentifierList& ids);
uint32_t ToBits(const stream::StoredValue& v, const IdentifierList& ids);
stream::StoredValue FromBits(uint32_t bits, const IdentifierList& ids);
}  // namespace detail

// Builders. C is the class that has the property; defaults are given as plain values.
template <class C>
PropertyInfo IntegerProperty(std::string name, std::function<int32_t(const C&)> get,
                             std::function<void(C&, int32_t)> set,
                             std::optional<int32_t> storedDefault) {
  PropertyInfo p;
  p.name = std::move(name);
  p.type = PropertyType::Integer;
  if (storedDefault) p.storedDefault = stream::Integer::of(*storedDefault);
  p.get = [get](const TPersistent& o) {
    return stream::StoredValue(stream::Integer::of(get(detail::As<C>(o))));
  };
  p.set = [set](TPersistent& o, const stream::StoredValue& v) {
    set(detail::As<C>(o), detail::ToInt32(v));
  };
  return p;
}

template <class C>
PropertyInfo BooleanProperty(std::string name, std::function<bool(const C&)> get,
                             std::function<void(C&, bool)> set, std::optional<bool> storedDefault) {
  PropertyInfo p;
  p.name = std::move(name);
  p.type = PropertyType::Boolean;
  if (storedDefault) p.storedDefault = *storedDefault;
  p.get = [get](const TPersistent& o) { return stream::StoredValue(get(detail::As<C>(o))); };
  p.set = [set](TPersistent& o, const stream::StoredValue& v) {
    set(detail::As<C>(o), detail::ToBool(v));
  };
  return p;
}

template <class C>
PropertyInfo StringProperty(std::string name, std::function<std::string(const C&)> get,
                            std::function<void(C&, const std::string&)> set,
                            std::optional<std::string> storedDefault) {
  PropertyInfo p;
  p.name = std::move(name);
  p.type = PropertyType::String;
  if (storedDefault) p.storedDefault = stream::String::of(*storedDefault);
  p.get = [get](const TPersistent& o) {
    return stream::StoredValue(stream::String::of(get(detail::As<C>(o))));
  };
  p.set = [set](TPersistent& o, const stream::StoredValue& v) {
    set(detail::As<C>(o), detail::ToString(v));
  };
  return p;
}

// E is an enumeration whose ordinals index ids.names.
template <class C, class E>
PropertyInfo EnumProperty(std::string name, const IdentifierList& ids,
                          std::function<E(const C&)> get, std::function<void(C&, E)> set,
                          std::optional<E> storedDefault) {
  PropertyInfo p;
  p.name = std::move(name);
  p.type = PropertyType::Enumeration;
  p.identifiers = &ids;
  const IdentifierList* list = &ids;
  if (storedDefault)
    p.storedDefault = stream::Identifier{ids.names.at(static_cast<std::size_t>(*storedDefault))};
  p.get = [get, list](const TPersistent& o) {
    return stream::StoredValue(
        stream::Identifier{list->names.at(static_cast<std::size_t>(get(detail::As<C>(o))))});
  };
  p.set = [set, list](TPersistent& o, const stream::StoredValue& v) {
    set(detail::As<C>(o), static_cast<E>(detail::ToOrdinal(v, *list)));
  };
  return p;
}

// A set held as bits: bit n is ids.names[n].
template <class C>
PropertyInfo SetProperty(std::string name, const IdentifierList& ids,
                         std::function<uint32_t(const C&)> get,
                         std::function<void(C&, uint32_t)> set,
                         std::optional<uint32_t> storedDefault) {
  PropertyInfo p;
  p.name = std::move(name);
  p.type = PropertyType::Set;
  p.identifiers = &ids;
  const IdentifierList* list = &ids;
  if (storedDefault) p.storedDefault = detail::FromBits(*storedDefault, ids);
  p.get = [get, list](const TPersistent& o) {
    return detail::FromBits(get(detail::As<C>(o)), *list);
  };
  p.set = [set, list](TPersistent& o, const stream::StoredValue& v) {
    set(detail::As<C>(o), detail::ToBits(v, *list));
  };
  return p;
}

// Always written: a collection has no stored default.
template <class C>
PropertyInfo CollectionProperty(std::string name, std::string itemClass,
                                std::function<TCollection&(C&)> get) {
  PropertyInfo p;
  p.name = std::move(name);
  p.type = PropertyType::Collection;
  p.itemClass = std::move(itemClass);
  p.collection = [get](TPersistent& o) -> TCollection& { return get(detail::As<C>(o)); };
  return p;
}

// A reference to another component of the definition, stored by name (nil when empty).
// alwaysWritten false: an empty reference is not written.
template <class C>
PropertyInfo ReferenceProperty(std::string name, std::function<TComponent*(const C&)> get,
                               std::function<void(C&, TComponent*)> set, bool alwaysWritten) {
  PropertyInfo p;
  p.name = std::move(name);
  p.type = PropertyType::Reference;
  if (!alwaysWritten) p.storedDefault = stream::Nil{};
  p.getReference = [get](const TPersistent& o) { return get(detail::As<C>(o)); };
  p.setReference = [set](TPersistent& o, TComponent* c) { set(detail::As<C>(o), c); };
  return p;
}

}  // namespace tk
