// A flow panel whose layout pass the benchmarks can run on any area.
#pragma once

#include "flowpanel/flow_panel.h"

namespace bench {

class BenchPanel : public flow::TFlowPanel {
 public:
  using flow::TFlowPanel::TFlowPanel;
  void RunPass(tk::TRect area) { AlignControls(nullptr, area); }
  using flow::TFlowPanel::SetContinuePasses;
};

}  // namespace bench
