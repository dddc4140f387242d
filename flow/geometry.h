// Plain geometry of the engine: pixels, 32-bit signed, right/bottom exclusive. The toolkit's
// TPoint and TRect are these types under their 1.x names.
#pragma once

#include <cstdint>
#include <limits>

namespace flow {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  // Extents are computed wide: right - left of two 32-bit values does not fit in 32 bits.
  int64_t Width() const { return int64_t{right} - left; }
  int64_t Height() const { return int64_t{bottom} - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Clamps a wide intermediate result into the 32-bit coordinate range.
constexpr int32_t Saturate32(int64_t v) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

// Rounds value * num / den to the nearest integer, halves away from zero (den > 0).
constexpr int32_t MulDivRound(int32_t value, int32_t num, int32_t den) {
  const int64_t p = int64_t{value} * num;
  const int64_t q = p >= 0 ? (p + den / 2) / den : -((-p + den / 2) / den);
  return Saturate32(q);
}

}  // namespace flow
