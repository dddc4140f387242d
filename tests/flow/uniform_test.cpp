// The uniform flow against the pass over every copy of the item: the same places, rows, extent,
// rows meeting a span and item at a point, over a table of settings and counts.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "flow/pass.h"
#include "flow/uniform.h"
#include "toolkit/core/geometry.h"

namespace {

using namespace flow;

struct Case {
  const char* name;
  FlowParams params;
  FlowItem item;
};

FlowItem Item(int w, int h, uint16_t grow = 0) {
  FlowItem it;
  it.kind = ItemKind::kPlaced;
  it.width = w;
  it.height = h;
  it.grow = grow;
  return it;
}

std::vector<Case> Cases() {
  std::vector<Case> out;
  for (int s = 0; s < kFlowStyleCount; ++s) {
    const bool rows = s < 4;
    const bool forward = s == 0 || s == 1 || s == 4 || s == 5;
    FlowParams p;
    p.style = static_cast<TFlowStyle>(s);
    // An open far edge across, as the model view gives it; rows that advance back end at 0.
    const int32_t c0 = forward ? 0 : -1'000'000, c1 = forward ? 1'000'000 : 0;
    p.area = rows ? tk::TRect{5, c0, 405, c1} : tk::TRect{c0, 5, c1, 405};
    out.push_back({"plain", p, Item(75, 25)});
    FlowParams g = p;
    g.controlGap = 6;
    g.rowGap = 4;
    out.push_back({"gaps", g, Item(75, 25)});
    FlowParams j = g;
    j.justify = fjSpaceBetween;
    j.layout = tlCenter;
    out.push_back({"justified", j, Item(48, 30)});
    FlowParams e = g;
    e.justify = fjSpaceEvenly;
    e.maxPerRow = 3;
    out.push_back({"limited", e, Item(30, 30)});
    out.push_back({"grown", g, Item(70, 20, 1)});
    FlowParams exact = p;
    out.push_back({"exact fit", exact, Item(100, 10)});  // four reach the edge: three fit
    FlowParams wide = p;
    out.push_back({"wider than the area", wide, Item(500, 10)});
    FlowParams d = g;
    d.distribution = rdCenter;  // no free space across once the rows overflow
    d.area = rows ? tk::TRect{0, 0, 400, 40} : tk::TRect{0, 0, 40, 400};
    out.push_back({"distributed, overflowing", d, Item(75, 25)});
    // Three rows (the sample's) leave free space across, more rows none.
    FlowParams few = d;
    few.area = rows ? tk::TRect{0, 0, 400, 100} : tk::TRect{0, 0, 100, 400};
    out.push_back({"distributed, the sample fitting", few, Item(75, 25)});
    FlowParams st = few;
    st.distribution = rdStart;
    st.stretchRows = true;
    st.itemAlignments = true;
    FlowItem stretched = Item(75, 25);
    stretched.crossAlign = CrossAlign::kStretch;
    out.push_back({"stretched rows and items", st, stretched});
    FlowParams last = j;
    last.lastRow = LastRow::kAligned;
    out.push_back({"last row aligned", last, Item(48, 30)});
    FlowParams lastGrown = g;
    lastGrown.lastRow = LastRow::kAligned;
    out.push_back({"last row aligned, grown", lastGrown, Item(70, 20, 1)});
  }
  return out;
}

TEST(UniformFlow, EqualsThePassOverEveryCopy) {
  for (const Case& c : Cases())
    for (size_t n :
         {size_t{0}, size_t{1}, size_t{4}, size_t{5}, size_t{23}, size_t{100}, size_t{1001}}) {
      SCOPED_TRACE(testing::Message() << c.name << ", style " << static_cast<int>(c.params.style)
                                      << ", " << n << " items");
      std::vector<FlowItem> items(n, c.item);
      FlowPassBuffers buffers;
      const FlowResult expected = LayOutFlow(c.params, items, &buffers);
      UniformFlow u;
      if (!u.Place(c.params, c.item, n)) {
        // Only rows spread or stretched over free space across are left to the pass.
        const tk::TRect& a = c.params.area;
        const int64_t across = IsRowStyle(c.params.style) ? a.Height() : a.Width();
        EXPECT_TRUE(c.params.distribution != rdStart || c.params.stretchRows);
        EXPECT_LT(expected.crossExtent, across);
        continue;
      }
      EXPECT_EQ(u.RowCount(), buffers.rows.size());
      EXPECT_EQ(u.CrossExtent(), expected.crossExtent);
      for (size_t i = 0; i < n; ++i) {
        const FlowItem got = u.Item(i);
        ASSERT_EQ(got.left, items[i].left) << i;
        ASSERT_EQ(got.top, items[i].top) << i;
        ASSERT_EQ(got.PlacedWidth(c.params.style), items[i].PlacedWidth(c.params.style)) << i;
        ASSERT_EQ(got.PlacedHeight(c.params.style), items[i].PlacedHeight(c.params.style)) << i;
      }
      for (size_t r = 0; r < buffers.rows.size(); ++r) {
        const FlowRow got = u.Row(r), want = buffers.rows[r];
        EXPECT_EQ(got.first, want.first);
        EXPECT_EQ(got.last, want.last);
        EXPECT_EQ(got.bounds, want.bounds) << r;
        for (size_t i = want.first; i <= want.last; ++i) EXPECT_EQ(u.RowOf(i), r);
      }
      if (n == 0 || n > 100) continue;  // the queries below search every item for each answer
      // Points on a grid over the flow: the item whose box holds each, by brute force.
      const bool rows = IsRowStyle(c.params.style);
      tk::TRect all = buffers.rows.front().bounds;
      for (const FlowRow& r : buffers.rows) {
        all.left = std::min(all.left, r.bounds.left);
        all.top = std::min(all.top, r.bounds.top);
        all.right = std::max(all.right, r.bounds.right);
        all.bottom = std::max(all.bottom, r.bounds.bottom);
      }
      for (int64_t y = all.top - 3; y < all.bottom + 3; y += 7)
        for (int64_t x = all.left - 3; x < all.right + 3; x += 11) {
          std::optional<size_t> want;
          for (size_t i = 0; i < n && !want; ++i) {
            const FlowItem& it = items[i];
            if (x >= it.left && x < it.left + it.PlacedWidth(c.params.style) && y >= it.top &&
                y < it.top + it.PlacedHeight(c.params.style))
              want = i;
          }
          ASSERT_EQ(u.ItemAt(x, y), want) << x << "," << y;
        }
      // Spans across: the rows meeting each, by brute force.
      const int64_t lo = rows ? all.top : all.left, hi = rows ? all.bottom : all.right;
      for (int64_t from = lo - 10; from < hi + 10; from += 13)
        for (int64_t len : {1, 9, 40}) {
          size_t first = SIZE_MAX, end = 0;
          for (size_t r = 0; r < buffers.rows.size(); ++r) {
            const tk::TRect& b = buffers.rows[r].bounds;
            const int64_t a = rows ? b.top : b.left, z = rows ? b.bottom : b.right;
            if (a < from + len && z > from) {
              first = std::min(first, r);
              end = r + 1;
            }
          }
          const auto [gotFirst, gotEnd] = u.RowsMeeting(from, from + len);
          if (first == SIZE_MAX) {
            EXPECT_EQ(gotFirst, gotEnd) << from;
          } else {
            EXPECT_EQ(gotFirst, first) << from;
            EXPECT_EQ(gotEnd, end) << from;
          }
        }
    }
}

TEST(UniformFlow, RefusesWhatNeedsEveryItem) {
  FlowParams p;
  p.area = {0, 0, 400, 300};
  EXPECT_FALSE(UniformFlow::Supports(p, Item(0, 25))) << "no extent along the rows";
  EXPECT_FALSE(UniformFlow::Supports(p, Item(75, 0))) << "no extent across";
  FlowParams b = p;
  b.balanced = true;
  EXPECT_FALSE(UniformFlow::Supports(b, Item(75, 25)));
  FlowParams w = p;
  w.autoWrap = false;
  EXPECT_FALSE(UniformFlow::Supports(w, Item(75, 25)));
  FlowParams d = p;
  d.distribution = rdSpaceEvenly;  // rows that leave free space across spread over it
  UniformFlow u;
  EXPECT_FALSE(u.Place(d, Item(75, 25), 10));
  EXPECT_TRUE(u.Place(p, Item(75, 25), 1'000'000'000)) << "a billion items, no item visited";
  EXPECT_EQ(u.RowCount(), (1'000'000'000 + 4) / 5);
  EXPECT_EQ(u.Item(999'999'999).left, 300);
}

}  // namespace
