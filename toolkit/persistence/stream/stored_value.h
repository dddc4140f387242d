#pragma once
// Property values of a stored definition. Every value keeps the encoding it was read with
// (integer width, string kind, float kind, raw float bytes) so that a definition written back
// is byte-identical to the one read.

#include "toolkit/persistence/stream/origin.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tk::stream {

enum class IntWidth : std::uint8_t { Int8, Int16, Int32, Int64 };

// The narrowest width that holds the value: the encoding a writer chooses by default.
IntWidth smallestWidth(std::int64_t value);
bool fitsWidth(std::int64_t value, IntWidth width);
const char* widthName(IntWidth width);  // "int8" ... "int64"

struct Integer {
  std::int64_t value = 0;
  IntWidth width = IntWidth::Int8;

  static Integer of(std::int64_t v) { return Integer{v, smallestWidth(v)}; }
  bool operator==(const Integer&) const = default;
};

// Short: up to 255 bytes, one-byte length. Long: bytes, 32-bit length. Utf8: UTF-8 bytes,
// 32-bit length. Wide: UTF-16 code units on the wire, held here as UTF-8.
enum class StringKind : std::uint8_t { Short, Long, Wide, Utf8 };
const char* stringKindName(StringKind kind);  // "shortstring" ...

struct String {
  // Short and Long hold the stored bytes verbatim; Utf8 and Wide hold valid UTF-8.
  std::string text;
  StringKind kind = StringKind::Short;

  // Utf8 for valid UTF-8 that is not all ASCII; otherwise Short or Long (by length), which keep
  // any bytes verbatim.
  static String of(std::string text);
  bool operator==(const String&) const = default;
};

struct Identifier {
  std::string name;
  bool operator==(const Identifier&) const = default;
};

struct Set {
  std::vector<std::string> items;
  bool operator==(const Set&) const = default;
};

struct Binary {
  std::vector<std::uint8_t> bytes;
  bool operator==(const Binary&) const = default;
};

// Extended: 80-bit extended precision (10 bytes). Single: IEEE single (4 bytes). Currency:
// 64-bit integer in units of 1/10000. Date: IEEE double, days (8 bytes).
enum class FloatKind : std::uint8_t { Extended, Single, Currency, Date };
const char* floatKindName(FloatKind kind);  // "extended" ...
std::size_t floatSize(FloatKind kind);

struct Floating {
  FloatKind kind = FloatKind::Extended;
  // Little-endian bytes as stored; only the first floatSize(kind) are used, the rest are zero.
  std::array<std::uint8_t, 10> raw{};

  static Floating single(float v);
  static Floating date(double v);
  static Floating currency(std::int64_t tenThousandths);
  // Empty when long double is not the 80-bit extended format on this machine.
  static std::optional<Floating> extended(long double v);
  // The value as a double (currency scaled to units); extended needs 80-bit long double.
  std::optional<double> toDouble() const;
  bool operator==(const Floating&) const = default;
};

struct Nil {
  bool operator==(const Nil&) const = default;
};

// The type byte 0 read as a value: a variant's "no value". Cannot appear inside a list.
struct Null {
  bool operator==(const Null&) const = default;
};

struct StoredValue;
struct StoredProperty;

struct List {
  std::vector<StoredValue> items;
  bool operator==(const List&) const;
};

struct CollectionItem {
  std::optional<Integer> order;
  std::vector<StoredProperty> properties;

  // Out of line: StoredProperty is incomplete here.
  CollectionItem();
  explicit CollectionItem(std::optional<Integer> itemOrder);
  CollectionItem(std::optional<Integer> itemOrder, std::vector<StoredProperty> itemProperties);
  CollectionItem(const CollectionItem&);
  CollectionItem(CollectionItem&&) noexcept;
  CollectionItem& operator=(const CollectionItem&);
  CollectionItem& operator=(CollectionItem&&) noexcept;
  ~CollectionItem();
  bool operator==(const CollectionItem&) const;
};

struct Collection {
  std::vector<CollectionItem> items;
  bool operator==(const Collection&) const;
};

struct StoredValue {
  using Variant = std::variant<Integer, bool, String, Identifier, Set, List, Collection, Nil, Null,
                               Binary, Floating>;
  Variant v;

  StoredValue() : v(Nil{}) {}
  template <class T>
  StoredValue(T value) requires std::is_constructible_v<Variant, T> : v(std::move(value)) {}

  template <class T>
  bool is() const {
    return std::holds_alternative<T>(v);
  }
  template <class T>
  const T* get() const {
    return std::get_if<T>(&v);
  }
  bool operator==(const StoredValue&) const = default;
};

// A short human name of the value's type for messages: "integer", "string", "identifier", ...
const char* valueTypeName(const StoredValue& value);

struct StoredProperty {
  std::string name;  // may be dotted: "HorzScrollBar.Page"
  StoredValue value;
  Origin origin;  // ignored by ==

  bool operator==(const StoredProperty& other) const {
    return name == other.name && value == other.value;
  }
};

}  // namespace tk::stream
