// The table of ratios printed after a run of the headless benchmarks.
#pragma once

#include <array>
#include <cstddef>

#include "bench/support/recorder.h"

namespace bench {

inline constexpr std::array<size_t, 5> kCounts = {100, 1'000, 10'000, 100'000, 1'000'000};

struct MemoryFigures {
  size_t count = 0;            // controls in the measured panel
  double bytesPerControl = 0;  // heap bytes per control: button, entry, list and pass buffer
  size_t entryBytes = 0;       // one list entry
  size_t buttonBytes = 0;      // one headless button object
  size_t itemBytes = 0;        // one record of the pass buffer
};

// Prints, for every pass case and count: ns per control, the ratios to the floor and to the
// simple approach, the growth against the 1e3 figure, and for the chain cases the ratio to the
// uniform case; then set-up and tear-down growth, memory, and the targets that are not met.
void PrintRatioTable(const Recorder& r, const MemoryFigures& memory);

}  // namespace bench
