#include "toolkit/persistence/stream/text_printer.h"

#include "toolkit/persistence/stream/errors.h"
#include "toolkit/persistence/stream/floating.h"
#include "toolkit/persistence/stream/names.h"
#include "toolkit/persistence/stream/string_literal.h"
#include "toolkit/persistence/stream/utf.h"

namespace tk::stream {

namespace {

constexpr std::size_t bytesPerLine = 32;

class Printer {
 public:
  explicit Printer(const Limits& limits) : limits_(limits) {}

  std::string run(const StoredObject& root) {
    printObject(root, 0);
    return std::move(out_);
  }

 private:
  void indent(std::size_t level) { out_.append(2 * level, ' '); }

  void enter(const Origin& where) {
    if (++depth_ > limits_.maxDepth)
      throw InvalidDefinition("nesting deeper than " + std::to_string(limits_.maxDepth) + " levels",
                              where);
  }
  void leave() { --depth_; }

  void printObject(const StoredObject& obj, std::size_t level) {
    enter(obj.origin);
    if (!isIdentifier(obj.className))
      throw InvalidDefinition("class name '" + obj.className + "' is not an identifier",
                              obj.origin);
    if (!obj.name.empty() && !isIdentifier(obj.name))
      throw InvalidDefinition("object name '" + obj.name + "' is not an identifier", obj.origin);
    indent(level);
    out_ += "object ";
    if (!obj.name.empty()) out_ += obj.name + ": ";
    out_ += obj.className + "\n";
    printProperties(obj.properties, level + 1);
    for (const StoredObject& child : obj.children) printObject(child, level + 1);
    indent(level);
    out_ += "end\n";
    leave();
  }

  void printProperties(const std::vector<StoredProperty>& props, std::size_t level) {
    for (const StoredProperty& p : props) {
      if (!isPropertyName(p.name))
        throw InvalidDefinition("'" + p.name + "' is not a property name", p.origin);
      indent(level);
      out_ += p.name + " = ";
      printValue(p.value, p.origin, level, true);
      out_ += '\n';
    }
  }

  std::string integerText(const Integer& i, const Origin& where) const {
    if (!fitsWidth(i.value, i.width))
      throw InvalidDefinition(std::to_string(i.value) + " does not fit " + widthName(i.width),
                              where);
    const std::string digits = std::to_string(i.value);
    return i.width == smallestWidth(i.value) ? digits
                                             : std::string(widthName(i.width)) + "(" + digits + ")";
  }

  std::string stringText(const String& s, const Origin& where) const {
    if (s.kind == StringKind::Short && s.text.size() > 255)
      throw InvalidDefinition("a short string holds at most 255 bytes", where);
    if ((s.kind == StringKind::Utf8 || s.kind == StringKind::Wide) && !isValidUtf8(s.text))
      throw InvalidDefinition(std::string(stringKindName(s.kind)) + " value is not valid UTF-8",
                              where);
    const auto pieces = canonicalPieces(s);
    const std::string literal = formatPieces(pieces);
    if (inferStringKind(pieces) == s.kind) return literal;
    return std::string(stringKindName(s.kind)) + "(" + literal + ")";
  }

  static std::string hex(const std::uint8_t* bytes, std::size_t n) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
      s += digits[bytes[i] >> 4];
      s += digits[bytes[i] & 15];
    }
    return s;
  }

  std::string floatText(const Floating& f) const {
    const auto decimal = floatToDecimal(f);
    const std::string body = decimal ? *decimal : "{" + hex(f.raw.data(), floatSize(f.kind)) + "}";
    if (f.kind == FloatKind::Extended && decimal) return body;
    return std::string(floatKindName(f.kind)) + "(" + body + ")";
  }

  void printBinary(const Binary& b, std::size_t level) {
    if (b.bytes.size() <= bytesPerLine) {
      out_ += "{" + hex(b.bytes.data(), b.bytes.size()) + "}";
      return;
    }
    out_ += "{";
    for (std::size_t at = 0; at < b.bytes.size(); at += bytesPerLine) {
      out_ += '\n';
      indent(level + 1);
      out_ += hex(b.bytes.data() + at, std::min(bytesPerLine, b.bytes.size() - at));
    }
    out_ += "}";
  }

  void printValue(const StoredValue& value, const Origin& where, std::size_t level,
                  bool nullAllowed) {
    if (const auto* i = value.get<Integer>()) {
      out_ += integerText(*i, where);
    } else if (const auto* b = value.get<bool>()) {
      out_ += *b ? "True" : "False";
    } else if (const auto* s = value.get<String>()) {
      out_ += stringText(*s, where);
    } else if (const auto* id = value.get<Identifier>()) {
      if (!isIdentifierValue(id->name))
        throw InvalidDefinition("'" + id->name + "' is not an identifier value", where);
      out_ += id->name;
    } else if (const auto* set = value.get<Set>()) {
      out_ += '[';
      for (std::size_t k = 0; k < set->items.size(); ++k) {
        if (!isIdentifier(set->items[k]))
          throw InvalidDefinition("set element '" + set->items[k] + "' is not an identifier",
                                  where);
        out_ += (k ? ", " : "") + set->items[k];
      }
      out_ += ']';
    } else if (const auto* list = value.get<List>()) {
      enter(where);
      out_ += '(';
      for (const StoredValue& item : list->items) {
        out_ += '\n';
        indent(level + 1);
        printValue(item, where, level + 1, false);
      }
      out_ += ')';
      leave();
    } else if (const auto* coll = value.get<Collection>()) {
      printCollection(*coll, where, level);
    } else if (value.is<Nil>()) {
      out_ += "nil";
    } else if (value.is<Null>()) {
      if (!nullAllowed) throw InvalidDefinition("a list cannot hold a Null value", where);
      out_ += "Null";
    } else if (const auto* bin = value.get<Binary>()) {
      printBinary(*bin, level);
    } else if (const auto* f = value.get<Floating>()) {
      out_ += floatText(*f);
    }
  }

  void printCollection(const Collection& coll, const Origin& where, std::size_t level) {
    enter(where);
    out_ += '<';
    for (const CollectionItem& item : coll.items) {
      enter(where);
      out_ += '\n';
      indent(level + 1);
      out_ += "item";
      if (item.order) out_ += " [" + integerText(*item.order, where) + "]";
      out_ += '\n';
      printProperties(item.properties, level + 2);
      indent(level + 1);
      out_ += "end";
      leave();
    }
    out_ += '>';
    leave();
  }

  Limits limits_;
  std::size_t depth_ = 0;
  std::string out_;
};

}  // namespace

std::string printText(const StoredObject& root, const Limits& limits) {
  return Printer(limits).run(root);
}

}  // namespace tk::stream
