// Code written against version 1.0 of the installed library, by its 1.0 include paths and
// names. scripts/test-package.sh builds it against an installed tree and runs it: every 1.x must.
#include <cstdio>
#include <vector>

#include "flowpanel/flow_balance.h"
#include "flowpanel/flow_break_rule.h"
#include "flowpanel/flow_control_list.h"
#include "flowpanel/flow_layout.h"
#include "flowpanel/flow_panel.h"
#include "flowpanel/flow_registration.h"
#include "flowpanel/flow_settings.h"
#include "flowpanel/flow_types.h"

namespace api_1_0 {

using enum flow::TTextLayout;

// Returns the row count plus the first item's top, so one number draws on both the returned result
// and the items passed in.
int PlaceCentred() {
  std::vector<flow::FlowItem> items(3);
  for (flow::FlowItem& item : items) {
    item.width = 75;
    item.height = 25;
    item.kind = flow::ItemKind::kPlaced;
  }
  // The three widths total 225 of the 302 available, so width alone forces no wrap; the taller
  // middle item gives the vertical alignment something to act on.
  items[1].height = 40;
  items[0].wrapAfter = flow::waAvoid;
  flow::FlowParams params{{0, 0, 302, 150}, flow::fsLeftRightTopBottom, tlCenter, true};
  // Replaces the tlCenter given in the initializer, so the pass runs with tlBottom; both spellings
  // of the enumerators have to compile.
  params.layout = flow::TTextLayout::tlBottom;
  const flow::FlowResult result = flow::LayOutFlow(params, items);
  flow::FlowSettings settings;
  settings.layout = tlTop;
  // Checked while compiling, so a different count stops the build before anything runs.
  static_assert(flow::kTextLayoutCount == 3);
  return static_cast<int>(result.rowCount) + items[0].top;
}

flow::TTextLayout Settle(flow::TCustomFlowPanel& panel) {
  panel.SetFlowLayout(flow::tlCenter);
  flow::RegisterFlowPanelClasses();
  switch (panel.FlowLayout()) {
    case tlTop:
    case tlCenter:
      return panel.FlowLayout();
    // Leaves the switch for the shared return below, which gives the same value.
    case tlBottom:
      break;
  }
  return tlBottom;
}

}  // namespace api_1_0

int main() {
  flow::TCustomFlowPanel panel(nullptr);
  const int placed = api_1_0::PlaceCentred();
  const flow::TTextLayout layout = api_1_0::Settle(panel);
  if (placed < 1 || layout != flow::tlCenter) {
    std::fprintf(stderr, "api_1_0: placed %d, layout %d\n", placed, static_cast<int>(layout));
    return 1;
  }
  return 0;
}
