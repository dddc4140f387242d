/*
 * Parses a binary component stream into a tree of stored objects by recursive descent. One cursor
 * moves forward over the bytes: readStream checks the signature and reads the root, readObject
 * reads properties and then children, and readValue dispatches on a type byte, recursing through
 * lists and collections. Reads check the bytes left before touching them, and nesting and counts
 * are held to the given limits on the way. The first fault ends the parse with a BinaryFormatError
 * that carries a byte offset, so no partial tree is returned.
 */
#include "toolkit/persistence/stream/binary_reader.h"

#include "toolkit/persistence/stream/binary_format.h"
#include "toolkit/persistence/stream/errors.h"
#include "toolkit/persistence/stream/names.h"
#include "toolkit/persistence/stream/utf.h"

#include <cstring>

namespace tk::stream {

namespace {

class Reader {
 public:
  Reader(std::span<const std::uint8_t> data, const Limits& limits)
      : data_(data), limits_(limits), tally_(limits) {}

  StoredObject readStream() {
    if (data_.size() < sizeof binarySignature ||
        std::memcmp(data_.data(), binarySignature, sizeof binarySignature) != 0)
      fail(BinaryFault::BadSignature, 0,
           "not a binary component stream: the signature \"TPF0\" is missing");
    pos_ = sizeof binarySignature;
    StoredObject root = readObject();
    // The root object must fill the stream exactly; leftover bytes are an error, not ignored.
    if (pos_ != data_.size())
      fail(BinaryFault::TrailingData, pos_,
           std::to_string(data_.size() - pos_) +
               " unexpected bytes after the end of the root object");
    return root;
  }

 private:
  [[noreturn]] static void fail(BinaryFault fault, std::size_t at, const std::string& detail) {
    throw BinaryFormatError(fault, at, detail);
  }

  // pos_ never passes the end of data_, so this subtraction cannot wrap around.
  std::size_t remaining() const { return data_.size() - pos_; }

  void need(std::size_t n, const char* what) const {
    if (remaining() < n)
      fail(BinaryFault::Truncated, pos_,
           std::string("truncated stream: ") + what + " needs " + std::to_string(n) + " bytes, " +
               std::to_string(remaining()) + " left");
  }

  // Leaves the byte unread. Loops use it to test for the 0 end marker, then step over that marker
  // themselves with ++pos_.
  std::uint8_t peek(const char* what) const {
    need(1, what);
    return data_[pos_];
  }

  std::uint8_t byte(const char* what) {
    need(1, what);
    return data_[pos_++];
  }

  std::uint64_t littleEndian(std::size_t n, const char* what) {
    need(n, what);
    std::uint64_t v = 0;
    // The lowest byte comes first: 34 12 gives 0x1234. Each byte is widened to 64 bits before the
    // shift, since shifts go up to 56.
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{data_[pos_ + i]} << (8 * i);
    pos_ += n;
    return v;
  }

  std::string bytes(std::size_t n, const char* what) {
    need(n, what);
    std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
    pos_ += n;
    return s;
  }

  // The length is a single byte, so the text has at most 255 bytes.
  std::string shortString(const char* what) {
    const std::size_t length = byte(what);
    return bytes(length, what);
  }

  // A 32-bit length followed by length * unitSize bytes; the length is checked against what is
  // left.
  std::size_t length32(std::size_t unitSize, const char* what) {
    const std::size_t at = pos_;
    const auto length =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(littleEndian(4, what)));
    if (length < 0)
      fail(BinaryFault::BadLength, at,
           std::string("negative length ") + std::to_string(length) + " of " + what);
    // Dividing what is left avoids the overflow that length * unitSize could cause, and checking
    // here bounds what callers allocate. With 7 bytes left and units of 2, a length of 3 passes
    // and 4 fails.
    if (static_cast<std::size_t>(length) > remaining() / unitSize)
      fail(BinaryFault::BadLength, at,
           std::string("length ") + std::to_string(length) + " of " + what +
               " runs past the end of the stream (" + std::to_string(remaining()) + " bytes left)");
    return static_cast<std::size_t>(length);
  }

  // A depth equal to maxDepth is still accepted. When a read throws, leave() is skipped, which
  // does no harm because the reader is discarded with the exception.
  void enter(std::size_t at) {
    if (++depth_ > limits_.maxDepth)
      fail(BinaryFault::TooDeep, at,
           "nesting deeper than " + std::to_string(limits_.maxDepth) + " levels");
  }
  void leave() { --depth_; }

  void count(Tally::Kind kind, std::size_t at) {
    if (!tally_.add(kind)) fail(BinaryFault::TooMany, at, tally_.overLimit(kind));
  }

  // An object is its class name, its object name, properties up to a 0 byte, then children up to
  // another 0 byte. The object name may be empty.
  StoredObject readObject() {
    const std::size_t at = pos_;
    enter(at);
    count(Tally::Objects, at);
    StoredObject obj;
    obj.origin = Origin::atByte(at);
    obj.className = shortString("class name");
    if (!isIdentifier(obj.className))
      fail(BinaryFault::BadName, at,
           "class name " + quotedName(obj.className) + " is not an identifier");
    const std::size_t nameAt = pos_;
    obj.name = shortString("object name");
    if (!obj.name.empty() && !isIdentifier(obj.name))
      fail(BinaryFault::BadName, nameAt,
           "object name " + quotedName(obj.name) + " is not an identifier");
    obj.properties = readProperties();
    while (peek("child list") != 0) obj.children.push_back(readObject());
    ++pos_;
    leave();
    return obj;
  }

  std::vector<StoredProperty> readProperties() {
    std::vector<StoredProperty> props;
    // A name starts with its length byte, so a 0 here is the end marker and can't be mistaken for
    // a property.
    while (peek("property list") != 0) {
      StoredProperty p;
      const std::size_t at = pos_;
      p.origin = Origin::atByte(at);
      p.name = shortString("property name");
      if (!isPropertyName(p.name))
        fail(BinaryFault::BadName, at,
             "property name " + quotedName(p.name) + " is not a property name");
      p.value = readValue();
      props.push_back(std::move(p));
    }
    ++pos_;
    return props;
  }

  // The cast to the signed type of the stored width extends the sign: the byte FF becomes -1, not
  // 255. Any type other than the three narrow ones is read as 8 bytes, so callers must pass an
  // integer type.
  Integer readInteger(ValueType type) {
    switch (type) {
      case ValueType::Int8:
        return {static_cast<std::int8_t>(littleEndian(1, "int8 value")), IntWidth::Int8};
      case ValueType::Int16:
        return {static_cast<std::int16_t>(littleEndian(2, "int16 value")), IntWidth::Int16};
      case ValueType::Int32:
        return {static_cast<std::int32_t>(littleEndian(4, "int32 value")), IntWidth::Int32};
      default:
        return {static_cast<std::int64_t>(littleEndian(8, "int64 value")), IntWidth::Int64};
    }
  }

  static bool isIntegerType(std::uint8_t t) {
    const auto type = static_cast<ValueType>(t);
    return type == ValueType::Int8 || type == ValueType::Int16 || type == ValueType::Int32 ||
           type == ValueType::Int64;
  }

  Floating readFloat(FloatKind kind, const char* what) {
    Floating f;
    f.kind = kind;
    const std::size_t n = floatSize(kind);
    need(n, what);
    // The bytes are kept raw, in stream order, without conversion to a native floating type.
    std::memcpy(f.raw.data(), data_.data() + pos_, n);
    pos_ += n;
    return f;
  }

  String readUtf8(std::size_t at) {
    const std::size_t length = length32(1, "UTF-8 string");
    String s{bytes(length, "UTF-8 string"), StringKind::Utf8};
    if (!isValidUtf8(s.text)) fail(BinaryFault::BadText, at, "UTF-8 string is not valid UTF-8");
    return s;
  }

  String readWide(std::size_t at) {
    // The length counts 16-bit units, not bytes, hence the unit size of 2.
    const std::size_t length = length32(2, "wide string");
    std::u16string units(length, u'\0');
    for (char16_t& u : units) u = static_cast<char16_t>(littleEndian(2, "wide string"));
    auto text = utf16ToUtf8(units);
    if (!text) fail(BinaryFault::BadText, at, "wide string holds an unpaired surrogate");
    return String{std::move(*text), StringKind::Wide};
  }

  Set readSet() {
    Set set;
    while (true) {
      const std::size_t at = pos_;
      std::string item = shortString("set element");
      // An empty string ends the set. Its length byte is already consumed, so there is no marker
      // left to step over.
      if (item.empty()) return set;
      count(Tally::Values, at);
      if (!isIdentifier(item))
        fail(BinaryFault::BadName, at, "set element " + quotedName(item) + " is not an identifier");
      set.items.push_back(std::move(item));
    }
  }

  List readList(std::size_t at) {
    enter(at);
    List list;
    while (peek("list") != 0)
      list.items.push_back(readValue());  // a 0 type byte here ends the list
    ++pos_;
    leave();
    return list;
  }

  Collection readCollection(std::size_t at) {
    enter(at);
    Collection coll;
    while (peek("collection") != 0) {
      const std::size_t itemAt = pos_;
      // Each item is a level of its own, so a collection held directly in an item's property lies
      // two levels below the outer one.
      enter(itemAt);
      count(Tally::Items, itemAt);
      CollectionItem item;
      // An item may start with an integer giving its order. The peek in the loop condition has
      // already made sure this byte exists.
      if (isIntegerType(data_[pos_])) {
        count(Tally::Values, pos_);
        item.order = readInteger(static_cast<ValueType>(byte("collection item order")));
      }
      const std::size_t markerAt = pos_;
      const std::uint8_t marker = byte("collection item");
      if (marker != static_cast<std::uint8_t>(ValueType::List))
        fail(BinaryFault::Misplaced, markerAt,
             "collection item must start with a list marker (type 1), found type " +
                 std::to_string(marker));
      // The list marker only opens the item; what follows is named properties, not bare values.
      // readProperties consumes the 0 that ends them, so the next byte starts another item or ends
      // the collection.
      item.properties = readProperties();
      coll.items.push_back(std::move(item));
      leave();
    }
    ++pos_;
    leave();
    return coll;
  }

  StoredValue readValue() {
    const std::size_t at = pos_;
    const std::uint8_t t = byte("value type");
    // Counted before dispatch, so a list counts once itself and once more for each value inside
    // it.
    count(Tally::Values, at);
    switch (static_cast<ValueType>(t)) {
      // Reached for a property whose value is Null; inside a list, readList takes the 0 as the end
      // first.
      case ValueType::Null:
        return Null{};
      case ValueType::List:
        return readList(at);
      case ValueType::Int8:
      case ValueType::Int16:
      case ValueType::Int32:
      case ValueType::Int64:
        return readInteger(static_cast<ValueType>(t));
      case ValueType::Extended:
        return readFloat(FloatKind::Extended, "extended value");
      case ValueType::Single:
        return readFloat(FloatKind::Single, "single value");
      case ValueType::Currency:
        return readFloat(FloatKind::Currency, "currency value");
      case ValueType::Date:
        return readFloat(FloatKind::Date, "date value");
      case ValueType::ShortString:
        return String{shortString("short string"), StringKind::Short};
      case ValueType::LongString: {
        const std::size_t length = length32(1, "long string");
        return String{bytes(length, "long string"), StringKind::Long};
      }
      case ValueType::Utf8String:
        return readUtf8(at);
      case ValueType::WideString:
        return readWide(at);
      case ValueType::Identifier: {
        std::string name = shortString("identifier");
        if (!isIdentifierValue(name))
          fail(BinaryFault::BadName, at,
               "identifier value " + quotedName(name) + " is not an identifier");
        return Identifier{std::move(name)};
      }
      case ValueType::False:
        return false;
      case ValueType::True:
        return true;
      case ValueType::Binary: {
        const std::size_t length = length32(1, "binary data");
        std::string raw = bytes(length, "binary data");
        return Binary{std::vector<std::uint8_t>(raw.begin(), raw.end())};
      }
      case ValueType::Set:
        return readSet();
      case ValueType::Nil:
        return Nil{};
      case ValueType::Collection:
        return readCollection(at);
    }
    // The switch has no default, so type bytes outside the enumeration end up here. Their length
    // is unknown, so they can't be skipped.
    fail(BinaryFault::UnknownType, at, "unknown value type " + std::to_string(t));
  }

  std::span<const std::uint8_t> data_;
  Limits limits_;
  Tally tally_;
  std::size_t pos_ = 0;
  // Open objects, lists, collections and collection items.
  std::size_t depth_ = 0;
};

}  // namespace

// Tests only the leading signature, so true does not mean that the rest will parse. Data shorter
// than the signature gives false.
bool hasBinarySignature(std::span<const std::uint8_t> data) {
  return data.size() >= sizeof binarySignature &&
         std::memcmp(data.data(), binarySignature, sizeof binarySignature) == 0;
}

StoredObject readBinary(std::span<const std::uint8_t> data, const Limits& limits) {
  return Reader(data, limits).readStream();
}

}  // namespace tk::stream
