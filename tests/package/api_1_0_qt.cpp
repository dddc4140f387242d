// Qt code written against version 1.0 of the installed library: its include path and names.
// scripts/test-package.sh builds it with FlowPanel::qt alone, as 1.0's users did, and runs it:
// the Qt library brings the engine, which 1.0's Qt code called directly.
#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <vector>

#include "flowpanel/flow_layout.h"
#include "qtflow/flowlayout.h"

namespace api_1_0 {

void Arrange(QWidget& window) {
  auto* layout = new flow::FlowLayout(&window);
  layout->setRowAlignment(flow::FlowLayout::RowCenter);
  layout->setFlowStyle(flow::FlowLayout::RightLeftTopBottom);
  layout->addWidget(new QWidget);
  layout->setWrapAfter(0, flow::FlowLayout::WrapForce);
  layout->setSpacing(4);
}

// Two items of 75 in a row of 100 take two rows.
int EngineRows() {
  std::vector<flow::FlowItem> items(2);
  for (flow::FlowItem& item : items) {
    item.width = 75;
    item.height = 25;
    item.kind = flow::ItemKind::kPlaced;
  }
  const flow::FlowParams params{{0, 0, 100, 100}, flow::fsLeftRightTopBottom, flow::tlTop, true};
  return static_cast<int>(flow::LayOutFlow(params, items).rowCount);
}

}  // namespace api_1_0

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  api_1_0::Arrange(window);
  window.resize(200, 100);
  window.show();
  const int rows = api_1_0::EngineRows();
  if (rows != 2 || window.layout()->count() != 1) {
    std::fprintf(stderr, "api_1_0_qt: %d engine rows, %d layout items\n", rows, window.layout()->count());
    return 1;
  }
  return 0;
}
