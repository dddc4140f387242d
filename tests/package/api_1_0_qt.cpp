// Qt code written against version 1.0 of the installed library: its include path and names.
// scripts/test-package.sh compiles it against an installed tree.
#include <QWidget>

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

}  // namespace api_1_0
