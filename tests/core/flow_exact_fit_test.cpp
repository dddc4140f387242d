// The exact-fit parameter: an item that ends exactly at the far edge fits (the Qt layout's and
// CSS's rule) or breaks (the panel's stored rule, the default), in every style, in the
// balanced planner and the incremental pass alike.
#include <gtest/gtest.h>

#include <vector>

#include "flow/pass.h"
#include "flow/reflow.h"

namespace {

using flow::FlowItem;
using flow::FlowParams;
using flow::ItemKind;

// Rows of n items of 75 (plus gaps of gap) over a main size of main, in every style.
std::vector<size_t> RowSizes(int n, int gap, int main, bool exactFit, int style, bool balanced) {
  std::vector<FlowItem> items(static_cast<size_t>(n));
  for (FlowItem& it : items) it = {.width = 75, .height = 75, .kind = ItemKind::kPlaced};
  FlowParams p;
  p.style = static_cast<flow::TFlowStyle>(style);
  p.area = {0, 0, main, main};
  p.controlGap = p.rowGap = gap;
  p.exactFit = exactFit;
  p.balanced = balanced;
  flow::FlowPassBuffers b;
  flow::LayOutFlow(p, items, &b);
  std::vector<size_t> sizes;
  for (const flow::FlowRow& r : b.rows) sizes.push_back(static_cast<size_t>(r.count));
  // The measuring pass agrees on the number of rows.
  p.measureOnly = true;
  EXPECT_EQ(flow::LayOutFlow(p, items).rowCount, sizes.size());
  return sizes;
}

TEST(FlowExactFit, AnItemEndingAtTheEdgeFitsOnlyWhenAsked) {
  using V = std::vector<size_t>;
  for (int style = 0; style < 8; ++style)
    for (bool balanced : {false, true}) {
      SCOPED_TRACE(testing::Message() << "style " << style << " balanced " << balanced);
      // Four of 75 in 300: one row when exact fit counts, 3 + 1 by the stored rule.
      EXPECT_EQ(RowSizes(4, 0, 300, true, style, balanced), V{4});
      EXPECT_EQ(RowSizes(4, 0, 300, false, style, balanced), (balanced ? V{2, 2} : V{3, 1}));
      // One pixel less breaks either way; one more fits either way.
      EXPECT_EQ(RowSizes(4, 0, 299, true, style, balanced), (balanced ? V{2, 2} : V{3, 1}));
      EXPECT_EQ(RowSizes(4, 0, 301, false, style, balanced), V{4});
      // Gaps count: 4 * 75 + 3 * 6 = 318.
      EXPECT_EQ(RowSizes(4, 6, 318, true, style, balanced), V{4});
      EXPECT_EQ(RowSizes(4, 6, 318, false, style, balanced), (balanced ? V{2, 2} : V{3, 1}));
    }
}

TEST(FlowExactFit, TheIncrementalPassKeepsTheRule) {
  std::vector<FlowItem> items(8);
  for (FlowItem& it : items) it = {.width = 75, .height = 25, .kind = ItemKind::kPlaced};
  FlowParams p;
  p.area = {0, 0, 300, 200};
  p.exactFit = true;
  flow::FlowPassBuffers b;
  flow::LayOutFlow(p, items, &b);
  ASSERT_EQ(b.rows.size(), 2u);
  // The sixth grows by nothing and shrinks by 1 px: the rows stay four and four.
  items[5].width = 74;
  flow::ReflowFlow(p, items, b, {5, 1, 0});
  EXPECT_EQ(b.rows.size(), 2u);
  EXPECT_EQ(items[7].left, 224);
  items[5].width = 76;
  flow::ReflowFlow(p, items, b, {5, 1, 0});
  ASSERT_EQ(b.rows.size(), 3u);
  EXPECT_EQ(items[7].top, 50);
}

}  // namespace
