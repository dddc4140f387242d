// The screen side of a placed flow, for every face that shows one (the model view, the
// container's keys, separators and drop line): which way items and rows run on screen, with
// right to left mirrored in one place; rows and their bands from the flow's own rows; the
// items in a rectangle and at a point; moves along and across the rows by steps and by pages;
// where a drop goes; over any placement (flow/placement.h), the one a face chose. Qt's value
// types only, no widget. Not installed.
#pragma once

#include <QPoint>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "flow/placement.h"
#include "flow/types.h"
#include "qtflow/qtflow_export.h"

namespace flow::detail {

// From the flow's coordinates to the screen's: moved by (dx, dy); right to left, x mirrored,
// so that a box at left of width w stands at dx - left - w.
struct FLOW_QT_EXPORT ScreenMap {
  bool mirror = false;
  int64_t dx = 0, dy = 0;

  int64_t X(int64_t left, int64_t width) const { return mirror ? dx - left - width : left + dx; }
  int64_t Y(int64_t top) const { return top + dy; }
  // The flow's x and y of the screen pixel (x, y).
  int64_t FlowX(int64_t x) const { return mirror ? dx - 1 - x : x - dx; }
  int64_t FlowY(int64_t y) const { return y - dy; }
  // The flow's span of the screen span [from, to) along x.
  std::pair<int64_t, int64_t> FlowXSpan(int64_t from, int64_t to) const {
    return mirror ? std::pair{dx - to, dx - from} : std::pair{from - dx, to - dx};
  }
  // The flow's span across of a screen rectangle (rows: y; columns: x).
  std::pair<int64_t, int64_t> CrossSpan(bool rows, const QRect& screen) const {
    if (!rows) return FlowXSpan(screen.left(), int64_t{screen.left()} + screen.width());
    const int64_t top = FlowY(screen.top());
    return {top, top + screen.height()};
  }
  // A box on screen, each coordinate kept within half the int range.
  QRect Rect(const FlowBox& b) const;
};

class FLOW_QT_EXPORT FlowGeometry {
 public:
  FlowGeometry(FlowPlacement& flow, const ScreenMap& map) : flow_(flow), map_(map) {}

  bool Rows() const { return IsRowStyle(flow_.Style()); }
  // +1 where flow order runs toward larger screen coordinates: along the rows (items in a
  // row) and across them (rows after rows).
  int AlongSign() const;
  int AcrossSign() const;

  // On screen.
  QRect ItemRect(size_t i) const;
  QRect RowRect(size_t r) const;
  // A row's extent across on screen, [lo, hi).
  std::pair<int64_t, int64_t> RowBand(size_t r) const;
  // The flow's cross span of a screen rectangle.
  std::pair<int64_t, int64_t> CrossSpan(const QRect& screen) const;
  // The placed rows meeting a screen rectangle, [first, end).
  std::pair<size_t, size_t> RowsIn(const QRect& screen) const;
  // The placed items meeting a screen rectangle, in flow order.
  std::vector<size_t> ItemsIn(const QRect& screen) const;
  std::optional<size_t> ItemAt(const QPoint& screen) const;

  // ---- moving: to items usable says yes to, among the placed ones
  using Usable = std::function<bool(size_t)>;
  // Directions on screen, and in flow order (next, previous, first, last; a page is a
  // viewport's extent across the rows).
  enum class Key { kLeft, kRight, kUp, kDown, kNext, kPrevious, kHome, kEnd, kPageUp, kPageDown };
  // Where a key moves from item from (placed), or none; page: the viewport's extent across.
  // Right to left flips the horizontal keys once, then they go along or across.
  std::optional<size_t> Move(size_t from, Key key, const Usable& usable, int64_t page = 0) const;
  // The key that moves onward in flow order along the rows on screen, and the one back.
  Key Onward() const;
  Key Back() const;
  // steps usable items on in flow order (back for steps < 0), or as far as there are.
  std::optional<size_t> Along(size_t from, int steps, const Usable& usable) const;
  // The usable item nearest from's middle along the rows in the row steps rows on in flow
  // order (a row with none passed over), or as far as there are.
  std::optional<size_t> Across(size_t from, int steps, const Usable& usable) const;
  // A page on (steps > 0) or back: the furthest row whose start lies within extent of from's
  // row's (at least the next), its usable item nearest from's middle; from the first or last
  // row, the first or last usable item.
  std::optional<size_t> Page(size_t from, int steps, int64_t extent, const Usable& usable) const;
  std::optional<size_t> First(const Usable& usable) const;
  std::optional<size_t> Last(const Usable& usable) const;

  // ---- between items
  // The gaps between neighbouring placed items of row r on screen, along: [from, to).
  std::vector<std::pair<int64_t, int64_t>> Gaps(size_t r) const;
  // Where a drop at a screen point goes: the row nearest it across, and in that row before
  // the first item whose middle lies past the point in flow order, else after the row's last.
  struct Drop {
    size_t index = 0;  // the flow index it goes before
    size_t row = 0;
    QRect line;  // across the row's band, in the middle of the gap
  };
  // The line: thickness across the gap; beside the row's end items, endGap off their edge;
  // kept within [lo, hi] along when a bound is given.
  struct LineStyle {
    int thickness = 2;
    int64_t endGap = 0;
    std::optional<std::pair<int64_t, int64_t>> within;
  };
  std::optional<Drop> DropAt(const QPoint& screen, const LineStyle& style) const;

 private:
  bool Placed(size_t i) const { return flow_.RowOf(i) >= 0; }
  // Twice the middle of an item along the rows, in the flow's coordinates.
  int64_t TwiceMiddle(size_t i) const;
  std::optional<size_t> Nearest(size_t r, int64_t twiceMiddle, const Usable& usable) const;
  // Whether there is a row past r in the direction of step (placing it if need be).
  bool HasRow(size_t r, int step) const;
  std::optional<size_t> NearestFrom(size_t r, int step, size_t end, int64_t twiceMiddle,
                                    const Usable& usable) const;
  std::optional<size_t> NearestRow(int64_t cross) const;

  FlowPlacement& flow_;
  ScreenMap map_;
};

}  // namespace flow::detail
