/*
 * Builds a StoredObject tree from the text form by recursive descent with one token of lookahead.
 * parseText checks the encoding and hands the text to a Parser, whose methods each start with tok_
 * on the first token of their construct and leave it just after the last. Objects hold properties,
 * properties hold values, and collection items hold properties again, so the methods call each
 * other in a loop that the depth limit bounds. The first error throws TextSyntaxError with a line
 * and column, and no partial tree is returned.
 */
#include "toolkit/persistence/stream/text_parser.h"

#include "toolkit/persistence/stream/floating.h"
#include "toolkit/persistence/stream/names.h"
#include "toolkit/persistence/stream/string_literal.h"
#include "toolkit/persistence/stream/text_lexer.h"
#include "toolkit/persistence/stream/utf.h"

#include <charconv>
#include <optional>

namespace tk::stream {

namespace {

// Links a tag name to its encoding. The group tells which enum the plain int in kind must be cast
// back to, so the two have to agree in each row of the table.
struct Tag {
  std::string_view name;
  enum { IntegerTag, StringTag, FloatTag } group;
  int kind;  // IntWidth, StringKind or FloatKind
};

constexpr Tag tags[] = {
    {"int8", Tag::IntegerTag, static_cast<int>(IntWidth::Int8)},
    {"int16", Tag::IntegerTag, static_cast<int>(IntWidth::Int16)},
    {"int32", Tag::IntegerTag, static_cast<int>(IntWidth::Int32)},
    {"int64", Tag::IntegerTag, static_cast<int>(IntWidth::Int64)},
    {"shortstring", Tag::StringTag, static_cast<int>(StringKind::Short)},
    {"longstring", Tag::StringTag, static_cast<int>(StringKind::Long)},
    {"widestring", Tag::StringTag, static_cast<int>(StringKind::Wide)},
    {"utf8string", Tag::StringTag, static_cast<int>(StringKind::Utf8)},
    {"extended", Tag::FloatTag, static_cast<int>(FloatKind::Extended)},
    {"single", Tag::FloatTag, static_cast<int>(FloatKind::Single)},
    {"currency", Tag::FloatTag, static_cast<int>(FloatKind::Currency)},
    {"date", Tag::FloatTag, static_cast<int>(FloatKind::Date)},
};

// Ignores letter case, and gives nullptr for a name that is not a tag, which the caller then
// treats as an ordinary name.
const Tag* findTag(std::string_view name) {
  for (const Tag& t : tags)
    if (equalsIgnoringCase(name, t.name)) return &t;
  return nullptr;
}

// Holds the state of one parse. An exception leaves depth_ and tok_ as they were at the error, so
// a Parser is used for a single definition and then dropped.
class Parser {
 public:
  Parser(std::string_view text, const Limits& limits)
      : lexer_(text), limits_(limits), tally_(limits) {
    // Loads the first token, since the parse methods look at tok_ before they read. A lexical
    // error at the very start therefore throws from the constructor.
    advance();
  }

  StoredObject parseDefinition() {
    if (!isKeyword("object"))
      failHere("expected 'object' at the start of the definition, found " + tok_.describe());
    StoredObject root = parseObject();
    // Text after the root's 'end' is an error, so a second root object is refused and not ignored.
    if (tok_.kind != TokenKind::End)
      failHere("expected end of text after the root object, found " + tok_.describe());
    return root;
  }

 private:
  [[noreturn]] static void failAt(const Token& t, const std::string& detail) {
    throw TextSyntaxError(t.line, t.column, detail);
  }
  [[noreturn]] void failHere(const std::string& detail) const { failAt(tok_, detail); }

  void advance() { tok_ = lexer_.next(); }

  // Keywords are ordinary names to the lexer and gain meaning only where the parser asks, in any
  // letter case.
  bool isKeyword(std::string_view word) const {
    return tok_.kind == TokenKind::Name && equalsIgnoringCase(tok_.text, word);
  }

  void expectPunct(char c, const char* context) {
    if (!tok_.isPunct(c))
      failHere(std::string("expected '") + c + "' " + context + ", found " + tok_.describe());
    advance();
  }

  Token takeName(const char* what) {
    if (tok_.kind != TokenKind::Name)
      failHere(std::string("expected ") + what + ", found " + tok_.describe());
    // The copy is needed because advance overwrites tok_, and callers use the token for its text
    // and its position.
    Token t = tok_;
    advance();
    return t;
  }

  // Objects, lists, collections and collection items share one depth count, which guards the call
  // stack against deeply nested text. With a limit of 2, a root and its child pass and a
  // grandchild fails. Each enter is paired with a leave on the normal path.
  void enter(const Token& at) {
    if (++depth_ > limits_.maxDepth)
      failAt(at, "nesting deeper than " + std::to_string(limits_.maxDepth) + " levels");
  }
  void leave() { --depth_; }

  // Counted before the element is parsed, so text over a limit is refused before more is built for
  // it.
  void count(Tally::Kind kind, const Token& at) {
    if (!tally_.add(kind)) failAt(at, tally_.overLimit(kind));
  }

  // At 'object'.
  StoredObject parseObject() {
    const Token start = tok_;
    enter(start);
    count(Tally::Objects, start);
    advance();
    StoredObject obj;
    obj.origin = Origin::atLine(start.line, start.column);
    // Whether this is the object's name or its class is known only once the next token is seen. In
    // "object Button1: TButton" the colon makes it the name and the class is read next; in "object
    // TButton" it is the class and the name stays empty.
    Token first = takeName("an object name or class name");
    if (tok_.isPunct(':')) {
      advance();
      if (!isIdentifier(first.text))
        failAt(first, "object name '" + first.text + "' is not an identifier");
      obj.name = first.text;
      first = takeName("a class name");
    }
    // The lexer also accepts dotted names, so the check here is what keeps them out of class
    // names.
    if (!isIdentifier(first.text))
      failAt(first, "class name '" + first.text + "' is not an identifier");
    obj.className = first.text;
    while (true) {
      // Tested before the property case, because 'end' and 'object' are names too and would
      // otherwise be read as property names.
      if (isKeyword("end")) {
        advance();
        break;
      }
      if (isKeyword("object")) {
        obj.children.push_back(parseObject());
        continue;
      }
      if (tok_.kind != TokenKind::Name)
        failHere("expected a property, 'object' or 'end', found " + tok_.describe());
      // The tree keeps properties and children in separate vectors, so a property placed between
      // children would lose its position; the order is enforced here instead.
      if (!obj.children.empty())
        failHere("property '" + tok_.text + "' after a nested object; properties come first");
      obj.properties.push_back(parseProperty());
    }
    leave();
    return obj;
  }

  // At a name that is not a keyword.
  StoredProperty parseProperty() {
    const Token name = tok_;
    advance();
    expectPunct('=', ("after property name '" + name.text + "'").c_str());
    StoredProperty p;
    p.name = name.text;
    p.origin = Origin::atLine(name.line, name.column);
    p.value = parseValue(true);
    return p;
  }

  // The lexer has checked the digits, so what can still fail is the 64-bit range. The result gets
  // the smallest width, for example Int16 for 300.
  Integer integerOf(const Token& t) const {
    std::int64_t v = 0;
    const auto r = std::from_chars(t.text.data(), t.text.data() + t.text.size(), v);
    if (r.ec != std::errc{} || r.ptr != t.text.data() + t.text.size())
      failAt(t, "integer " + t.text + " is out of range");
    return Integer::of(v);
  }

  Floating floatOf(const Token& t, FloatKind kind) const {
    const auto f = floatFromDecimal(t.text, kind);
    if (!f) failAt(t, "cannot read " + t.text + " as " + floatKindName(kind));
    return *f;
  }

  String stringOf(const Token& t, std::optional<StringKind> kind) const {
    // A tag fixes the kind, and buildString then reports pieces that do not suit it; without a tag
    // the pieces decide.
    const StringKind k = kind ? *kind : inferStringKind(t.pieces);
    auto r = buildString(t.pieces, k);
    if (!built(r)) failAt(t, std::get<1>(r));
    return String{std::move(std::get<0>(r)), k};
  }

  // At a name immediately followed by '('.
  StoredValue parseTagged(const Tag& tag) {
    advance();
    expectPunct('(', ("after " + std::string(tag.name)).c_str());
    // tok_ stays on the argument until the advance after the switch, so each case checks this copy
    // and reports errors at its position.
    const Token arg = tok_;
    StoredValue result;
    switch (tag.group) {
      case Tag::IntegerTag: {
        if (arg.kind != TokenKind::Integer)
          failAt(arg, "expected an integer in " + std::string(tag.name) + "(...), found " +
                          arg.describe());
        Integer i = integerOf(arg);
        // integerOf has set the smallest width, which the tag replaces: int32(5) keeps 5 as Int32,
        // while int8(200) is refused by the check that follows.
        i.width = static_cast<IntWidth>(tag.kind);
        if (!fitsWidth(i.value, i.width))
          failAt(arg, arg.text + " does not fit " + std::string(tag.name));
        result = i;
        break;
      }
      case Tag::StringTag:
        if (arg.kind != TokenKind::String)
          failAt(arg, "expected a string in " + std::string(tag.name) + "(...), found " +
                          arg.describe());
        result = stringOf(arg, static_cast<StringKind>(tag.kind));
        break;
      case Tag::FloatTag: {
        const auto kind = static_cast<FloatKind>(tag.kind);
        if (arg.kind == TokenKind::Binary) {
          // The exact size must be checked before the copy, as raw has room for 10 bytes. For the
          // shorter kinds the bytes after the data stay zero, which matters because comparison
          // covers the whole array.
          if (arg.bytes.size() != floatSize(kind))
            failAt(arg, std::string(tag.name) + " takes " + std::to_string(floatSize(kind)) +
                            " bytes of raw data, found " + std::to_string(arg.bytes.size()));
          Floating f;
          f.kind = kind;
          std::copy(arg.bytes.begin(), arg.bytes.end(), f.raw.begin());
          result = f;
        } else if (arg.kind == TokenKind::Integer || arg.kind == TokenKind::Float) {
          result = floatOf(arg, kind);
        } else {
          failAt(arg, "expected a number or raw bytes in " + std::string(tag.name) +
                          "(...), found " + arg.describe());
        }
        break;
      }
    }
    advance();
    expectPunct(')', ("to close " + std::string(tag.name) + "(...)").c_str());
    return result;
  }

  StoredValue parseValue(bool nullAllowed) {
    const Token t = tok_;
    // A tagged value is counted here once, not again for its argument. The elements of a set or
    // list are counted on top of the container, so [a, b] adds three values.
    count(Tally::Values, t);
    switch (t.kind) {
      case TokenKind::Integer:
        advance();
        return integerOf(t);
      case TokenKind::Float:
        advance();
        return floatOf(t, FloatKind::Extended);
      case TokenKind::String:
        advance();
        return stringOf(t, std::nullopt);
      case TokenKind::Binary:
        advance();
        return Binary{t.bytes};
      case TokenKind::Name: {
        // A name that touches '(' but is no known tag is read as a plain name. In a list, "Foo(1)"
        // therefore gives the identifier Foo followed by a nested list.
        if (t.parenFollows)
          if (const Tag* tag = findTag(t.text)) return parseTagged(*tag);
        advance();
        if (equalsIgnoringCase(t.text, "true")) return true;
        if (equalsIgnoringCase(t.text, "false")) return false;
        if (equalsIgnoringCase(t.text, "nil")) return Nil{};
        if (equalsIgnoringCase(t.text, "null")) {
          if (!nullAllowed) failAt(t, "a list cannot hold a Null value");
          return Null{};
        }
        if (!isIdentifierValue(t.text)) failAt(t, "expected a value, found " + t.describe());
        return Identifier{t.text};
      }
      case TokenKind::Punct:
        if (t.isPunct('[')) return parseSet();
        if (t.isPunct('(')) return parseList();
        if (t.isPunct('<')) return parseCollection();
        break;
      case TokenKind::End:
        break;
    }
    // The cases that break out of the switch have not advanced, so tok_ is still the token
    // described.
    failHere("expected a value, found " + t.describe());
  }

  // Elements are plain names and cannot nest, so no depth is entered. An empty set is handled
  // first because after a comma another name is required, which makes "[a,]" an error.
  Set parseSet() {
    advance();
    Set set;
    if (tok_.isPunct(']')) {
      advance();
      return set;
    }
    while (true) {
      count(Tally::Values, tok_);
      const Token item = takeName("a set element");
      if (!isIdentifier(item.text))
        failAt(item, "set element '" + item.text + "' is not an identifier");
      set.items.push_back(item.text);
      if (tok_.isPunct(']')) {
        advance();
        return set;
      }
      expectPunct(',', "or ']' in a set");
    }
  }

  // Values follow each other without commas, as in (1 2 3). If the text ends before ')',
  // parseValue fails on the End token, so the loop cannot run on.
  List parseList() {
    enter(tok_);
    advance();
    List list;
    while (!tok_.isPunct(')')) list.items.push_back(parseValue(false));
    advance();
    leave();
    return list;
  }

  // Each item enters a level below the collection's own, so a collection with items uses two
  // levels. That leaves one fewer than a list would for values nested inside.
  Collection parseCollection() {
    enter(tok_);
    advance();
    Collection coll;
    while (!tok_.isPunct('>')) {
      if (!isKeyword("item"))
        failHere("expected 'item' or '>' in a collection, found " + tok_.describe());
      enter(tok_);
      count(Tally::Items, tok_);
      advance();
      CollectionItem item;
      if (tok_.isPunct('[')) {
        advance();
        const Token at = tok_;
        // Reading the order as a full value lets it carry a width tag, as in item [int16(2)], and
        // also counts it as a value. The optional order stays empty when there are no brackets,
        // which differs from an order of 0.
        const StoredValue order = parseValue(false);
        if (!order.is<Integer>()) failAt(at, "a collection item's order must be an integer");
        item.order = *order.get<Integer>();
        expectPunct(']', "after the item's order");
      }
      while (!isKeyword("end")) {
        // Also catches the end of the text, so an item without 'end' gives an error and not an
        // endless loop.
        if (tok_.kind != TokenKind::Name || isKeyword("object"))
          failHere("expected a property or 'end' in a collection item, found " + tok_.describe());
        item.properties.push_back(parseProperty());
      }
      advance();
      coll.items.push_back(std::move(item));
      leave();
    }
    advance();
    leave();
    return coll;
  }

  Lexer lexer_;
  Limits limits_;
  Tally tally_;
  // The lookahead token: already taken from lexer_ but not yet used by the parser.
  Token tok_;
  std::size_t depth_ = 0;
};

}  // namespace

StoredObject parseText(std::string_view text, const Limits& limits) {
  // Checked first, because the lexer would otherwise stop at some odd byte with a message that
  // hides the real cause.
  if (const char* encoding = utf16Encoding(text))
    throw TextSyntaxError(1, 1,
                          std::string("the text is ") + encoding + ", not UTF-8: save it as UTF-8");
  // The lexer has no rule for a byte order mark and would reject its first byte. With it removed,
  // columns on the first line count from the real text. The lexer works on a view, but tokens and
  // the returned tree own their strings.
  return Parser(withoutUtf8Bom(text), limits).parseDefinition();
}

}  // namespace tk::stream
