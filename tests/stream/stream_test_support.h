#pragma once
// Helpers shared by the stream tests: building byte streams by hand and reading test data.

#include "toolkit/persistence/stream/definition.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace streamtest {

using Bytes = std::vector<std::uint8_t>;

// Assembles a binary stream: raw bytes, short strings and little-endian integers.
class ByteBuilder {
 public:
  ByteBuilder& signature() { return raw("TPF0"); }
  ByteBuilder& raw(std::string_view s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
  }
  ByteBuilder& u8(std::initializer_list<int> values) {
    for (int v : values) bytes_.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  ByteBuilder& str(std::string_view s) {
    bytes_.push_back(static_cast<std::uint8_t>(s.size()));
    return raw(s);
  }
  ByteBuilder& le(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  // "TPF0", an object header and one property name: the value's type byte comes next.
  ByteBuilder& objectWithProperty(std::string_view prop = "P") {
    return signature().str("TThing").str("Thing1").str(prop);
  }
  // Closes the property list and the child list of one object.
  ByteBuilder& endObject() { return u8({0, 0}); }
  Bytes bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  Bytes bytes_;
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string dataFile(const std::string& name) {
  return readFile(std::string(STREAM_TEST_DATA) + "/" + name);
}

// Test names from a case table's "label" field.
template <class Case>
std::string labelName(const testing::TestParamInfo<Case>& param) {
  std::string name;
  for (char c : std::string(param.param.label))
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

inline Bytes toBytes(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// An object Thing1: TThing with the one property name = value, read at origin.
inline tk::stream::StoredObject withProperty(tk::stream::StoredValue value, std::string name = "P",
                                             tk::stream::Origin origin = {}) {
  tk::stream::StoredObject obj;
  obj.className = "TThing";
  obj.name = "Thing1";
  obj.properties.push_back(tk::stream::StoredProperty{std::move(name), std::move(value), origin});
  return obj;
}

}  // namespace streamtest
