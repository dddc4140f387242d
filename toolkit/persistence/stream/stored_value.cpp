/*
 * Chooses default encodings for integers and strings, gives the names and sizes of the encodings,
 * and holds the value types' members that need complete types. The text parser works from these
 * answers: it takes the smallest width for a plain integer, tests a tagged one against its width,
 * and checks raw float data against the size of its kind. Comparison of lists and collections
 * recurses through nested values and includes the encoding, so 5 as int8 differs from 5 as int32.
 */
#include "toolkit/persistence/stream/stored_value.h"

#include "toolkit/persistence/stream/utf.h"

namespace tk::stream {

IntWidth smallestWidth(std::int64_t v) {
  if (v >= INT8_MIN && v <= INT8_MAX) return IntWidth::Int8;
  if (v >= INT16_MIN && v <= INT16_MAX) return IntWidth::Int16;
  if (v >= INT32_MIN && v <= INT32_MAX) return IntWidth::Int32;
  return IntWidth::Int64;
}

// Relies on IntWidth being declared from narrow to wide. For example, 200 needs Int16, so it fits
// Int16, Int32 and Int64 but not Int8.
bool fitsWidth(std::int64_t v, IntWidth width) {
  return smallestWidth(v) <= width;
}

const char* widthName(IntWidth width) {
  switch (width) {
    case IntWidth::Int8:
      return "int8";
    case IntWidth::Int16:
      return "int16";
    case IntWidth::Int32:
      return "int32";
    case IntWidth::Int64:
      return "int64";
  }
  return "int64";
}

const char* stringKindName(StringKind kind) {
  switch (kind) {
    case StringKind::Short:
      return "shortstring";
    case StringKind::Long:
      return "longstring";
    case StringKind::Wide:
      return "widestring";
    case StringKind::Utf8:
      return "utf8string";
  }
  return "shortstring";
}

// The kind is settled before text is moved into the result. "abc" gives Short, 300 ASCII bytes
// give Long, the two bytes C3 A9 give Utf8, and a lone FF gives Short because it is not valid
// UTF-8.
String String::of(std::string text) {
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // Bytes that are not UTF-8 are kept verbatim, as a short or long string holds them.
  const StringKind kind = !ascii && isValidUtf8(text) ? StringKind::Utf8
                          : text.size() <= 255        ? StringKind::Short
                                                      : StringKind::Long;
  return String{std::move(text), kind};
}

const char* floatKindName(FloatKind kind) {
  switch (kind) {
    case FloatKind::Extended:
      return "extended";
    case FloatKind::Single:
      return "single";
    case FloatKind::Currency:
      return "currency";
    case FloatKind::Date:
      return "date";
  }
  return "extended";
}

// No size may exceed the 10 bytes of Floating::raw, since the parser copies this many bytes into
// that array.
std::size_t floatSize(FloatKind kind) {
  switch (kind) {
    case FloatKind::Extended:
      return 10;
    case FloatKind::Single:
      return 4;
    case FloatKind::Currency:
    case FloatKind::Date:
      return 8;
  }
  return 10;
}

CollectionItem::CollectionItem() = default;
CollectionItem::CollectionItem(std::optional<Integer> itemOrder) : order(itemOrder) {}
CollectionItem::CollectionItem(std::optional<Integer> itemOrder,
                               std::vector<StoredProperty> itemProperties)
    : order(itemOrder), properties(std::move(itemProperties)) {}
CollectionItem::CollectionItem(const CollectionItem&) = default;
// Being noexcept lets a growing vector move its items instead of copying their properties.
CollectionItem::CollectionItem(CollectionItem&&) noexcept = default;
CollectionItem& CollectionItem::operator=(const CollectionItem&) = default;
CollectionItem& CollectionItem::operator=(CollectionItem&&) noexcept = default;
CollectionItem::~CollectionItem() = default;

bool List::operator==(const List& other) const {
  return items == other.items;
}
bool CollectionItem::operator==(const CollectionItem& other) const {
  return order == other.order && properties == other.properties;
}
bool Collection::operator==(const Collection& other) const {
  return items == other.items;
}

// The visitor picks the overload by the alternative held. A new alternative in
// StoredValue::Variant needs its own overload here, or std::visit will not compile unless the type
// converts to one of these.
const char* valueTypeName(const StoredValue& value) {
  struct Namer {
    const char* operator()(const Integer&) const { return "integer"; }
    const char* operator()(bool) const { return "boolean"; }
    const char* operator()(const String&) const { return "string"; }
    const char* operator()(const Identifier&) const { return "identifier"; }
    const char* operator()(const Set&) const { return "set"; }
    const char* operator()(const List&) const { return "list"; }
    const char* operator()(const Collection&) const { return "collection"; }
    const char* operator()(const Nil&) const { return "nil"; }
    const char* operator()(const Null&) const { return "Null"; }
    const char* operator()(const Binary&) const { return "binary data"; }
    const char* operator()(const Floating&) const { return "floating-point number"; }
  };
  return std::visit(Namer{}, value.v);
}

}  // namespace tk::stream
