/*
 * Separates the size limit from the arguments that Google Benchmark parses.
 */
#include "bench/support/options.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace bench {

size_t InitializeWithMaxN(int argc, char** argv, size_t fallback, bool& ok) {
  size_t maxN = fallback;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    // The prefix has 8 characters; a later option overrides an earlier one, and a non-numeric
    // value makes stoull throw.
    if (std::strncmp(argv[i], "--max-n=", 8) == 0)
      maxN = std::stoull(argv[i] + 8);
    else
      args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  ok = !benchmark::ReportUnrecognizedArguments(n, args.data());
  return maxN;
}

}  // namespace bench
