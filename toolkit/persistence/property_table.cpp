/*
 * Converts between stored values and the plain values that property getters and setters use, and
 * decides whether a property still has its stored default. Each converter checks the kind of the
 * stored value first and throws PropertyValueError on a mismatch, so a setter built on one runs
 * only after the conversion has succeeded. Identifier lists translate names to ordinals or bit
 * numbers by position.
 */
#include "toolkit/persistence/property_table.h"

#include <limits>

#include "toolkit/persistence/stream/names.h"

namespace tk {

int IdentifierList::Find(std::string_view name) const {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (stream::equalsIgnoringCase(names[i], name)) return static_cast<int>(i);
  return -1;
}

std::string IdentifierList::Describe() const {
  std::string s = typeName + " (";
  for (std::size_t i = 0; i < names.size(); ++i) s += (i ? ", " : "") + names[i];
  return s + ")";
}

// Without a stored default the property is never omitted. References are compared with nullptr
// because ReferenceProperty leaves get unset, and calling an empty std::function throws.
bool PropertyInfo::IsDefault(const TPersistent& object) const {
  if (!storedDefault) return false;
  if (type == PropertyType::Reference) return getReference(object) == nullptr;
  return get(object) == *storedDefault;
}

const char* PropertyTypeName(PropertyType type) {
  switch (type) {
    case PropertyType::Integer:
      return "an integer";
    case PropertyType::Boolean:
      return "a boolean";
    case PropertyType::String:
      return "a string";
    case PropertyType::Enumeration:
      return "an identifier";
    case PropertyType::Set:
      return "a set";
    case PropertyType::Collection:
      return "a collection";
    case PropertyType::Reference:
      return "a component name";
  }
  return "a value";
}

namespace detail {

namespace {
[[noreturn]] void WrongType(const char* wanted, const stream::StoredValue& v) {
  throw PropertyValueError(std::string("takes ") + wanted + ", not " + stream::valueTypeName(v));
}
}  // namespace

int32_t ToInt32(const stream::StoredValue& v) {
  const auto* i = v.get<stream::Integer>();
  if (i == nullptr) WrongType("an integer", v);
  // The range is checked before the narrowing cast, so 2147483648 is refused instead of turning
  // into a negative number.
  if (i->value < std::numeric_limits<int32_t>::min() ||
      i->value > std::numeric_limits<int32_t>::max())
    throw PropertyValueError(std::to_string(i->value) + " is out of range for a 32-bit integer");
  return static_cast<int32_t>(i->value);
}

bool ToBool(const stream::StoredValue& v) {
  const auto* b = v.get<bool>();
  if (b == nullptr) WrongType("True or False", v);
  return *b;
}

std::string ToString(const stream::StoredValue& v) {
  const auto* s = v.get<stream::String>();
  if (s == nullptr) WrongType("a string", v);
  return s->text;
}

int ToOrdinal(const stream::StoredValue& v, const IdentifierList& ids) {
  const auto* id = v.get<stream::Identifier>();
  if (id == nullptr) WrongType(("a " + ids.typeName + " identifier").c_str(), v);
  const int ordinal = ids.Find(id->name);
  if (ordinal < 0)
    throw PropertyValueError("'" + id->name + "' is not a value of " + ids.Describe());
  return ordinal;
}

// Bit n stands for names[n]: with names a, b, c, the items c and a give binary 101, or 5. A
// repeated item sets the same bit again, and an empty set gives 0.
uint32_t ToBits(const stream::StoredValue& v, const IdentifierList& ids) {
  const auto* set = v.get<stream::Set>();
  if (set == nullptr) WrongType(("a set of " + ids.typeName).c_str(), v);
  uint32_t bits = 0;
  for (const std::string& item : set->items) {
    const int bit = ids.Find(item);
    if (bit < 0) throw PropertyValueError("'" + item + "' is not an element of " + ids.Describe());
    bits |= uint32_t{1} << bit;
  }
  return bits;
}

// Elements come out in list order, whatever order they were read in. The bound of 32 keeps the
// shift within the width of bits.
stream::StoredValue FromBits(uint32_t bits, const IdentifierList& ids) {
  stream::Set set;
  for (std::size_t i = 0; i < ids.names.size() && i < 32; ++i)
    if ((bits & (uint32_t{1} << i)) != 0) set.items.push_back(ids.names[i]);
  return set;
}

}  // namespace detail
}  // namespace tk
