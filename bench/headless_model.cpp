/*
 * Builds panels of n buttons for the benchmarks and keeps one of them for reuse. Sizes come from
 * MakeSizes, so a panel and a reference given the same count and flag work on equal sizes. The
 * kept panel is held in a pointer and its key, which change together.
 */
#include "bench/headless_model.h"

#include <random>

namespace bench {

Sizes MakeSizes(size_t n, bool random) {
  Sizes s;
  s.width.resize(n, 75);
  s.height.resize(n, 25);
  if (random) {
    // The fixed seed restarts the sequence on each call, and width and height are drawn in turn,
    // so a shorter list is the beginning of a longer one.
    std::mt19937 gen(20240611);
    std::uniform_int_distribution<int32_t> w(40, 120), h(15, 35);
    for (size_t i = 0; i < n; ++i) {
      s.width[i] = w(gen);
      s.height[i] = h(gen);
    }
  }
  return s;
}

HeadlessPanel::HeadlessPanel(const FlowCase& c, size_t n)
    : root_(std::make_unique<tk::TComponent>(nullptr)) {
  panel_ = new BenchPanel(root_.get());
  panel_->SetBevelOuter(tk::bvNone);
  panel_->SetBounds(0, 0, kPanelWidth, kPanelHeight);
  panel_->SetFlowStyle(c.style);
  panel_->SetFlowLayout(c.layout);
  panel_->SetControlGap(c.controlGap);
  panel_->SetRowGap(c.rowGap);
  panel_->SetFlowJustify(c.justify);
  panel_->SetBalancedRows(c.balanced);
  const Sizes sizes = MakeSizes(n, c.randomSizes);
  buttons_.reserve(n);
  // One bracket around the whole set-up, so the panel is laid out once at the end.
  tk::TWinControl::RelayoutGuard suspended(*panel_);
  for (size_t i = 0; i < n; ++i) {
    auto* b = new tk::TButton(root_.get());
    b->SetBounds(0, 0, sizes.width[i], sizes.height[i]);
    if (c.margins) {
      tk::TControlBorderSpacing& s = b->BorderSpacing();
      s.SetLeft(2);
      s.SetTop(1);
      s.SetRight(3);
      s.SetBottom(2);
      s.SetAround(1);
    }
    // Hides the odd indices: of five buttons, 1 and 3.
    if (c.halfHidden && i % 2 == 1) b->SetVisible(false);
    if (c.storedList)
      panel_->ControlList().Add()->SetControl(b);
    else
      b->SetParent(panel_);
    buttons_.push_back(b);
  }
  // The wrap rule belongs to the entries, so it is set once the buttons have theirs, still inside
  // the bracket.
  flow::TFlowPanelControlList& list = panel_->ControlList();
  if (c.wrap != flow::waAuto)
    for (int i = 0; i < list.Count(); ++i) list.Items(i)->SetWrapAfter(c.wrap);
}

HeadlessPanel::~HeadlessPanel() = default;

namespace {
std::unique_ptr<HeadlessPanel> g_shared;
std::string g_sharedKey;
}  // namespace

HeadlessPanel& SharedPanel(const FlowCase& c, size_t n) {
  // Only name and count form the key, as in uniform/1000; cases that differ in settings need
  // different names.
  const std::string key = c.name + "/" + std::to_string(n);
  if (!g_shared || key != g_sharedKey) {
    // Freed before the new one is built, so that two large panels never exist at once.
    g_shared.reset();
    g_shared = std::make_unique<HeadlessPanel>(c, n);
    g_sharedKey = key;
  }
  return *g_shared;
}

void ReleaseSharedPanel() {
  g_shared.reset();
  g_sharedKey.clear();
}

}  // namespace bench
