// Wall time of one call, for benchmarks that time parts of an iteration by hand (several
// contenders taking turns in one loop).
#pragma once

#include <chrono>

namespace bench {

// Runs body once; returns its wall time in ns.
template <class Body>
double Timed(Body&& body) {
  const auto t0 = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace bench
