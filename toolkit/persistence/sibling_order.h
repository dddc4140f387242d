// Where stored positions (a list entry's Index, a control's TabOrder) put siblings, computed
// in one go so that any positions cost n log n, not a move per sibling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tk {

struct StoredPosition {
  std::size_t sibling;  // its place now
  int64_t position;     // the place it names
};

// The order of n siblings once some have stored positions. In ascending order of position
// (the given order among equal ones) each takes the place its position names, clamped into
// 0..n-1, or the first free place after it when that one is taken (the last free one before
// it when none is left after); the others fill the places left, keeping their order. When the
// positions name every place once, that is simply the order they name. Returns, for each new
// place, the sibling's place now. Siblings with two positions, or places past n, are ignored.
std::vector<std::size_t> ArrangeSiblings(std::size_t n, std::vector<StoredPosition> positions);

}  // namespace tk
