// The incremental pass against the whole pass: after every random edit, in every style and
// setting, ReflowFlow must leave the items, the rows and the result exactly as LayOutFlow
// over the same items does, and move nothing outside the range it reports.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "flow/reflow.h"
#include "random.h"
#include "toolkit/core/geometry.h"

namespace {

using flow::FlowItem;
using flow::ItemKind;
using model::Random;

// Mostly ordinary controls so that rows hold several; now and then the extremes.
FlowItem RandomItem(Random& rng) {
  FlowItem it;
  // An extreme entry takes both sides from Extent, so a very large size can meet ordinary
  // neighbours in the same list.
  const bool extreme = rng.Chance(3);
  it.width = extreme ? rng.Extent() : static_cast<int32_t>(rng.Between(0, 90));
  it.height = extreme ? rng.Extent() : static_cast<int32_t>(rng.Between(0, 40));
  if (rng.Chance(20)) {
    it.spaceLeft = rng.Spacing();
    it.spaceTop = rng.Spacing();
    it.spaceRight = rng.Spacing();
    it.spaceBottom = rng.Spacing();
    it.around = rng.Spacing();
  }
  const int64_t kind = rng.Between(0, 99);
  // Of the 100 values, 0 to 79 give a placed entry, 80 to 91 a hidden one and 92 to 99 an empty
  // one, so rows are regularly interrupted by entries that are not placed.
  it.kind = kind < 80 ? ItemKind::kPlaced : kind < 92 ? ItemKind::kHidden : ItemKind::kEmpty;
  it.wrapAfter = rng.Chance(75) ? flow::waAuto : rng.Pick<flow::TWrapAfter>(flow::kWrapAfterCount);
  if (rng.Chance(15)) it.grow = static_cast<uint16_t>(rng.Between(1, 5));
  if (rng.Chance(10)) it.maxMain = static_cast<int32_t>(rng.Between(0, 150));
  // Whatever a caller left there: the pass must not depend on it.
  it.left = static_cast<int32_t>(rng.Between(-5, 5));
  it.top = static_cast<int32_t>(rng.Between(-5, 5));
  return it;
}

flow::FlowParams RandomParams(Random& rng) {
  flow::FlowParams p;
  p.style = rng.Pick<flow::TFlowStyle>(flow::kFlowStyleCount);
  // The lengths are drawn along and across the flow, not as width and height, so the flow
  // direction has the same range of 0 to 400 in every style.
  const auto main = static_cast<int32_t>(rng.Between(0, 400));
  const auto cross = static_cast<int32_t>(rng.Between(0, 600));
  const auto x = static_cast<int32_t>(rng.Between(-20, 20));
  const auto y = static_cast<int32_t>(rng.Between(-20, 20));
  // With x = 5, main = 100 and cross = 300, a row style gets left 5 and right 105, a column style
  // left 5 and right 305 with the 100 running downwards.
  p.area = flow::IsRowStyle(p.style) ? tk::TRect{x, y, x + main, y + cross}
                                     : tk::TRect{x, y, x + cross, y + main};
  p.layout = rng.Pick<flow::TTextLayout>(flow::kTextLayoutCount);
  p.autoWrap = rng.Chance(90);
  // Gaps may be negative, down to -3, which lets neighbours overlap.
  p.controlGap = rng.Chance(50) ? static_cast<int32_t>(rng.Between(-3, 12)) : 0;
  p.rowGap = rng.Chance(50) ? static_cast<int32_t>(rng.Between(-3, 12)) : 0;
  p.justify =
      rng.Chance(50) ? rng.Pick<flow::TFlowJustify>(flow::kFlowJustifyCount) : flow::fjStart;
  p.maxPerRow = rng.Chance(30) ? static_cast<int32_t>(rng.Between(1, 6)) : 0;
  // Settings that need every row: the incremental pass runs the whole one for them.
  p.distribution = rng.Chance(10) ? rng.Pick<flow::TRowDistribution>(flow::kRowDistributionCount)
                                  : flow::rdStart;
  p.balanced = rng.Chance(10);
  return p;
}

// Applies one random edit to both copies and says what it was.
flow::FlowEdit RandomEdit(Random& rng, std::vector<FlowItem>& a, std::vector<FlowItem>& b,
                          std::string& what) {
  const size_t n = a.size();
  const int64_t kind = rng.Between(0, 99);
  flow::FlowEdit e;
  std::ostringstream os;
  // An empty list has to take this branch whatever was drawn: the others pick an index from 0 to n
  // - 1, which does not exist when n is 0.
  if (n == 0 || kind < 20) {  // insert m at k
    // k may equal n, which appends.
    const auto k = static_cast<size_t>(rng.Between(0, static_cast<int64_t>(n)));
    const auto m = static_cast<size_t>(rng.Between(1, 3));
    for (size_t j = 0; j < m; ++j) {
      // Each entry is drawn once and put into both lists; drawing per list would make them differ
      // before either pass ran.
      const FlowItem it = RandomItem(rng);
      a.insert(a.begin() + static_cast<ptrdiff_t>(k + j), it);
      b.insert(b.begin() + static_cast<ptrdiff_t>(k + j), it);
    }
    // An edit holds the first index touched, how many entries there are new or changed in the list
    // as it now stands, and the change in length: 2 inserted at 3 gives {3, 2, 2}.
    e = {k, m, static_cast<ptrdiff_t>(m)};
    os << "insert " << m << " at " << k;
  } else if (kind < 35) {  // remove m at k
    const auto k = static_cast<size_t>(rng.Between(0, static_cast<int64_t>(n) - 1));
    // Cut to what is left after k: with n = 5 and k = 4, a draw of 3 removes 1.
    const auto m = std::min<size_t>(static_cast<size_t>(rng.Between(1, 3)), n - k);
    a.erase(a.begin() + static_cast<ptrdiff_t>(k), a.begin() + static_cast<ptrdiff_t>(k + m));
    b.erase(b.begin() + static_cast<ptrdiff_t>(k), b.begin() + static_cast<ptrdiff_t>(k + m));
    // Nothing new stands at k after a removal, so the count is 0 and only the length tells of it:
    // 2 removed at 3 gives {3, 0, -2}.
    e = {k, 0, -static_cast<ptrdiff_t>(m)};
    os << "remove " << m << " at " << k;
  } else if (kind < 45) {  // move one entry
    const auto from = static_cast<size_t>(rng.Between(0, static_cast<int64_t>(n) - 1));
    const auto to = static_cast<size_t>(rng.Between(0, static_cast<int64_t>(n) - 1));
    for (auto* v : {&a, &b}) {
      const FlowItem it = (*v)[from];
      v->erase(v->begin() + static_cast<ptrdiff_t>(from));
      // The list is one shorter here, so `to` is at most its size and the insertion is valid; the
      // entry ends at index `to` in either direction.
      v->insert(v->begin() + static_cast<ptrdiff_t>(to), it);
    }
    // Every entry between the two places shifts by one, so the range covers both ends: 4 to 1
    // gives {1, 4, 0}. Equal places give a count of 1 with nothing changed.
    e = {std::min(from, to), (from > to ? from - to : to - from) + 1, 0};
    os << "move " << from << " to " << to;
  } else {  // change one entry
    const auto k = static_cast<size_t>(rng.Between(0, static_cast<int64_t>(n) - 1));
    FlowItem it = a[k];
    // A whole entry is drawn, but only the fields of the chosen case are taken. They may equal the
    // old ones, so an edit can report a change that alters nothing.
    const FlowItem fresh = RandomItem(rng);
    switch (rng.Between(0, 4)) {
      case 0:
        it.width = fresh.width;
        it.height = fresh.height;
        os << "size";
        break;
      case 1:
        it.kind = fresh.kind;
        os << "kind";
        break;
      case 2:
        it.wrapAfter = fresh.wrapAfter;
        os << "rule";
        break;
      case 3:
        it.grow = fresh.grow;
        it.maxMain = fresh.maxMain;
        os << "grow";
        break;
      default:
        it.around = fresh.around;
        it.spaceLeft = fresh.spaceLeft;
        os << "spacing";
        break;
    }
    a[k] = b[k] = it;
    e = {k, 1, 0};
    os << " of " << k;
  }
  what = os.str();
  return e;
}

bool SameRow(const flow::FlowRow& x, const flow::FlowRow& y) {
  return x.first == y.first && x.last == y.last && x.count == y.count && x.bounds == y.bounds &&
         x.overLimit == y.overLimit;
}

// What differs between the incremental result a and the whole pass b; empty when nothing.
std::string Compare(const flow::FlowParams& p, const std::vector<FlowItem>& a,
                    const std::vector<FlowItem>& b, const std::vector<FlowItem>& before,
                    const flow::FlowResult& ra, const flow::FlowResult& rb,
                    const flow::FlowPassBuffers& ba, const flow::FlowPassBuffers& bb) {
  std::ostringstream os;
  for (size_t i = 0; i < a.size(); ++i) {
    // Positions of hidden and empty entries are not compared, so the two passes may leave
    // different values there.
    if (a[i].kind != ItemKind::kPlaced) continue;
    if (a[i].left != b[i].left || a[i].top != b[i].top ||
        a[i].PlacedWidth(p.style) != b[i].PlacedWidth(p.style) ||
        a[i].PlacedHeight(p.style) != b[i].PlacedHeight(p.style))
      os << "item " << i << " at " << a[i].left << "," << a[i].top << " not " << b[i].left << ","
         << b[i].top << "; ";
    // The reported range is half open: with 4 and 7, entries 4 to 6 may move and entry 7 may not.
    const bool inRange = i >= ra.movedBegin && i < ra.movedEnd;
    if (!inRange && i < before.size() && (a[i].left != before[i].left || a[i].top != before[i].top))
      os << "item " << i << " moved outside the reported range; ";
  }
  if (ra.crossExtent != rb.crossExtent)
    os << "extent " << ra.crossExtent << " not " << rb.crossExtent << "; ";
  if (ra.rowCount != rb.rowCount) os << "rows " << ra.rowCount << " not " << rb.rowCount << "; ";
  // The sizes are compared first because the loop below indexes both records by the length of one.
  if (ba.rows.size() != bb.rows.size()) {
    os << "recorded " << ba.rows.size() << " rows, not " << bb.rows.size() << "; ";
  } else {
    for (size_t k = 0; k < ba.rows.size(); ++k)
      if (!SameRow(ba.rows[k], bb.rows[k]) || ba.rowOffsets[k] != bb.rowOffsets[k] ||
          ba.rowThicknesses[k] != bb.rowThicknesses[k])
        os << "row " << k << " differs; ";
  }
  return os.str();
}

TEST(Reflow, AgreesWithTheWholePassAfterRandomEdits) {
  // The fixed seed repeats the same cases on each run, so the configuration and edit numbers in a
  // failure lead back to it.
  Random rng(20261221);
  constexpr int kConfigurations = 400;
  constexpr int kEditsEach = 12;
  for (int c = 0; c < kConfigurations; ++c) {
    const flow::FlowParams p = RandomParams(rng);
    std::vector<FlowItem> a(static_cast<size_t>(rng.Between(0, 120)));
    for (FlowItem& it : a) it = RandomItem(rng);
    std::vector<FlowItem> b = a;
    flow::FlowPassBuffers ba, bb;
    // Fills the record that the first incremental pass continues from. The same record is then
    // carried through all the edits, so a wrong row left by one can also show up in a later one.
    flow::LayOutFlow(p, a, &ba);
    for (int e = 0; e < kEditsEach; ++e) {
      std::string what;
      const flow::FlowEdit edit = RandomEdit(rng, a, b, what);
      // Taken after the edit and before the pass, so its indices match the new list and any
      // difference is the pass's own doing.
      const std::vector<FlowItem> before = a;
      const flow::FlowResult ra = flow::ReflowFlow(p, a, ba, edit);
      const flow::FlowResult rb = flow::LayOutFlow(p, b, &bb);
      const std::string problem = Compare(p, a, b, before, ra, rb, ba, bb);
      ASSERT_TRUE(problem.empty()) << "configuration " << c << " edit " << e << " (" << what
                                   << ") style " << static_cast<int>(p.style) << ": " << problem;
    }
  }
}

TEST(Reflow, RunsTheWholePassWhenItCannotContinue) {
  std::vector<FlowItem> items(6, FlowItem{.width = 75, .height = 25, .kind = ItemKind::kPlaced});
  flow::FlowPassBuffers buffers;
  // Two controls of 75 fit in 160 and a third would need 225, so six make three rows and the last
  // starts at 2 * 25 = 50.
  const flow::FlowParams p{.area = {0, 0, 160, 200}};
  // Nothing recorded yet, and an edit past the items: both place everything.
  flow::FlowResult r = flow::ReflowFlow(p, items, buffers, {.first = 9, .count = 1});
  EXPECT_EQ(r.rowCount, 3u);
  EXPECT_EQ(items[5].top, 50);
  flow::FlowParams wider = p;
  // Now three fit (225 of 240), which moves entry 2 up to the first row although the edit names
  // only entry 5. Continuing from the recorded rows would miss that; entry 5 ends third in its
  // row, at 2 * 75 = 150.
  wider.area.right = 240;
  r = flow::ReflowFlow(wider, items, buffers, {.first = 5, .count = 1});
  EXPECT_EQ(r.rowCount, 2u) << "other parameters: a whole pass";
  EXPECT_EQ(items[5].left, 150);
}

}  // namespace
