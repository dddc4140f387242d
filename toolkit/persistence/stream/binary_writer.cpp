#include "toolkit/persistence/stream/binary_writer.h"

#include "toolkit/persistence/stream/binary_format.h"
#include "toolkit/persistence/stream/errors.h"
#include "toolkit/persistence/stream/names.h"
#include "toolkit/persistence/stream/utf.h"

#include <limits>

namespace tk::stream {

namespace {

class Writer {
 public:
  explicit Writer(const Limits& limits) : limits_(limits) {}

  std::vector<std::uint8_t> run(const StoredObject& root) {
    out_.assign(std::begin(binarySignature), std::end(binarySignature));
    writeObject(root);
    return std::move(out_);
  }

 private:
  void type(ValueType t) { out_.push_back(static_cast<std::uint8_t>(t)); }

  void littleEndian(std::uint64_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }

  void raw(std::string_view s) { out_.insert(out_.end(), s.begin(), s.end()); }

  void shortString(std::string_view s, const Origin& where, const char* what) {
    if (s.size() > 255)
      throw InvalidDefinition(std::string(what) + " is longer than 255 bytes", where);
    out_.push_back(static_cast<std::uint8_t>(s.size()));
    raw(s);
  }

  void length32(std::size_t n, const Origin& where) {
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
      throw InvalidDefinition("value longer than 2147483647 units", where);
    littleEndian(n, 4);
  }

  void enter(const Origin& where) {
    if (++depth_ > limits_.maxDepth)
      throw InvalidDefinition("nesting deeper than " + std::to_string(limits_.maxDepth) + " levels",
                              where);
  }
  void leave() { --depth_; }

  void writeObject(const StoredObject& obj) {
    enter(obj.origin);
    if (!isIdentifier(obj.className))
      throw InvalidDefinition("class name '" + obj.className + "' is not an identifier",
                              obj.origin);
    if (!obj.name.empty() && !isIdentifier(obj.name))
      throw InvalidDefinition("object name '" + obj.name + "' is not an identifier", obj.origin);
    shortString(obj.className, obj.origin, "class name");
    shortString(obj.name, obj.origin, "object name");
    writeProperties(obj.properties);
    for (const StoredObject& child : obj.children) writeObject(child);
    out_.push_back(0);
    leave();
  }

  void writeProperties(const std::vector<StoredProperty>& props) {
    for (const StoredProperty& p : props) {
      if (!isPropertyName(p.name))
        throw InvalidDefinition("'" + p.name + "' is not a property name", p.origin);
      shortString(p.name, p.origin, "property name");
      writeValue(p.value, p.origin, true);
    }
    out_.push_back(0);
  }

  void writeInteger(const Integer& i, const Origin& where) {
    if (!fitsWidth(i.value, i.width))
      throw InvalidDefinition(std::to_string(i.value) + " does not fit " + widthName(i.width),
                              where);
    static constexpr ValueType types[] = {ValueType::Int8, ValueType::Int16, ValueType::Int32,
                                          ValueType::Int64};
    static constexpr std::size_t sizes[] = {1, 2, 4, 8};
    const auto w = static_cast<std::size_t>(i.width);
    type(types[w]);
    littleEndian(static_cast<std::uint64_t>(i.value), sizes[w]);
  }

  void writeString(const String& s, const Origin& where) {
    switch (s.kind) {
      case StringKind::Short:
        type(ValueType::ShortString);
        shortString(s.text, where, "short string");
        return;
      case StringKind::Long:
        type(ValueType::LongString);
        length32(s.text.size(), where);
        raw(s.text);
        return;
      case StringKind::Utf8:
        if (!isValidUtf8(s.text)) throw InvalidDefinition("UTF-8 string is not valid UTF-8", where);
        type(ValueType::Utf8String);
        length32(s.text.size(), where);
        raw(s.text);
        return;
      case StringKind::Wide: {
        const auto units = utf8ToUtf16(s.text);
        if (!units) throw InvalidDefinition("wide string is not valid UTF-8", where);
        type(ValueType::WideString);
        length32(units->size(), where);
        for (char16_t u : *units) littleEndian(u, 2);
        return;
      }
    }
  }

  void writeFloat(const Floating& f) {
    static constexpr ValueType types[] = {ValueType::Extended, ValueType::Single,
                                          ValueType::Currency, ValueType::Date};
    type(types[static_cast<std::size_t>(f.kind)]);
    out_.insert(out_.end(), f.raw.begin(),
                f.raw.begin() + static_cast<std::ptrdiff_t>(floatSize(f.kind)));
  }

  void writeValue(const StoredValue& value, const Origin& where, bool nullAllowed) {
    struct Visitor {
      Writer& w;
      const Origin& where;
      bool nullAllowed;
      void operator()(const Integer& i) const { w.writeInteger(i, where); }
      void operator()(bool b) const { w.type(b ? ValueType::True : ValueType::False); }
      void operator()(const String& s) const { w.writeString(s, where); }
      void operator()(const Identifier& id) const {
        if (!isIdentifierValue(id.name))
          throw InvalidDefinition("'" + id.name + "' is not an identifier value", where);
        w.type(ValueType::Identifier);
        w.shortString(id.name, where, "identifier");
      }
      void operator()(const Set& s) const {
        w.type(ValueType::Set);
        for (const std::string& item : s.items) {
          if (!isIdentifier(item))
            throw InvalidDefinition("set element '" + item + "' is not an identifier", where);
          w.shortString(item, where, "set element");
        }
        w.out_.push_back(0);
      }
      void operator()(const List& l) const {
        w.enter(where);
        w.type(ValueType::List);
        for (const StoredValue& item : l.items) w.writeValue(item, where, false);
        w.out_.push_back(0);
        w.leave();
      }
      void operator()(const Collection& c) const {
        w.enter(where);
        w.type(ValueType::Collection);
        for (const CollectionItem& item : c.items) {
          w.enter(where);
          if (item.order) w.writeInteger(*item.order, where);
          w.type(ValueType::List);
          w.writeProperties(item.properties);
          w.leave();
        }
        w.out_.push_back(0);
        w.leave();
      }
      void operator()(const Nil&) const { w.type(ValueType::Nil); }
      void operator()(const Null&) const {
        if (!nullAllowed) throw InvalidDefinition("a list cannot hold a Null value", where);
        w.type(ValueType::Null);
      }
      void operator()(const Binary& b) const {
        w.type(ValueType::Binary);
        w.length32(b.bytes.size(), where);
        w.out_.insert(w.out_.end(), b.bytes.begin(), b.bytes.end());
      }
      void operator()(const Floating& f) const { w.writeFloat(f); }
    };
    std::visit(Visitor{*this, where, nullAllowed}, value.v);
  }

  Limits limits_;
  std::size_t depth_ = 0;
  std::vector<std::uint8_t> out_;
};

}  // namespace

std::vector<std::uint8_t> writeBinary(const StoredObject& root, const Limits& limits) {
  return Writer(limits).run(root);
}

}  // namespace tk::stream
