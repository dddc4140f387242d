/*
 * Turns a placed flow into screen answers and screen input back into flow positions. Boxes and row
 * bounds come from the placement and pass through the screen map, which alone knows about
 * mirroring. Key moves split into walks along the flow order and jumps across rows, and the jumps
 * pick an item by its middle in flow coordinates. Drops find their row in flow coordinates, then
 * compare items by their screen rectangles. Walks ask the placement to reach an item or row before
 * they read it, so a search can extend a flow that is placed only in part.
 */
#include "qtflow/flow_geometry.h"

#include <algorithm>
#include <climits>

namespace flow::detail {

namespace {

int Clamp32(int64_t v) {
  // Half the range leaves room for a sum: a clamped left plus a clamped width still fits an int,
  // as QRect needs for its right edge.
  return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
}

int64_t Distance(int64_t a, int64_t b) {
  return a > b ? a - b : b - a;
}

}  // namespace

// ---- the screen

QRect ScreenMap::Rect(const FlowBox& b) const {
  // Positions are worked out in 64 bits from the full width and clamped last; clamping the width
  // first would shift a mirrored box.
  return {Clamp32(X(b.left, b.width)), Clamp32(Y(b.top)), Clamp32(b.width), Clamp32(b.height)};
}

int FlowGeometry::AlongSign() const {
  // Mirroring turns x only, so it flips this sign for rows and leaves columns alone. A forward row
  // style, mirrored, gives 1 * -1 = -1: the items run leftward.
  return (IsMainForward(flow_.Style()) ? 1 : -1) * (Rows() && map_.mirror ? -1 : 1);
}

int FlowGeometry::AcrossSign() const {
  return (IsCrossForward(flow_.Style()) ? 1 : -1) * (!Rows() && map_.mirror ? -1 : 1);
}

QRect FlowGeometry::ItemRect(size_t i) const {
  return map_.Rect(flow_.Box(i));
}

QRect FlowGeometry::RowRect(size_t r) const {
  const Rect b = flow_.Row(r).bounds;
  return map_.Rect({b.left, b.top, int64_t{b.right} - b.left, int64_t{b.bottom} - b.top});
}

std::pair<int64_t, int64_t> FlowGeometry::RowBand(size_t r) const {
  const Rect b = flow_.Row(r).bounds;
  if (Rows()) return {map_.Y(b.top), map_.Y(b.bottom)};
  // Mapping the two edges one by one would swap them when mirrored. With dx 100, a column from 10
  // to 30 has x = 100 - 10 - 20 = 70 and the band [70, 90).
  const int64_t width = int64_t{b.right} - b.left, x = map_.X(b.left, width);
  return {x, x + width};
}

std::pair<int64_t, int64_t> FlowGeometry::CrossSpan(const QRect& screen) const {
  return map_.CrossSpan(Rows(), screen);
}

std::pair<size_t, size_t> FlowGeometry::RowsIn(const QRect& screen) const {
  const auto [from, to] = CrossSpan(screen);
  return flow_.RowsMeeting(from, to);
}

std::vector<size_t> FlowGeometry::ItemsIn(const QRect& screen) const {
  std::vector<size_t> out;
  // Rows are chosen by their extent across alone, so each item is still tested: a row can meet the
  // rectangle while some of its items lie beside it.
  const auto [first, end] = RowsIn(screen);
  for (size_t r = first; r < end; ++r) {
    const FlowRow row = flow_.Row(r);
    for (size_t k = row.first; k <= row.last; ++k)
      if (Placed(k) && ItemRect(k).intersects(screen)) out.push_back(k);
  }
  return out;
}

std::optional<size_t> FlowGeometry::ItemAt(const QPoint& screen) const {
  return flow_.ItemAt(map_.FlowX(screen.x()), map_.FlowY(screen.y()));
}

// ---- moving

FlowGeometry::Key FlowGeometry::Onward() const {
  // Agrees with Move: in a mirrored forward row the sign is -1 and the key is kLeft, which Move
  // flips back to one step on in flow order.
  if (Rows()) return AlongSign() > 0 ? Key::kRight : Key::kLeft;
  return AlongSign() > 0 ? Key::kDown : Key::kUp;
}

FlowGeometry::Key FlowGeometry::Back() const {
  if (Rows()) return AlongSign() > 0 ? Key::kLeft : Key::kRight;
  return AlongSign() > 0 ? Key::kUp : Key::kDown;
}

std::optional<size_t> FlowGeometry::Move(size_t from, Key key, const Usable& usable,
                                         int64_t page) const {
  switch (key) {
    case Key::kNext:
      return Along(from, 1, usable);
    case Key::kPrevious:
      return Along(from, -1, usable);
    case Key::kHome:
      return First(usable);
    case Key::kEnd:
      return Last(usable);
    case Key::kPageUp:
      return Page(from, -1, page, usable);
    case Key::kPageDown:
      return Page(from, 1, page, usable);
    case Key::kLeft:
    case Key::kRight:
    case Key::kUp:
    case Key::kDown:
      break;
  }
  const bool horizontal = key == Key::kLeft || key == Key::kRight;
  int steps = key == Key::kRight || key == Key::kDown ? 1 : -1;
  // Right to left flips the screen's x once; then the key goes along the rows or across.
  if (horizontal && map_.mirror) steps = -steps;
  const TFlowStyle style = flow_.Style();
  // A key runs along when its axis is that of the rows: left and right for rows, up and down for
  // columns. The style's sign then turns the screen step into a flow step, so this sign must not
  // include the mirroring already applied above.
  if (horizontal == Rows()) return Along(from, steps * (IsMainForward(style) ? 1 : -1), usable);
  return Across(from, steps * (IsCrossForward(style) ? 1 : -1), usable);
}

std::optional<size_t> FlowGeometry::Along(size_t from, int steps, const Usable& usable) const {
  // Stays empty until a step succeeds, so a caller can tell "nowhere to go" from a move; steps of
  // 0 also give none.
  std::optional<size_t> at;
  size_t k = from;
  for (int n = steps < 0 ? -steps : steps; n > 0; --n) {
    std::optional<size_t> next;
    if (steps > 0) {
      for (size_t j = k + 1; flow_.Reach(j); ++j)
        if (Placed(j) && usable(j)) {
          next = j;
          break;
        }
    } else {
      // The test comes before the decrement, so the unsigned index starts at k - 1 and stops after
      // 0 without wrapping.
      for (size_t j = k; j-- > 0;)
        if (Placed(j) && usable(j)) {
          next = j;
          break;
        }
    }
    if (!next) break;
    at = k = *next;
  }
  return at;
}

int64_t FlowGeometry::TwiceMiddle(size_t i) const {
  const FlowBox b = flow_.Box(i);
  // Kept doubled to avoid rounding: left 10 and width 5 give 25, where the middle would be 12.5.
  // Compare it only with other doubled values.
  return Rows() ? 2 * b.left + b.width : 2 * b.top + b.height;
}

std::optional<size_t> FlowGeometry::Nearest(size_t r, int64_t twiceMiddle,
                                            const Usable& usable) const {
  const FlowRow row = flow_.Row(r);
  std::optional<size_t> best;
  int64_t bestDistance = INT64_MAX;
  for (size_t k = row.first; k <= row.last; ++k) {
    if (!Placed(k) || !usable(k)) continue;
    const int64_t d = Distance(TwiceMiddle(k), twiceMiddle);
    // Strictly less, so on a tie the earlier item in flow order stays.
    if (d < bestDistance) {
      bestDistance = d;
      best = k;
    }
  }
  return best;
}

bool FlowGeometry::HasRow(size_t r, int step) const {
  return step < 0 ? r > 0 : flow_.ReachRow(r + 1);
}

std::optional<size_t> FlowGeometry::NearestFrom(size_t r, int step, size_t end, int64_t twiceMiddle,
                                                const Usable& usable) const {
  // Row r must exist on entry, and the row at end is not searched. SIZE_MAX as end means to go on
  // until HasRow finds no further row.
  for (; r != end; r = step < 0 ? r - 1 : r + 1) {
    if (const auto k = Nearest(r, twiceMiddle, usable)) return k;
    if (!HasRow(r, step)) break;
  }
  return std::nullopt;
}

std::optional<size_t> FlowGeometry::Across(size_t from, int steps, const Usable& usable) const {
  const int step = steps < 0 ? -1 : 1;
  std::optional<size_t> at;
  size_t k = from;
  for (int n = steps < 0 ? -steps : steps; n > 0; --n) {
    // Looked up again for each step, because NearestFrom may have passed over rows with nothing
    // usable; such a jump counts as one step. The middle is likewise that of the item just
    // reached.
    const ptrdiff_t here = flow_.RowOf(k);
    if (here < 0 || !HasRow(static_cast<size_t>(here), step)) break;
    const size_t r = static_cast<size_t>(here);
    const auto next = NearestFrom(step < 0 ? r - 1 : r + 1, step, SIZE_MAX, TwiceMiddle(k), usable);
    if (!next) break;
    at = k = *next;
  }
  return at;
}

std::optional<size_t> FlowGeometry::Page(size_t from, int steps, int64_t extent,
                                         const Usable& usable) const {
  const ptrdiff_t here = flow_.RowOf(from);
  if (here < 0 || steps == 0) return std::nullopt;
  const int step = steps < 0 ? -1 : 1;
  const size_t row = static_cast<size_t>(here);
  // With no row left that way, the move goes to the flow's end instead, which may be in the same
  // row or be from itself.
  if (!HasRow(row, step)) return step < 0 ? First(usable) : Last(usable);
  const bool rows = Rows();
  const auto startOf = [&](size_t r) {
    const Rect b = flow_.Row(r).bounds;
    return int64_t{rows ? b.top : b.left};
  };
  const int64_t start = startOf(row);
  size_t r = step < 0 ? row - 1 : row + 1;
  while (HasRow(r, step)) {
    const size_t after = step < 0 ? r - 1 : r + 1;
    // The neighbouring row is taken before any distance is checked, so a row taller than the page
    // cannot block paging. With row starts 0, 40, 80 and 120 and an extent of 100, a page from the
    // first row stops at 80, since 120 is too far.
    if (Distance(startOf(after), start) > extent) break;
    r = after;
  }
  // A page that lands on a row with nothing usable goes on past it, else back toward from.
  const int64_t middle = TwiceMiddle(from);
  if (const auto k = NearestFrom(r, step, SIZE_MAX, middle, usable)) return k;
  // Ends before from's own row, so a page that finds nothing usable in other rows gives none
  // rather than a sideways move.
  return NearestFrom(r, -step, row, middle, usable);
}

std::optional<size_t> FlowGeometry::First(const Usable& usable) const {
  for (size_t k = 0; flow_.Reach(k); ++k)
    if (Placed(k) && usable(k)) return k;
  return std::nullopt;
}

std::optional<size_t> FlowGeometry::Last(const Usable& usable) const {
  // Must come before Count is read, so that the backward search starts from the furthest item that
  // can be placed.
  flow_.Reach(SIZE_MAX);
  for (size_t k = flow_.Count(); k-- > 0;)
    if (Placed(k) && usable(k)) return k;
  return std::nullopt;
}

// ---- between items

std::vector<std::pair<int64_t, int64_t>> FlowGeometry::Gaps(size_t r) const {
  std::vector<std::pair<int64_t, int64_t>> out;
  const bool rows = Rows(), forward = AlongSign() > 0;
  const FlowRow row = flow_.Row(r);
  std::optional<QRect> before;
  for (size_t k = row.first; k <= row.last; ++k) {
    if (!Placed(k)) continue;
    const QRect b = ItemRect(k);
    if (before) {
      const QRect& a = *before;
      const QRect& low = forward ? a : b;  // the one nearer smaller coordinates
      const QRect& high = forward ? b : a;
      // The low end is left plus width, since QRect's right() is one pixel less. Items at 0 and
      // 14, the first 10 wide, give [10, 14); touching items give an empty gap that is still
      // listed.
      out.emplace_back(rows ? int64_t{low.left()} + low.width() : int64_t{low.top()} + low.height(),
                       rows ? high.left() : high.top());
    }
    before = b;
  }
  return out;
}

std::optional<size_t> FlowGeometry::NearestRow(int64_t cross) const {
  if (flow_.RowCount() == 0 && !flow_.ReachRow(0)) return std::nullopt;
  const bool rows = Rows(), forward = IsCrossForward(flow_.Style());
  const auto lo = [&](size_t r) {
    const Rect b = flow_.Row(r).bounds;
    return int64_t{rows ? b.top : b.left};
  };
  const auto hi = [&](size_t r) {
    const Rect b = flow_.Row(r).bounds;
    return int64_t{rows ? b.bottom : b.right};
  };
  // From a band to the pixel at cross: 0 inside.
  const auto distance = [&](size_t r) {
    // The end of a band is exclusive, hence the 1. Between bands [0, 20) and [30, 50), position 24
    // is 24 - 20 + 1 = 5 from the first and 6 from the second.
    return cross < lo(r) ? lo(r) - cross : cross >= hi(r) ? cross - hi(r) + 1 : 0;
  };
  for (;;) {
    // Read anew on each pass, because ReachRow below may have added rows. At least one exists
    // here, so n - 1 cannot wrap.
    const size_t n = flow_.RowCount();
    // The first row not wholly before the pixel in flow order; the nearest is it or the one
    // before (the earlier in flow order on a tie).
    size_t a = 0, b = n;
    while (a < b) {
      const size_t mid = a + (b - a) / 2;
      // The halving relies on rows being in order across; in a backward style later rows have
      // smaller coordinates, so the opposite edge decides.
      const bool before = forward ? hi(mid) <= cross : lo(mid) > cross;
      if (before)
        a = mid + 1;
      else
        b = mid;
    }
    size_t best = a < n ? a : n - 1;
    if (a > 0 && a < n && distance(a - 1) <= distance(a)) best = a - 1;
    // Rows after the last placed one may lie nearer.
    if (best + 1 == n && flow_.ReachRow(n)) continue;
    return best;
  }
}

std::optional<FlowGeometry::Drop> FlowGeometry::DropAt(const QPoint& screen,
                                                       const LineStyle& style) const {
  const bool rows = Rows();
  const auto r = NearestRow(rows ? map_.FlowY(screen.y()) : map_.FlowX(screen.x()));
  if (!r) return std::nullopt;
  const FlowRow row = flow_.Row(*r);
  const int along = AlongSign();
  const int64_t at = rows ? screen.x() : screen.y();
  const auto start = [&](const QRect& q) { return int64_t{rows ? q.left() : q.top()}; };
  const auto end = [&](const QRect& q) {
    return rows ? int64_t{q.left()} + q.width() : int64_t{q.top()} + q.height();
  };
  // The edge an item shows toward the items before it in flow order, and the other.
  const auto beforeEdge = [&](const QRect& q) { return along > 0 ? start(q) : end(q); };
  const auto afterEdge = [&](const QRect& q) { return along > 0 ? end(q) : start(q); };
  std::optional<size_t> prev, next;
  for (size_t k = row.first; k <= row.last; ++k) {
    if (!Placed(k)) continue;
    const QRect q = ItemRect(k);
    const int64_t twiceMiddle = start(q) + end(q);
    // Both sides are doubled to avoid halves. For an item over [10, 30) in forward order, point 19
    // gives 38 < 40 and drops before it; point 20 is not less and drops after it.
    if (along > 0 ? 2 * at < twiceMiddle : 2 * at > twiceMiddle) {
      next = k;
      break;
    }
    prev = k;
  }
  Drop drop;
  drop.row = *r;
  // Without a next item the drop goes right after the last placed one in the row; a row with no
  // placed item takes it after its last index.
  drop.index = next ? *next : prev ? *prev + 1 : row.last + 1;
  int64_t line = 0;
  if (prev && next)
    line = (afterEdge(ItemRect(*prev)) + beforeEdge(ItemRect(*next))) / 2;
  else if (next)
    line = beforeEdge(ItemRect(*next)) - along * style.endGap;
  else if (prev)
    line = afterEdge(ItemRect(*prev)) + along * style.endGap;
  else
    line = beforeEdge(RowRect(*r));
  // The bound's first value must not exceed its second, as std::clamp requires.
  if (style.within) line = std::clamp(line, style.within->first, style.within->second);
  const auto [lo, hi] = RowBand(*r);
  const int t = style.thickness, from = Clamp32(line - t / 2);
  drop.line = rows ? QRect(from, Clamp32(lo), t, Clamp32(hi - lo))
                   : QRect(Clamp32(lo), from, Clamp32(hi - lo), t);
  return drop;
}

}  // namespace flow::detail
