// The incremental pass: after an edit of some entries, the rows of the last pass are placed
// again only from where the edit can change them up to where they come out as before.
#pragma once

#include <cstddef>
#include <span>

#include "flow/buffers.h"
#include "flow/flow_export.h"
#include "flow/item.h"
#include "flow/pass.h"

namespace flow {

// The same placements, rows and result as LayOutFlow(params, items, &buffers), found by
// placing again only from the row before the one the edit starts in, up to the first row
// after the edit that starts at the same entry and cross offset as in the last pass; the rows
// after it are kept. Runs the whole pass when it cannot continue the last one: other
// parameters, distributed or balanced rows, a measuring pass, rows not recorded, or an edit
// that does not fit the items. The moved range covers the items it placed again.
FLOW_EXPORT FlowResult ReflowFlow(const FlowParams& params, std::span<FlowItem> items,
                                  FlowPassBuffers& buffers, const FlowEdit& edit);

}  // namespace flow
