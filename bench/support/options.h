// The options every headless benchmark program takes besides Google Benchmark's own.
#pragma once

#include <cstddef>

namespace bench {

// Takes "--max-n=N" (the largest count to run) out of argv, hands the rest to Google
// Benchmark and returns N, or fallback without the option. False in ok: an unknown argument.
size_t InitializeWithMaxN(int argc, char** argv, size_t fallback, bool& ok);

}  // namespace bench
