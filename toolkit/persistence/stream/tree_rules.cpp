/*
 * Walks an object tree depth first and throws InvalidDefinition at the first part that breaks a
 * rule, without changing the tree. An object's names come first, then its properties, then its
 * children; a collection inside a value leads back to the property checks. Objects, lists,
 * collections and collection items all count against one shared depth. A fault inside a value is
 * reported at the origin of the property that holds it, however deep it lies.
 */
#include "toolkit/persistence/stream/tree_rules.h"

#include "toolkit/persistence/stream/errors.h"
#include "toolkit/persistence/stream/names.h"
#include "toolkit/persistence/stream/utf.h"

#include <cstdint>
#include <limits>

namespace tk::stream {

namespace {

constexpr std::size_t maxUnits = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

// UTF-16 code units of valid UTF-8 text: one per code point, two above U+FFFF.
std::size_t utf16Units(std::string_view utf8) {
  std::size_t units = 0;
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    // Continuation bytes (10xxxxxx) add nothing, so each sequence counts once at its lead byte,
    // and a four-byte lead adds the second half of a surrogate pair. The bytes 61, C3 A9, F0 9F 98
    // 80 give 1 + 1 + 2 = 4 units.
    if ((b & 0xC0) != 0x80) ++units;
    if (b >= 0xF0) ++units;
  }
  return units;
}

// "'1Thing' is not an identifier", "'AAA...' (300 bytes) is not an identifier: a name has at most
// 255 bytes".
std::string notA(std::string_view name, const char* what) {
  std::string message = quotedName(name) + " is not " + what;
  if (name.size() > maxNameLength)
    message += ": a name has at most " + std::to_string(maxNameLength) + " bytes";
  return message;
}

class Checker {
 public:
  explicit Checker(const Limits& limits) : limits_(limits) {}

  void object(const StoredObject& obj) {
    // Taken before anything else, so the limit stops the recursion before the object's contents
    // are looked at. With maxDepth 1 a bare root passes, and its first child throws at depth 2, at
    // the child's origin.
    const Level level(*this, obj.origin);
    if (!isIdentifier(obj.className))
      throw InvalidDefinition("class name " + notA(obj.className, "an identifier"), obj.origin);
    // An empty object name means an unnamed object and passes; the class name has no such
    // exception.
    if (!obj.name.empty() && !isIdentifier(obj.name))
      throw InvalidDefinition("object name " + notA(obj.name, "an identifier"), obj.origin);
    properties(obj.properties);
    for (const StoredObject& child : obj.children) object(child);
  }

 private:
  // One level of nesting for as long as it lives.
  class Level {
   public:
    Level(Checker& checker, const Origin& where) : checker_(checker) {
      // A throw here skips the destructor and leaves depth_ raised, which has no effect because
      // the exception ends the walk and the checker with it.
      if (++checker_.depth_ > checker_.limits_.maxDepth)
        throw InvalidDefinition(
            "nesting deeper than " + std::to_string(checker_.limits_.maxDepth) + " levels", where);
    }
    ~Level() { --checker_.depth_; }
    // A copy would lower depth_ twice for one increase.
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

   private:
    Checker& checker_;
  };

  void properties(const std::vector<StoredProperty>& props) {
    for (const StoredProperty& p : props) {
      if (!isPropertyName(p.name))
        throw InvalidDefinition(notA(p.name, "a property name"), p.origin);
      value(p.value, p.origin, true);
    }
  }

  static void integer(const Integer& i, const Origin& where) {
    if (!fitsWidth(i.value, i.width))
      throw InvalidDefinition(std::to_string(i.value) + " does not fit " + widthName(i.width),
                              where);
  }

  static void units(std::size_t n, const Origin& where) {
    // The unit is the caller's: bytes for long and UTF-8 strings and binaries, UTF-16 code units
    // for wide strings. Exactly 2147483647 passes.
    if (n > maxUnits) throw InvalidDefinition("value longer than 2147483647 units", where);
  }

  static void string(const String& s, const Origin& where) {
    // Short and long strings are held to a byte count only, so their bytes need not be UTF-8. The
    // other two kinds must be valid UTF-8 as well.
    switch (s.kind) {
      case StringKind::Short:
        if (s.text.size() > 255)
          throw InvalidDefinition("short string is longer than 255 bytes", where);
        return;
      case StringKind::Long:
        units(s.text.size(), where);
        return;
      case StringKind::Utf8:
        if (!isValidUtf8(s.text)) throw InvalidDefinition("UTF-8 string is not valid UTF-8", where);
        units(s.text.size(), where);
        return;
      case StringKind::Wide:
        // Must come before the count, because utf16Units relies on well-formed sequences.
        if (!isValidUtf8(s.text)) throw InvalidDefinition("wide string is not valid UTF-8", where);
        units(utf16Units(s.text), where);
        return;
    }
  }

  // Null may be the direct value of a property but not an item of a list. A collection inside a
  // list allows it again for its items' properties, since those come through properties(). Types
  // without a branch, such as bool and Floating, have no rule to meet.
  void value(const StoredValue& v, const Origin& where, bool nullAllowed) {
    if (const auto* i = v.get<Integer>()) {
      integer(*i, where);
    } else if (const auto* s = v.get<String>()) {
      string(*s, where);
    } else if (const auto* id = v.get<Identifier>()) {
      if (!isIdentifierValue(id->name))
        throw InvalidDefinition(notA(id->name, "an identifier value"), where);
    } else if (const auto* set = v.get<Set>()) {
      for (const std::string& item : set->items)
        if (!isIdentifier(item))
          throw InvalidDefinition("set element " + notA(item, "an identifier"), where);
    } else if (const auto* list = v.get<List>()) {
      const Level level(*this, where);
      for (const StoredValue& item : list->items) value(item, where, false);
    } else if (const auto* coll = v.get<Collection>()) {
      const Level level(*this, where);
      for (const CollectionItem& item : coll->items) {
        // An item is a level of its own: a list in an item of a root object's collection sits at
        // depth 4, after root, collection and item.
        const Level itemLevel(*this, where);
        if (item.order) integer(*item.order, where);
        properties(item.properties);
      }
    } else if (v.is<Null>()) {
      if (!nullAllowed) throw InvalidDefinition("a list cannot hold a Null value", where);
    } else if (const auto* bin = v.get<Binary>()) {
      units(bin->bytes.size(), where);
    }
  }

  Limits limits_;
  std::size_t depth_ = 0;
};

}  // namespace

void checkTree(const StoredObject& root, const Limits& limits) {
  Checker(limits).object(root);
}

}  // namespace tk::stream
