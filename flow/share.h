// The sharing of free main-axis space in a finished row: the offsets justify gives the row's
// items (and row distribution the rows), and the sizes grow gives its growing items.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "flow/break_rule.h"
#include "flow/item.h"

namespace flow {

// The offsets of the things (controls of a row, or rows) that share free (> 0) space by a
// justify rule, k = 0, 1, ... of n in turn: free * (a + b * k) / den rounded down, kept as a
// quotient and a remainder so that no step divides. TRowDistribution has TFlowJustify's values
// in the same order.
class Sharer final {
 public:
  using Wide = rule::Wide;

  Sharer(TFlowJustify rule, Wide free, Wide n) {
    Wide a = 0, b = 0;
    den_ = 1;
    switch (rule) {
      case fjStart:
        break;
      case fjCenter:
        a = 1, den_ = 2;
        break;
      case fjEnd:
        a = 1;
        break;
      case fjSpaceBetween:
        b = n > 1 ? 1 : 0, den_ = n > 1 ? n - 1 : 1;
        break;
      case fjSpaceAround:
        a = 1, b = 2, den_ = 2 * n;
        break;
      case fjSpaceEvenly:
        a = 1, b = 1, den_ = n + 1;
        break;
    }
    den_ = std::max<Wide>(den_, 1);
    value_ = rest_ = stepValue_ = stepRest_ = 0;
    if (free == 0 || (a == 0 && b == 0)) return;
    // free < 2^34 and a, b <= 2, so free * a and free * b stay far inside 64 bits.
    value_ = free * a / den_;
    rest_ = free * a % den_;
    stepValue_ = free * b / den_;
    stepRest_ = free * b % den_;
  }
  Wide Next() {
    const Wide v = value_;
    value_ += stepValue_;
    rest_ += stepRest_;
    if (rest_ >= den_) {
      rest_ -= den_;
      ++value_;
    }
    return v;
  }
  // The offset of thing k, before any Next.
  Wide At(Wide k) const {
    // stepRest_ * k + rest_ < den * (k + 1), inside 64 bits for n < 2^31.
    return value_ + stepValue_ * k + (stepRest_ * k + rest_) / den_;
  }

 private:
  rule::Wide den_, value_, rest_, stepValue_, stepRest_;
};

// Shares free (> 0) main-axis space among the growing items [first, last] of a row in
// proportion to their factors, each up to its bound (maxMain), writes their grown sizes
// (grownMain) and returns the space given; free <= 0 gives none. growers is working storage.
template <bool Rows>
rule::Wide GrowRow(std::span<FlowItem> items, size_t first, size_t last, rule::Wide free,
                   std::vector<size_t>& growers);

}  // namespace flow
