// The layout pass over plain items: eight 75 x 25 boxes in a 302 x 150 area, then in a 300 wide
// one, printed one line per box as "index left top".
#include <cstdio>
#include <vector>

#include "flowpanel/flow_layout.h"

int main() {
  for (int width : {302, 300}) {
    std::vector<flow::FlowItem> items(8);
    for (flow::FlowItem& item : items) {
      item.width = 75;
      item.height = 25;
      item.kind = flow::ItemKind::kPlaced;
    }
    flow::FlowParams params;
    params.area = {0, 0, width, 150};
    const flow::FlowResult result = flow::LayOutFlow(params, items);
    std::printf("width %d: %zu rows\n", width, result.rowCount);
    for (size_t i = 0; i < items.size(); ++i)
      std::printf("%zu %d %d\n", i, items[i].left, items[i].top);
  }
  return 0;
}
