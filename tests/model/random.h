// A small seeded generator whose sequence is the same with every compiler and standard
// library, so that a printed seed reproduces a failure anywhere.
#pragma once

#include <cstdint>
#include <limits>

namespace model {

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}

  uint64_t Next() {  // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi], both inclusive.
  int64_t Between(int64_t lo, int64_t hi) {
    const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
    return span == 0 ? static_cast<int64_t>(Next()) : lo + static_cast<int64_t>(Next() % span);
  }
  bool Chance(int percent) { return Between(0, 99) < percent; }
  template <class E>
  E Pick(int count) {
    return static_cast<E>(Between(0, count - 1));
  }

  // A control extent: mostly ordinary, sometimes 0, sometimes huge.
  int32_t Extent() {
    const int64_t kind = Between(0, 99);
    if (kind < 10) return 0;
    if (kind < 70) return static_cast<int32_t>(Between(1, 120));
    if (kind < 90) return static_cast<int32_t>(Between(121, 5000));
    return static_cast<int32_t>(Between(5001, std::numeric_limits<int32_t>::max()));
  }
  // A border spacing: mostly 0, sometimes small, rarely negative or huge.
  int32_t Spacing() {
    const int64_t kind = Between(0, 99);
    if (kind < 60) return 0;
    if (kind < 90) return static_cast<int32_t>(Between(1, 12));
    if (kind < 95) return static_cast<int32_t>(Between(-12, -1));
    return static_cast<int32_t>(
        Between(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  }

 private:
  uint64_t state_;
};

}  // namespace model
