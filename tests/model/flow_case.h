// Random flow cases: an area, the flow settings and a list of entries, and their text form for
// failure messages.
#pragma once

#include <string>
#include <vector>

#include "flow/pass.h"
#include "random.h"
#include "reference_flow.h"

namespace model {

struct FlowCase {
  reference::Settings settings;
  std::vector<reference::Control> entries;
};

// A random list of 0..maxEntries entries in a random area with random settings.
FlowCase RandomFlowCase(Random& rng, int maxEntries);

std::string Describe(const FlowCase& c);

// The production pass's record of an entry; hidden controls take part while designing.
flow::FlowItem ToItem(const reference::Control& e, bool designing);

}  // namespace model
