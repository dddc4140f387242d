// What a pass keeps between runs: the rows it recorded and its working storage, and the edit a
// continued pass starts from. Below the pass, the continued pass and the engine, which all
// keep or read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "flow/balance.h"
#include "flow/item.h"

namespace flow {

// Output and working storage of a pass; one kept per panel avoids allocations per pass.
struct FlowPassBuffers {
  std::vector<FlowRow> rows;  // filled by a placing pass
  // Of the same rows: each one's cross offset (the thicknesses and row gaps before it) and
  // thickness, and the parameters of the pass that recorded them, for ReflowFlow.
  std::vector<int64_t> rowOffsets, rowThicknesses;
  FlowParams rowsParams;
  bool rowsValid = false;  // rows, rowOffsets and rowThicknesses are those of rowsParams
  std::vector<size_t> rowStarts;
  BalanceScratch balance;
  std::vector<size_t> growers;     // a row's growing items, when some reach their bound
  std::vector<FlowRow> freshRows;  // the rows a ReflowFlow run places again
  std::vector<int64_t> freshOffsets, freshThicknesses;
};

// What changed in the items since the placing pass that recorded buffers' rows: the entries
// [first, first + count) are new or changed, and inserted entries were added there (below 0:
// removed), so that an entry at or after first + count had index - inserted then. Every other
// entry holds what that pass left in it (its position, its grown size).
struct FlowEdit {
  size_t first = 0;
  size_t count = 0;
  ptrdiff_t inserted = 0;
};

}  // namespace flow
