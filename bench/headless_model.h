// Headless flow panels for the benchmarks: one panel with N buttons, built for one case.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_panel.h"
#include "flowpanel/flow_panel.h"
#include "toolkit/controls/button.h"

namespace bench {

// Every benchmark panel is this size; 25 uniform controls fit in a row, 40 in a column.
inline constexpr int32_t kPanelWidth = 1900;
inline constexpr int32_t kPanelHeight = 1000;

// What varies between the cases of the headless pass.
struct FlowCase {
  std::string name;
  flow::TFlowStyle style = flow::fsLeftRightTopBottom;
  flow::TTextLayout layout = flow::tlTop;
  bool randomSizes = false;              // 40-120 x 15-35 instead of 75 x 25
  flow::TWrapAfter wrap = flow::waAuto;  // the rule of every entry
  bool halfHidden = false;               // every second control hidden
  bool margins = false;                  // border spacing on every control
  // Each button reaches the panel as a stored definition connects it: an entry is added and
  // names it (the panel becomes its parent and watches it being freed).
  bool storedList = false;
  // The panel's further flow settings.
  int32_t controlGap = 0, rowGap = 0;
  flow::TFlowJustify justify = flow::fjStart;
  bool balanced = false;
};

// The control sizes of a case, also used by the references: the same seed gives the same sizes.
struct Sizes {
  std::vector<int32_t> width, height;
};
Sizes MakeSizes(size_t n, bool random);

// A root component that owns a frameless flow panel and n buttons parented to it, laid out
// once. The buttons are created in list order and owned by the root, as a form owns them.
class HeadlessPanel {
 public:
  HeadlessPanel(const FlowCase& c, size_t n);
  ~HeadlessPanel();
  HeadlessPanel(const HeadlessPanel&) = delete;
  HeadlessPanel& operator=(const HeadlessPanel&) = delete;

  BenchPanel& Panel() { return *panel_; }
  const std::vector<tk::TButton*>& Buttons() const { return buttons_; }
  size_t Count() const { return buttons_.size(); }

 private:
  std::unique_ptr<tk::TComponent> root_;
  BenchPanel* panel_ = nullptr;
  std::vector<tk::TButton*> buttons_;
};

// Builds the panels of one case the way the benchmarks need it: the same panel is handed out
// again while the case and count stay the same, so large panels are built once per case.
HeadlessPanel& SharedPanel(const FlowCase& c, size_t n);
// Frees the shared panel (and its memory) before a benchmark that builds its own.
void ReleaseSharedPanel();

}  // namespace bench
