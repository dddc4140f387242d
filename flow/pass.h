// The pass: places every item of a list by the flow's rules in one walk (pass.cpp has a map of
// its phases). ReflowFlow (reflow.h) places again only what an edit changed.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "flow/balance.h"
#include "flow/flow_export.h"
#include "flow/item.h"

namespace flow {

// Output and working storage of a pass; one kept per panel avoids allocations per pass.
struct FlowPassBuffers {
  std::vector<FlowRow> rows;  // filled by a placing pass
  // Of the same rows: each one's cross offset (the thicknesses and row gaps before it) and
  // thickness, and the parameters of the pass that recorded them, for ReflowFlow.
  std::vector<int64_t> rowOffsets, rowThicknesses;
  FlowParams rowsParams;
  bool rowsValid = false;
  std::vector<size_t> rowStarts;
  BalanceScratch balance;
  std::vector<size_t> growers;     // a row's growing items, when some reach their bound
  std::vector<FlowRow> freshRows;  // the rows a ReflowFlow run places again
  std::vector<int64_t> freshOffsets, freshThicknesses;
};

// Places every kPlaced item (writes left and top) unless measureOnly, and records the rows in
// buffers when given. Linear in the number of items; balanced rows add the planner's cost
// (flow_balance.h).
FLOW_EXPORT FlowResult LayOutFlow(const FlowParams& params, std::span<FlowItem> items,
                                  FlowPassBuffers* buffers = nullptr);

}  // namespace flow
