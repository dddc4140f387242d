// Fuzzes the binary component stream reader. Whatever it accepts must print as text, read back
// to an equal tree and write back to the very same bytes.

#include "toolkit/persistence/stream/definition.h"
#include "toolkit/persistence/stream/errors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "round trip broken: %s\n", what);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tk::stream;
  const std::span<const std::uint8_t> input(data, size);
  StoredObject tree;
  try {
    tree = readBinary(input);
  } catch (const StreamError&) {
    return 0;
  }
  const std::string text = printText(tree);
  const StoredObject again = parseText(text);
  if (!(again == tree)) broken("binary -> text -> tree differs");
  const std::vector<std::uint8_t> bytes = writeBinary(again);
  if (bytes.size() != size || !std::equal(bytes.begin(), bytes.end(), data))
    broken("binary -> text -> binary differs");
  if (printText(again) != text) broken("text is not canonical");
  return 0;
}
