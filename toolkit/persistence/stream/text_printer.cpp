/*
 * Turns an object tree into text in one recursive walk that appends to a single string. printText
 * runs checkTree first because the walk itself tests nothing. An object prints its header,
 * properties, children and "end", and lists and collections lead back into the same methods at a
 * deeper level. Where a bare literal would not tell the stored integer width, string kind or float
 * kind, the literal is wrapped in that kind's name.
 */
#include "toolkit/persistence/stream/text_printer.h"

#include "toolkit/persistence/stream/floating.h"
#include "toolkit/persistence/stream/string_literal.h"
#include "toolkit/persistence/stream/tree_rules.h"

namespace tk::stream {

namespace {

// Both the longest binary that stays on its property's line and the length of each line of a
// longer one; 32 bytes make 64 hex digits.
constexpr std::size_t bytesPerLine = 32;

// Prints a tree that checkTree accepted.
class Printer {
 public:
  std::string run(const StoredObject& root) {
    printObject(root, 0);
    // The move empties the printer's buffer, so a Printer serves one run.
    return std::move(out_);
  }

 private:
  void indent(std::size_t level) { out_.append(2 * level, ' '); }

  void printObject(const StoredObject& obj, std::size_t level) {
    indent(level);
    out_ += "object ";
    if (!obj.name.empty()) out_ += obj.name + ": ";
    out_ += obj.className + "\n";
    printProperties(obj.properties, level + 1);
    for (const StoredObject& child : obj.children) printObject(child, level + 1);
    indent(level);
    out_ += "end\n";
  }

  // A value starts on the line of its name, so printValue gets the property's own level and
  // indents only the lines it adds.
  void printProperties(const std::vector<StoredProperty>& props, std::size_t level) {
    for (const StoredProperty& p : props) {
      indent(level);
      out_ += p.name + " = ";
      printValue(p.value, level);
      out_ += '\n';
    }
  }

  static std::string integerText(const Integer& i) {
    const std::string digits = std::to_string(i.value);
    // Bare digits stand for the smallest width that holds the value. A number stored wider than
    // that must name its width, or it would read back narrower.
    return i.width == smallestWidth(i.value) ? digits
                                             : std::string(widthName(i.width)) + "(" + digits + ")";
  }

  static std::string stringText(const String& s) {
    const auto pieces = canonicalPieces(s);
    const std::string literal = formatPieces(pieces);
    // The kind is inferred from the same pieces that were formatted, so the comparison is about
    // the literal as printed.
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

  static std::string floatText(const Floating& f) {
    const auto decimal = floatToDecimal(f);
    // A value without a decimal form prints its raw bytes in stored order.
    const std::string body = decimal ? *decimal : "{" + hex(f.raw.data(), floatSize(f.kind)) + "}";
    // Only a decimal Extended goes bare. An Extended in hex keeps its kind name, since bare braces
    // are what printBinary writes.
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
      // 70 bytes give lines of 32, 32 and 6; the closing brace follows the last digits directly.
      // Empty input never gets here and prints as "{}".
      out_ += hex(b.bytes.data() + at, std::min(bytesPerLine, b.bytes.size() - at));
    }
    out_ += "}";
  }

  // No branch ends with a line break: the caller adds it, which lets closing brackets sit right
  // after the last item.
  void printValue(const StoredValue& value, std::size_t level) {
    if (const auto* i = value.get<Integer>()) {
      out_ += integerText(*i);
    } else if (const auto* b = value.get<bool>()) {
      out_ += *b ? "True" : "False";
    } else if (const auto* s = value.get<String>()) {
      out_ += stringText(*s);
    } else if (const auto* id = value.get<Identifier>()) {
      out_ += id->name;
    } else if (const auto* set = value.get<Set>()) {
      out_ += '[';
      for (std::size_t k = 0; k < set->items.size(); ++k) out_ += (k ? ", " : "") + set->items[k];
      out_ += ']';
    } else if (const auto* list = value.get<List>()) {
      out_ += '(';
      for (const StoredValue& item : list->items) {
        out_ += '\n';
        indent(level + 1);
        printValue(item, level + 1);
      }
      out_ += ')';
    } else if (const auto* coll = value.get<Collection>()) {
      printCollection(*coll, level);
    } else if (value.is<Nil>()) {
      out_ += "nil";
    } else if (value.is<Null>()) {
      out_ += "Null";
    } else if (const auto* bin = value.get<Binary>()) {
      printBinary(*bin, level);
    } else if (const auto* f = value.get<Floating>()) {
      out_ += floatText(*f);
    }
  }

  void printCollection(const Collection& coll, std::size_t level) {
    out_ += '<';
    for (const CollectionItem& item : coll.items) {
      out_ += '\n';
      // Items stand one level below the property and their own properties two, so a collection
      // ends in "end>" and an empty one is "<>".
      indent(level + 1);
      out_ += "item";
      if (item.order) out_ += " [" + integerText(*item.order) + "]";
      out_ += '\n';
      printProperties(item.properties, level + 2);
      indent(level + 1);
      out_ += "end";
    }
    out_ += '>';
  }

  std::string out_;
};

}  // namespace

std::string printText(const StoredObject& root, const Limits& limits) {
  checkTree(root, limits);
  return Printer().run(root);
}

}  // namespace tk::stream
