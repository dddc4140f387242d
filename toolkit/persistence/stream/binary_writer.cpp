/*
 * Serialises an object tree depth first into one growing byte buffer. Each object goes out as its
 * class name, its name, its properties and then its children, while values pass through a visitor
 * that puts a type byte ahead of the payload. Lists carry no count: a zero byte ends them,
 * standing where the next element would begin. The helpers do no range checks of their own, so the
 * tree check has to come before the first byte is written.
 */
#include "toolkit/persistence/stream/binary_writer.h"

#include "toolkit/persistence/stream/binary_format.h"
#include "toolkit/persistence/stream/tree_rules.h"
#include "toolkit/persistence/stream/utf.h"

namespace tk::stream {

namespace {

// Writes a tree that checkTree accepted: every name, length and width fits its field.
class Writer {
 public:
  // The signature is written once, ahead of the root; nested objects go through writeObject and
  // get none.
  std::vector<std::uint8_t> run(const StoredObject& root) {
    out_.assign(std::begin(binarySignature), std::end(binarySignature));
    writeObject(root);
    return std::move(out_);
  }

 private:
  void type(ValueType t) { out_.push_back(static_cast<std::uint8_t>(t)); }

  // Lowest byte first: 0x0102 with n = 2 gives 02 01. Bits above n bytes are dropped silently, so
  // the caller must pick a width that holds the value.
  void littleEndian(std::uint64_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }

  void raw(std::string_view s) { out_.insert(out_.end(), s.begin(), s.end()); }

  // The length is a single byte, so 256 characters would be stored as length 0. Only text of at
  // most 255 bytes may come here.
  void shortString(std::string_view s) {
    out_.push_back(static_cast<std::uint8_t>(s.size()));
    raw(s);
  }

  void length32(std::size_t n) { littleEndian(n, 4); }

  void writeObject(const StoredObject& obj) {
    shortString(obj.className);
    shortString(obj.name);
    writeProperties(obj.properties);
    for (const StoredObject& child : obj.children) writeObject(child);
    // Ends the children, in the place of another child's class name length. An object without
    // properties or children therefore ends in two zeros, the first from writeProperties.
    out_.push_back(0);
  }

  void writeProperties(const std::vector<StoredProperty>& props) {
    for (const StoredProperty& p : props) {
      shortString(p.name);
      writeValue(p.value);
    }
    out_.push_back(0);
  }

  // Both tables are indexed by the width, so their order must follow its enumerators. The cast
  // keeps the two's complement bits: -2 at index 1 is written as FE FF.
  void writeInteger(const Integer& i) {
    static constexpr ValueType types[] = {ValueType::Int8, ValueType::Int16, ValueType::Int32,
                                          ValueType::Int64};
    static constexpr std::size_t sizes[] = {1, 2, 4, 8};
    const auto w = static_cast<std::size_t>(i.width);
    type(types[w]);
    littleEndian(static_cast<std::uint64_t>(i.value), sizes[w]);
  }

  void writeString(const String& s) {
    switch (s.kind) {
      case StringKind::Short:
        type(ValueType::ShortString);
        shortString(s.text);
        return;
      case StringKind::Long:
        type(ValueType::LongString);
        length32(s.text.size());
        raw(s.text);
        return;
      case StringKind::Utf8:
        type(ValueType::Utf8String);
        length32(s.text.size());
        raw(s.text);
        return;
      case StringKind::Wide: {
        const std::u16string units = utf8ToUtf16(s.text).value_or(std::u16string());
        type(ValueType::WideString);
        // The length counts UTF-16 units, not bytes: a character outside the basic plane counts as
        // two and takes four bytes.
        length32(units.size());
        for (char16_t u : units) littleEndian(u, 2);
        return;
      }
    }
  }

  void writeFloat(const Floating& f) {
    static constexpr ValueType types[] = {ValueType::Extended, ValueType::Single,
                                          ValueType::Currency, ValueType::Date};
    type(types[static_cast<std::size_t>(f.kind)]);
    // The stored bytes are copied without conversion, so even a NaN keeps its exact pattern.
    out_.insert(out_.end(), f.raw.begin(),
                f.raw.begin() + static_cast<std::ptrdiff_t>(floatSize(f.kind)));
  }

  void writeValue(const StoredValue& value) {
    struct Visitor {
      Writer& w;
      void operator()(const Integer& i) const { w.writeInteger(i); }
      void operator()(bool b) const { w.type(b ? ValueType::True : ValueType::False); }
      void operator()(const String& s) const { w.writeString(s); }
      void operator()(const Identifier& id) const {
        w.type(ValueType::Identifier);
        w.shortString(id.name);
      }
      void operator()(const Set& s) const {
        w.type(ValueType::Set);
        for (const std::string& item : s.items) w.shortString(item);
        w.out_.push_back(0);
      }
      void operator()(const List& l) const {
        w.type(ValueType::List);
        for (const StoredValue& item : l.items) w.writeValue(item);
        w.out_.push_back(0);
      }
      void operator()(const Collection& c) const {
        w.type(ValueType::Collection);
        for (const CollectionItem& item : c.items) {
          // The optional order number precedes the list marker. The zero from writeProperties
          // closes the item, and the one after the loop closes the collection.
          if (item.order) w.writeInteger(*item.order);
          w.type(ValueType::List);
          w.writeProperties(item.properties);
        }
        w.out_.push_back(0);
      }
      void operator()(const Nil&) const { w.type(ValueType::Nil); }
      void operator()(const Null&) const { w.type(ValueType::Null); }
      void operator()(const Binary& b) const {
        w.type(ValueType::Binary);
        w.length32(b.bytes.size());
        w.out_.insert(w.out_.end(), b.bytes.begin(), b.bytes.end());
      }
      void operator()(const Floating& f) const { w.writeFloat(f); }
    };
    std::visit(Visitor{*this}, value.v);
  }

  std::vector<std::uint8_t> out_;
};

}  // namespace

std::vector<std::uint8_t> writeBinary(const StoredObject& root, const Limits& limits) {
  checkTree(root, limits);
  return Writer().run(root);
}

}  // namespace tk::stream
