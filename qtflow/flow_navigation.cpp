#include "qtflow/flow_navigation.h"

#include <Qt>

#include <climits>
#include <cstdlib>

namespace flow::detail {

namespace {

// Steps through flow order from `from` by step (+1 or -1) to the next focusable position.
size_t Along(const std::vector<bool>& focusable, size_t from, int step) {
  const size_t n = focusable.size();
  for (size_t k = from; step > 0 ? k + 1 < n : k > 0;) {
    k = step > 0 ? k + 1 : k - 1;
    if (focusable[k]) return k;
  }
  return from;
}

// The focusable item of the nearest row past from's row (step +1 or -1 in flow order) that
// has one, nearest from's middle along the rows.
size_t Across(const FlowPlaces& places, const std::vector<bool>& focusable, size_t from, int step) {
  const QRect& here = places.items()[from].rect;
  const long middle = long{places.alongStart(here)} + places.alongEnd(here);  // twice it
  for (size_t row = places.rowOf(from); step > 0 ? row + 1 < places.rowCount() : row > 0;) {
    row = step > 0 ? row + 1 : row - 1;
    size_t best = from;
    long bestDistance = LONG_MAX;
    for (size_t k = places.rowBegin(row); k < places.rowEnd(row); ++k) {
      if (!focusable[k]) continue;
      const QRect& r = places.items()[k].rect;
      const long d = std::labs(long{places.alongStart(r)} + places.alongEnd(r) - middle);
      if (d < bestDistance) {
        bestDistance = d;
        best = k;
      }
    }
    if (best != from) return best;
  }
  return from;
}

}  // namespace

size_t NavigateFlow(const FlowPlaces& places, const std::vector<bool>& focusable, size_t from,
                    int key) {
  const size_t n = places.items().size();
  if (from >= n || focusable.size() != n) return from;
  // A key's screen direction: +1 for Right or Down, -1 for Left or Up.
  const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
  const int screen = key == Qt::Key_Right || key == Qt::Key_Down ? 1 : -1;
  switch (key) {
    case Qt::Key_Home:
      for (size_t k = 0; k < n; ++k)
        if (focusable[k]) return k;
      return from;
    case Qt::Key_End:
      for (size_t k = n; k > 0; --k)
        if (focusable[k - 1]) return k - 1;
      return from;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (horizontal == places.rows()) return Along(focusable, from, screen * places.alongSign());
      return Across(places, focusable, from, screen * places.acrossSign());
    default:
      return from;
  }
}

}  // namespace flow::detail
