// Fuzzes the text form parser. Whatever it accepts must write as binary and read back to an
// equal tree; its canonical text must survive text -> binary -> text unchanged.

#include "toolkit/persistence/stream/definition.h"
#include "toolkit/persistence/stream/errors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {
[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "round trip broken: %s\n", what);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tk::stream;
  StoredObject tree;
  try {
    tree = parseText(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const StreamError&) {
    return 0;
  }
  const auto bytes = writeBinary(tree);
  const StoredObject read = readBinary(bytes);
  if (!(read == tree)) broken("text -> binary -> tree differs");
  const std::string canonical = printText(read);
  const StoredObject reparsed = parseText(canonical);
  if (printText(readBinary(writeBinary(reparsed))) != canonical)
    broken("canonical text -> binary -> text differs");
  if (writeBinary(reparsed) != bytes) broken("text -> canonical text changes the binary");
  return 0;
}
