// The two placements a view chooses between answer alike for copies of one item: the engine's
// rows over every copy and the uniform flow that holds none.
#include <gtest/gtest.h>

#include <vector>

#include "flow/placement.h"

namespace {

using namespace flow;

// Each style runs with each count. Both placements get the same parameters and must agree on
// totals, on rows and then on items.
TEST(FlowPlacement, TheEngineAndTheUniformFlowAnswerAlike) {
  FlowItem item;
  item.kind = ItemKind::kPlaced;
  item.width = 75;
  item.height = 25;
  // Along a main size of 400, five items fit in a row style (5 * 75 + 4 * 3 = 387) and fourteen in
  // a column style (14 * 25 + 13 * 3 = 389), so 100 items make 20 rows or 8 columns.
  for (int s = 0; s < kFlowStyleCount; ++s)
    for (size_t n : {size_t{0}, size_t{1}, size_t{7}, size_t{100}}) {
      SCOPED_TRACE(testing::Message() << "style " << s << ", " << n << " items");
      FlowParams p;
      p.style = static_cast<TFlowStyle>(s);
      p.controlGap = 3;
      p.rowGap = 2;
      const bool rows = IsRowStyle(p.style);
      const bool forward = s == 0 || s == 1 || s == 4 || s == 5;
      // The area is open on the side the rows advance towards and ends at 0 on the side they start
      // from.
      const int32_t c0 = forward ? 0 : -1'000'000, c1 = forward ? 1'000'000 : 0;
      p.area = rows ? Rect{0, c0, 400, c1} : Rect{c0, 0, c1, 400};
      FlowEngine engine;
      const std::vector<FlowItem> items(n, item);
      engine.assign(items);
      EnginePlacement byEngine(engine);
      byEngine.Place(p, SIZE_MAX);
      UniformPlacement uniform;
      ASSERT_TRUE(uniform.Place(p, item, n));
      const FlowPlacement& a = byEngine;
      const FlowPlacement& b = uniform;
      ASSERT_EQ(a.Count(), n);
      ASSERT_EQ(b.Count(), n);
      EXPECT_EQ(a.Style(), p.style);
      EXPECT_EQ(b.Style(), p.style);
      EXPECT_FALSE(a.Unfinished());
      // Fatal on a mismatch, since the row loop below indexes both placements by a's count.
      ASSERT_EQ(a.RowCount(), b.RowCount());
      EXPECT_EQ(a.CrossExtent(), b.CrossExtent());
      EXPECT_EQ(a.MainExtent(), b.MainExtent());
      EXPECT_EQ(a.ScrollCross(), b.ScrollCross());
      EXPECT_EQ(a.RowOf(n), -1) << "past the placed items";
      EXPECT_EQ(b.RowOf(n), -1) << "past the placed items";
      for (size_t r = 0; r < a.RowCount(); ++r) {
        EXPECT_EQ(a.Row(r).first, b.Row(r).first);
        EXPECT_EQ(a.Row(r).last, b.Row(r).last);
        EXPECT_EQ(a.Row(r).bounds, b.Row(r).bounds);
        const Rect& bounds = a.Row(r).bounds;
        const int64_t lo = rows ? bounds.top : bounds.left;
        // A span one unit long at the row's lower edge across.
        EXPECT_EQ(a.RowsMeeting(lo, lo + 1), b.RowsMeeting(lo, lo + 1)) << "row " << r;
      }
      for (size_t i = 0; i < n; ++i) {
        EXPECT_TRUE(a.Shown(i) && b.Shown(i));
        EXPECT_EQ(a.RowOf(i), b.RowOf(i)) << i;
        const Rect r = a.Rect(i);
        ASSERT_EQ(r, b.Rect(i)) << i;
        EXPECT_EQ(r, engine.rect(i)) << "the engine's box, " << i;
        // Summed in 64 bits before halving; the middle lies inside the box, also at negative
        // coordinates: -75 and -50 give -62.
        const int64_t x = (int64_t{r.left} + r.right) / 2, y = (int64_t{r.top} + r.bottom) / 2;
        EXPECT_EQ(a.ItemAt(x, y), std::optional<size_t>(i));
        EXPECT_EQ(b.ItemAt(x, y), std::optional<size_t>(i));
      }
    }
}

}  // namespace
