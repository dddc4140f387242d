// The pass: places every item of a list by the flow's rules in one walk (pass.cpp has a map of
// its phases). ReflowFlow (reflow.h) places again only what an edit changed.
#pragma once

#include <cstddef>
#include <span>

#include "flow/buffers.h"
#include "flow/flow_export.h"
#include "flow/item.h"

namespace flow {

// Places every kPlaced item (writes left and top) unless measureOnly, and records the rows in
// buffers when given. Linear in the number of items; balanced rows add the planner's cost
// (flow_balance.h).
FLOW_EXPORT FlowResult LayOutFlow(const FlowParams& params, std::span<FlowItem> items,
                                  FlowPassBuffers* buffers = nullptr);

}  // namespace flow
