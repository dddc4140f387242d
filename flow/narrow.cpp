/*
 * Lays items out in one forward walk: a pen moves along the current row, and when the next item
 * does not fit, the row is closed and the pen returns to the row's start. RunNarrow turns the
 * run-time style, and RunNarrowModes the measuring flag, into template arguments, so that the loop
 * in RunNarrowStyle tests neither per item. The closeRow lambda shares the pen, thickness and
 * cross offset with that loop, and can end the walk early by lowering its end. Places are written
 * as the walk goes, while the check that they fit in 32 bits comes once, after it.
 */
#include "flow/narrow.h"

#include <algorithm>

#include "flow/break_rule.h"

namespace flow::run {

namespace {

// Indexed by style. Only the step across the rows is read: from kStepY when rows are horizontal,
// from kStepX when they are vertical.
constexpr int kStepX[8] = {1, -1, 1, -1, 1, 1, -1, -1};
constexpr int kStepY[8] = {1, 1, -1, -1, 1, -1, 1, -1};

// The loop of Run for one style, without what the narrow parameters leave out: no chains, no
// limit, no plan, nothing placed again when a row closes.
template <int Style, bool Place>
FlowResult RunNarrowStyle(const FlowParams& p, NarrowItems items, RunOut& out, bool* outOfRange) {
  constexpr bool kRows = IsRowStyle(static_cast<TFlowStyle>(Style));
  constexpr bool kForward = Style % 2 == 0;
  constexpr int kCrossStep = kRows ? kStepY[Style] : kStepX[Style];
  // With rows advancing toward smaller coordinates, cross is a row's far edge: at cross 200, an
  // item 30 thick is placed at 170.
  constexpr int kBack = kCrossStep > 0 ? 0 : -1;
  const Rect& r = p.area;
  const Wide nearMain = kRows ? r.left : r.top;
  const Wide farMain = kRows ? r.right : r.bottom;
  const Wide gap = std::max(0, p.controlGap);
  const Wide startCross =
      kRows ? (kCrossStep > 0 ? r.top : r.bottom) : (kCrossStep > 0 ? r.left : r.right);
  const Wide rowGap = std::max(0, p.rowGap);
  const size_t count = items.sizes.size();
  Resume* const resume = out.resume;
  std::vector<FlowRow>* const rows = out.rows;
  const Extent* const sizes = items.sizes.data();
  const uint8_t* const flags = items.flags.data();
  Point* const places = items.places.data();
  size_t end = count;

  const Wide fit = p.exactFit ? 1 : 0;  // an item ending at the far edge fits
  // An item breaks when its far side reaches bound. With the far edge at 100, pen 60 and size 40,
  // the item breaks at bound 100 but fits at 101 under exactFit.
  const Wide bound = kForward ? farMain + fit : nearMain - fit;
  Wide pen = kForward ? nearMain : farMain;  // where the next control would start
  Wide thickness = 0;
  int64_t inRow = 0;
  Wide crossDone = resume ? resume->crossDone : 0;
  size_t rowIndex = resume ? resume->rowIndex : 0;
  Wide cross = startCross + kCrossStep * crossDone;
  size_t i = resume ? resume->from : 0;
  size_t first = i, last = i;
  size_t movedBegin = count, movedEnd = 0;
  uint64_t offsetPositions = 0;
  constexpr Wide kLow = INT32_MIN;

  auto closeRow = [&](size_t at) {
    // The pen has already moved past a gap after the last item: sizes 30 and 40 with gap 5 leave
    // it 80 along, so 75 are used.
    const Wide used = (kForward ? pen - nearMain : farMain - pen) - gap;
    if (rows != nullptr) {
      out.offsets->push_back(crossDone);
      out.thicknesses->push_back(thickness);
      FlowRow& row = rows->emplace_back();
      row.first = first;
      row.last = last;
      row.count = inRow;
      const Wide mainLo = kForward ? nearMain : farMain - used;
      const Wide mainHi = kForward ? nearMain + used : farMain;
      const Wide rowNear = cross + kBack * thickness;
      const auto s = [](Wide v) { return Saturate32(v); };
      row.bounds = kRows ? Rect{s(mainLo), s(rowNear), s(mainHi), s(rowNear + thickness)}
                         : Rect{s(rowNear), s(mainLo), s(rowNear + thickness), s(mainHi)};
    }
    // Must follow the recording above, which needs the closed row's offset, thickness and cross
    // edge.
    crossDone += thickness + rowGap;
    ++rowIndex;
    cross = startCross + kCrossStep * crossDone;
    pen = kForward ? nearMain : farMain;
    thickness = 0;
    inRow = 0;
    first = at;
    if (resume != nullptr && at >= resume->stopFrom) {
      // matched only moves forward, which suffices because rows close at rising indexes. shift
      // maps an old row's first index to the present list.
      Resume& z = *resume;
      while (z.matched < z.oldRows.size() &&
             static_cast<ptrdiff_t>(z.oldRows[z.matched].first) + z.shift <
                 static_cast<ptrdiff_t>(at))
        ++z.matched;
      // An old row that starts at the same item and the same cross offset ends the run here. The
      // index alone would not do, since the rows may have moved across.
      if (z.matched < z.oldRows.size() &&
          static_cast<ptrdiff_t>(z.oldRows[z.matched].first) + z.shift ==
              static_cast<ptrdiff_t>(at) &&
          z.oldOffsets[z.matched] == crossDone) {
        z.stoppedAt = at;
        end = at;
      } else if (at >= z.endAt && at < count) {
        z.stoppedAt = at;
        z.cut = true;
        end = at;
      }
    }
  };

  while (first < count && KindOf(flags[first]) != ItemKind::kPlaced) ++first;
  // One byte compare tests kind and rule together.
  constexpr uint8_t kPlaced = PackFlags(ItemKind::kPlaced, waAuto);
  for (; i < end; ++i) {
    if (flags[i] != kPlaced) continue;  // no control, or a hidden one: with no chains, nothing
    const Extent e = sizes[i];
    const Wide own = kRows ? e.width : e.height;
    const Wide thick = kRows ? e.height : e.width;
    // A row whose items all have zero thickness still counts as empty, so an item too long for the
    // area joins it instead of breaking again.
    if (rule::BreaksBeforeAutoAt<kForward>(thickness > 0, pen, own, bound)) [[unlikely]] {
      closeRow(i);
      // closeRow may have set end to i; item i is then left untouched.
      if (i == end) break;
    }
    last = i;
    thickness = std::max(thickness, thick);
    if constexpr (Place) {
      // Walking backward, the pen is the item's far edge, so its size is taken off first.
      const Wide mainWide = kForward ? pen : pen - own;
      const Wide crossWide = cross + kBack * thick;
      Point& at = places[i];
      const Wide x = kRows ? mainWide : crossWide, y = kRows ? crossWide : mainWide;
      if (x != at.x || y != at.y) [[unlikely]] {
        // Less INT32_MIN, a value that fits in 32 bits lies in [0, 2^32). One outside sets a high
        // bit, which the or keeps: 2^31 becomes 2^32, and anything below INT32_MIN wraps to a huge
        // number. Unmoved places equal a 32-bit value and need no check.
        offsetPositions |= static_cast<uint64_t>(x - kLow) | static_cast<uint64_t>(y - kLow);
        movedBegin = std::min(movedBegin, i);
        movedEnd = i + 1;
        at = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
      }
    }
    pen += kForward ? own + gap : -(own + gap);
    ++inRow;
  }

  FlowResult result;
  if (offsetPositions >> 32 != 0) {
    *outOfRange = true;
    return result;
  }
  if (inRow > 0) {
    // The last row closes as every other; what closeRow changes after recording is not read.
    const size_t keepEnd = end;
    Resume* const keep = out.resume;
    out.resume = nullptr;
    // Taken before closeRow, which adds the row gap to crossDone and clears thickness.
    const Wide done = crossDone, thick = thickness;
    const size_t index = rowIndex;
    closeRow(count);
    out.resume = keep;
    end = keepEnd;
    // No gap follows the last row: rows 20 and 30 thick with gap 5 give 25 + 30 = 55.
    result.crossExtent = done + thick;
    result.rowCount = index + 1;
  }
  // Starting from count and 0, the range stays empty when nothing moved, and the result keeps its
  // defaults.
  if (movedBegin < movedEnd) {
    result.movedBegin = movedBegin;
    result.movedEnd = movedEnd;
  }
  return result;
}

// A measuring run writes no places, and so never sets *outOfRange.
template <int Style>
FlowResult RunNarrowModes(const FlowParams& p, NarrowItems items, RunOut& out, bool* outOfRange) {
  return p.measureOnly ? RunNarrowStyle<Style, false>(p, items, out, outOfRange)
                       : RunNarrowStyle<Style, true>(p, items, out, outOfRange);
}

}  // namespace

FlowResult RunNarrow(const FlowParams& p, NarrowItems items, RunOut& out, bool* outOfRange) {
  *outOfRange = false;
  // Each template argument must equal its enumerator's value, because RunNarrowStyle casts it back
  // to TFlowStyle.
  switch (p.style) {
    case fsLeftRightTopBottom:
      return RunNarrowModes<0>(p, items, out, outOfRange);
    case fsRightLeftTopBottom:
      return RunNarrowModes<1>(p, items, out, outOfRange);
    case fsLeftRightBottomTop:
      return RunNarrowModes<2>(p, items, out, outOfRange);
    case fsRightLeftBottomTop:
      return RunNarrowModes<3>(p, items, out, outOfRange);
    case fsTopBottomLeftRight:
      return RunNarrowModes<4>(p, items, out, outOfRange);
    case fsBottomTopLeftRight:
      return RunNarrowModes<5>(p, items, out, outOfRange);
    case fsTopBottomRightLeft:
      return RunNarrowModes<6>(p, items, out, outOfRange);
    case fsBottomTopRightLeft:
      return RunNarrowModes<7>(p, items, out, outOfRange);
  }
  // Reached only by a style outside the eight: nothing is placed or recorded.
  return {};
}

}  // namespace flow::run
