// A flow panel whose layout pass the benchmarks can run on any area.
#pragma once

#include "flowpanel/flow_panel.h"

namespace bench {

class BenchPanel : public flow::TFlowPanel {
 public:
  using flow::TFlowPanel::TFlowPanel;
  void RunPass(tk::TRect area) { AlignControls(nullptr, area); }
  void SetContinuePasses(bool value) { flow::detail::SetContinuePasses(*this, value); }
};

}  // namespace bench
