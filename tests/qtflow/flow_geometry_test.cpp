// The flow geometry under the view and the container: keys, pages, drops and hit tests on a
// small flow in every style, left to right and right to left, judged on screen.
#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>

#include <optional>
#include <set>
#include <vector>

#include "flow/engine.h"
#include "flow/placement.h"
#include "qtflow/flow_geometry.h"

namespace flow::detail {
namespace {

using Key = FlowGeometry::Key;

// Seven 40x40 items in a 130x130 area: rows (columns) of three, three and one.
constexpr int kItems = 7, kSide = 40, kArea = 130;

FlowParams ParamsOf(TFlowStyle style) {
  FlowParams p;
  p.style = style;
  p.area = {0, 0, kArea, kArea};
  return p;
}

struct Flow {
  explicit Flow(TFlowStyle style, bool rtl, const std::vector<size_t>& hidden = {})
      : places(engine), map{rtl, rtl ? kArea : 0, 0} {
    engine.append(kItems, kSide, kSide);
    for (size_t h : hidden) engine.setKind(h, ItemKind::kEmpty);
    engine.place(ParamsOf(style));
  }
  FlowEngine engine;
  EnginePlacement places;
  ScreenMap map;
};

// The uniform flow, which places copies of one item without the engine (a view's uniform
// item sizes).
struct UniformPlaces {
  explicit UniformPlaces(TFlowStyle style) {
    FlowItem one;
    one.kind = ItemKind::kPlaced;
    one.width = one.height = kSide;
    placed = places.Place(ParamsOf(style), one, kItems);
  }
  UniformPlacement places;
  bool placed = false;
};

// Where the items of a style advance on screen and where its rows do, left to right.
struct Case {
  TFlowStyle style;
  QPoint along, across;
};
const Case kCases[] = {
    {fsLeftRightTopBottom, {1, 0}, {0, 1}},  {fsRightLeftTopBottom, {-1, 0}, {0, 1}},
    {fsLeftRightBottomTop, {1, 0}, {0, -1}}, {fsRightLeftBottomTop, {-1, 0}, {0, -1}},
    {fsTopBottomLeftRight, {0, 1}, {1, 0}},  {fsBottomTopLeftRight, {0, -1}, {1, 0}},
    {fsTopBottomRightLeft, {0, 1}, {-1, 0}}, {fsBottomTopRightLeft, {0, -1}, {-1, 0}},
};

// The key that moves toward a screen direction.
Key KeyToward(QPoint d) {
  if (d.x() != 0) return d.x() > 0 ? Key::kRight : Key::kLeft;
  return d.y() > 0 ? Key::kDown : Key::kUp;
}

QPoint Mirrored(QPoint d, bool rtl) {
  return rtl ? QPoint(-d.x(), d.y()) : d;
}

// How far b's middle lies from a's toward d.
int Toward(const QRect& a, const QRect& b, QPoint d) {
  const QPoint m = b.center() - a.center();
  return m.x() * d.x() + m.y() * d.y();
}

const FlowGeometry::Usable kAll = [](size_t) { return true; };

void GoesTheWayItStandsOnScreen(const Case& c, bool rtl, FlowPlacement& placed,
                                const ScreenMap& map) {
  const FlowGeometry g(placed, map);
  const QPoint along = Mirrored(c.along, rtl), across = Mirrored(c.across, rtl);
  EXPECT_EQ(g.Rows(), c.along.y() == 0);
  EXPECT_EQ(g.AlongSign(), along.x() + along.y());
  EXPECT_EQ(g.AcrossSign(), across.x() + across.y());
  ASSERT_EQ(placed.RowCount(), 3u);
  for (int i = 0; i < kItems; ++i) {
    const QRect r = g.ItemRect(static_cast<size_t>(i));
    ASSERT_TRUE(QRect(0, 0, kArea, kArea).contains(r)) << "item " << i << " " << r.x();
    EXPECT_EQ(g.ItemAt(r.center()), static_cast<size_t>(i));
  }
  // Item 4 stands in the middle row, between 3 and 5; row 0 holds 1 beside it, row 2
  // holds 6 alone.
  const QRect four = g.ItemRect(4);
  struct Move {
    QPoint toward;
    size_t to;
  };
  for (const Move& m : {Move{along, 5}, Move{-along, 3}, Move{across, 6}, Move{-across, 1}}) {
    const auto to = g.Move(4, KeyToward(m.toward), kAll);
    ASSERT_EQ(to, m.to) << "toward " << m.toward.x() << "," << m.toward.y();
    EXPECT_GT(Toward(four, g.ItemRect(*to), m.toward), 0) << "it lies that way on screen";
  }
  EXPECT_EQ(g.Onward(), KeyToward(along));
  EXPECT_EQ(g.Back(), KeyToward(-along));
  // Flow order, and the ends.
  EXPECT_EQ(g.Move(4, Key::kNext, kAll), 5u);
  EXPECT_EQ(g.Move(4, Key::kPrevious, kAll), 3u);
  EXPECT_EQ(g.Move(0, Key::kPrevious, kAll), std::nullopt);
  EXPECT_EQ(g.Move(6, Key::kNext, kAll), std::nullopt);
  EXPECT_EQ(g.Move(4, Key::kHome, kAll), 0u);
  EXPECT_EQ(g.Move(4, Key::kEnd, kAll), 6u);
  EXPECT_EQ(g.Along(0, 4, kAll), 4u);
  EXPECT_EQ(g.Across(0, 2, kAll), 6u);
  // From the last row onward across there is none; a row without a usable item is passed
  // over, and a tie goes to the earlier in flow order.
  EXPECT_EQ(g.Move(6, KeyToward(across), kAll), std::nullopt);
  const FlowGeometry::Usable notMiddleRow = [](size_t k) { return k < 3 || k > 5; };
  EXPECT_EQ(g.Across(1, 1, notMiddleRow), 6u);
  const FlowGeometry::Usable notFour = [](size_t k) { return k != 4; };
  EXPECT_EQ(g.Across(1, 1, notFour), 3u);
  EXPECT_EQ(g.Along(3, 1, notFour), 5u);
  // A page: the furthest row within the extent across (at least the next); from the
  // first or last row, the flow's first or last item.
  EXPECT_EQ(g.Move(1, Key::kPageDown, kAll, kSide), 4u);
  EXPECT_EQ(g.Move(1, Key::kPageDown, kAll, 2 * kSide), 6u);
  EXPECT_EQ(g.Move(6, Key::kPageUp, kAll, kSide), 3u);
  EXPECT_EQ(g.Move(5, Key::kPageUp, kAll, 0), 2u);
  EXPECT_EQ(g.Move(2, Key::kPageUp, kAll, kSide), 0u);
  EXPECT_EQ(g.Move(6, Key::kPageDown, kAll, kSide), 6u);
  EXPECT_EQ(g.Page(1, 1, kSide, notMiddleRow), 6u) << "on past a row with none";
  const FlowGeometry::Usable notSix = [](size_t k) { return k != 6; };
  EXPECT_EQ(g.Page(1, 1, 2 * kSide, notSix), 4u) << "back toward the row it left";

  // Drops: before the first item whose middle lies past the point in flow order.
  const FlowGeometry::LineStyle line{2, 5, {}};
  struct DropCase {
    QPoint at;
    size_t index;
  };
  const QPoint a = along * 10;
  for (const DropCase& d :
       {DropCase{four.center() - a, 4}, DropCase{four.center() + a, 5},
        DropCase{g.ItemRect(3).center() - a, 3}, DropCase{g.ItemRect(5).center() + a, 6},
        DropCase{g.ItemRect(6).center() - a + across * 200, 6},
        DropCase{g.ItemRect(6).center() + a + across * 200, 7},
        DropCase{g.ItemRect(1).center() - a - across * 200, 1}}) {
    const auto drop = g.DropAt(d.at, line);
    ASSERT_TRUE(drop.has_value());
    EXPECT_EQ(drop->index, d.index) << "at " << d.at.x() << "," << d.at.y();
  }
  // The line between 3 and 4 stands on their common edge, across the middle row.
  const auto drop = g.DropAt(four.center() - a, line);
  const QRect row = g.RowRect(1);
  const QRect three = g.ItemRect(3);
  const QPoint edge = (three.center() + four.center()) / 2;
  EXPECT_TRUE(drop->line.adjusted(-1, -1, 1, 1).contains(edge))
      << drop->line.x() << "," << drop->line.y() << " " << drop->line.width() << "x"
      << drop->line.height();
  EXPECT_EQ(g.Rows() ? drop->line.height() : drop->line.width(), kSide);
  EXPECT_TRUE(row.contains(three) && row.contains(four));
  // Past the row's end the line stands endGap off its last item.
  const auto end = g.DropAt(g.ItemRect(5).center() + a, line);
  const QRect five = g.ItemRect(5);
  const QPoint farEdge = five.center() + along * (kSide / 2 + 5);
  EXPECT_TRUE(end->line.adjusted(-1, -1, 1, 1).contains(farEdge));
  // Hit tests: the items meeting the middle row's rectangle, its gaps.
  const std::vector<size_t> middle = g.ItemsIn(row);
  EXPECT_EQ(middle, (std::vector<size_t>{3, 4, 5}));
  EXPECT_EQ(g.Gaps(1).size(), 2u);
  EXPECT_EQ(g.ItemAt(QPoint(kArea + 5, kArea + 5)), std::nullopt);
}

TEST(FlowGeometry, KeysPagesAndDropsGoTheWayTheItemsStandOnScreen) {
  for (const Case& c : kCases) {
    for (const bool rtl : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "style " << static_cast<int>(c.style) << (rtl ? " right to left" : ""));
      Flow f(c.style, rtl);
      {
        SCOPED_TRACE("the engine's flow");
        GoesTheWayItStandsOnScreen(c, rtl, f.places, f.map);
      }
      SCOPED_TRACE("the uniform flow");
      UniformPlaces copies(c.style);
      ASSERT_TRUE(copies.placed);
      GoesTheWayItStandsOnScreen(c, rtl, copies.places, f.map);
    }
  }
}

TEST(FlowGeometry, ItemsWithoutAPlaceHaveNoRowAndAreNotReached) {
  for (const bool rtl : {false, true}) {
    // 1 and 4 hidden: rows 0 2 3 | 5 6.
    Flow f(fsLeftRightTopBottom, rtl, {1, 4});
    const FlowGeometry g(f.places, f.map);
    EXPECT_EQ(f.places.RowOf(1), -1);
    EXPECT_EQ(f.places.RowOf(4), -1);
    EXPECT_EQ(f.places.RowOf(5), 1);
    EXPECT_EQ(g.Move(0, Key::kNext, kAll), 2u);
    EXPECT_EQ(g.Move(5, Key::kPrevious, kAll), 3u);
    EXPECT_EQ(g.Across(2, 1, kAll), 6u);
    EXPECT_EQ(g.Move(4, Key::kPageDown, kAll, kSide), std::nullopt) << "from no place";
    EXPECT_EQ(g.Gaps(0).size(), 2u);
    const auto drop = g.DropAt(g.ItemRect(3).center() + g.AlongSign() * QPoint(10, 0), {});
    EXPECT_EQ(drop->index, 4u) << "after the row's last shown item";
  }
}

}  // namespace
}  // namespace flow::detail
