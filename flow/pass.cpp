#include "flow/pass.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include "flow/balance.h"
#include "flow/break_rule.h"
#include "flow/run.h"
#include "flow/share.h"

// The pass in phases (LayOutFlow at the end of this file; ReflowFlow, reflow.cpp,
// runs the same routine from a row of the last pass):
//   1. plan   - balanced rows only: the planner (balance.cpp) chooses every row start;
//   2. measure - row distribution only: a measuring run of the same routine gives the rows'
//               cross extent, and so the free cross space the rows share (Spread);
//   3. place  - RunStyle, one instance per style and mode, walks the items once: each placed
//               item is tested at its boundary (break_rule.h), a row closes before the
//               first that breaks, and the item joins the row at the pen; the loop for
//               stretches of waAuto entries is the same test with what it knows there;
//   4. finish - FinishRow, as each row closes: grow and justify (share.h) and row alignment place
//   the
//               row's items again along and across it, and the row is recorded.
// Positions are 64-bit throughout; a placing run writes them unclamped and checks once that
// they fit in 32 bits, running again with clamps when one does not (RunModes).

namespace flow::run {

namespace {

constexpr int kStepX[8] = {1, -1, 1, -1, 1, 1, -1, -1};
constexpr int kStepY[8] = {1, 1, -1, -1, 1, -1, 1, -1};

template <int Style>
struct Axes {
  static constexpr bool kRows = IsRowStyle(static_cast<TFlowStyle>(Style));  // main axis is x
  static constexpr bool kForward = Style % 2 == 0;  // controls advance toward larger main
  static constexpr int kCrossStep = kRows ? kStepY[Style] : kStepX[Style];
  // Rows that advance toward smaller cross coordinates span back from their starting edge.
  static constexpr int kBack = kCrossStep > 0 ? 0 : -1;

  static Wide MainExtent(const FlowItem& it) { return rule::MainExtent<kRows>(it); }
  static Wide CrossExtent(const FlowItem& it) { return rule::CrossExtent<kRows>(it); }
  static Wide NearMainSpace(const FlowItem& it) {
    return Wide{kRows ? it.spaceLeft : it.spaceTop} + it.around;
  }
  static Wide NearCrossSpace(const FlowItem& it) {
    return Wide{kRows ? it.spaceTop : it.spaceLeft} + it.around;
  }
  static int32_t& Main(FlowItem& it) { return kRows ? it.left : it.top; }
  static int32_t& Cross(FlowItem& it) { return kRows ? it.top : it.left; }
};

// What a pass knows of its area and settings along the main axis.
struct MainAxis {
  Wide nearMain, farMain, mainSize, gap;
};

// A finished row: its placed items first..last (list indexes), how many, their extent along
// the row with gaps, its thickness and its starting cross edge; grows: some item has a factor.
struct RowSpan {
  size_t first, last;
  int64_t count;
  Wide used, thickness, cross;
  bool grows;
};

// Records a finished row whose items span [mainLo, mainHi) along it, starting at rowNear across.
template <bool Rows>
void RecordRow(const FlowParams& p, const RowSpan& row, Wide mainLo, Wide mainHi, Wide rowNear,
               std::vector<FlowRow>& rows) {
  const auto s = [](Wide v) { return Saturate32(v); };
  // Written in place: a row built aside and copied in stalls on the copy's wide loads.
  FlowRow& r = rows.emplace_back();
  r.first = row.first;
  r.last = row.last;
  r.count = row.count;
  r.overLimit = p.maxPerRow > 0 && row.count > p.maxPerRow;
  const Wide crossHi = rowNear + row.thickness;
  r.bounds = Rows ? Rect{s(mainLo), s(rowNear), s(mainHi), s(crossHi)}
                  : Rect{s(rowNear), s(mainLo), s(crossHi), s(mainHi)};
}

// Grows, justifies and aligns a finished row and records it; returns whether it placed the
// row's items along it again for growing.
// Where an item stands across a row of the given near side and thickness by an alignment.
template <int Style>
Wide CrossPlace(CrossAlign a, const FlowItem& it, Wide rowNear, Wide thickness) {
  using A = Axes<Style>;
  const Wide ext = A::CrossExtent(it), nearSpace = A::NearCrossSpace(it);
  switch (a) {
    case CrossAlign::kCenter:
      // Signed division truncates toward zero, also for items thicker than the row.
      return rowNear + (thickness - ext) / 2 + nearSpace;
    case CrossAlign::kEnd:
      return A::kCrossStep > 0 ? rowNear + thickness - ext + nearSpace : rowNear + nearSpace;
    default:  // the side the rows start from
      return A::kCrossStep > 0 ? rowNear + nearSpace : rowNear + thickness - ext + nearSpace;
  }
}

// Stretches an item across its row: its own box as thick as the row leaves it, up to maxCross
// (never thinner than it is), at the side the rows start from when the bound stops it.
template <int Style>
void Stretch(FlowItem& it, Wide rowNear, Wide thickness) {
  using A = Axes<Style>;
  const Wide size = A::kRows ? it.height : it.width;
  const Wide spaces = A::CrossExtent(it) - size;
  const Wide grown = std::max(size, std::min<Wide>(thickness - spaces, it.maxCross));
  it.grownCross = Saturate32(grown);
  const Wide nearSpace = A::NearCrossSpace(it);
  A::Cross(it) = Saturate32(A::kCrossStep > 0 ? rowNear + nearSpace
                                              : rowNear + thickness - grown - spaces + nearSpace);
}

// reuse: the justify offsets to take instead of the row's own (the last row aligned with the
// one before it); keep: receives the row's own, for the next row.
template <int Style>
bool FinishRow(const FlowParams& p, const MainAxis& m, const RowSpan& row,
               std::span<FlowItem> items, std::vector<FlowRow>* rows, std::vector<size_t>& growers,
               const std::optional<Sharer>* reuse = nullptr,
               std::optional<Sharer>* keep = nullptr) {
  using A = Axes<Style>;
  const bool grows = row.grows && !p.measureOnly;
  if (!grows && p.justify == fjStart && p.layout == raStart && !p.itemAlignments) {
    // Nothing to place again: the row is only recorded, with no share to work out.
    if (rows == nullptr) return false;
    const Wide mainLo = A::kForward ? m.nearMain : m.farMain - row.used;
    const Wide mainHi = A::kForward ? m.nearMain + row.used : m.farMain;
    const Wide rowNear = row.cross + A::kBack * row.thickness;
    RecordRow<A::kRows>(p, row, mainLo, mainHi, rowNear, *rows);
    return false;
  }
  const Wide given =
      grows ? GrowRow<A::kRows>(items, row.first, row.last, m.mainSize - row.used, growers) : 0;
  const Wide used = row.used + given;
  const Wide free = m.mainSize - used;
  bool shift = p.justify != fjStart && free > 0;
  Sharer share(shift ? p.justify : fjStart, free, row.count);
  const std::optional<Sharer> prior = reuse != nullptr ? *reuse : std::nullopt;
  if (keep != nullptr) *keep = share;
  if (shift && reuse != nullptr) {
    // The row before's offsets, where they leave the row inside the area; else none.
    if (prior && prior->At(row.count - 1) + used <= m.mainSize)
      share = *prior;
    else
      shift = false, share = Sharer(fjStart, 0, row.count);
  }
  const bool along = shift || given > 0;
  const Wide firstExtra = shift ? share.At(0) : 0;
  const Wide lastExtra = shift ? share.At(row.count - 1) : 0;
  const Wide rowNear = row.cross + A::kBack * row.thickness;
  if (!p.measureOnly && (along || p.layout != raStart || p.itemAlignments)) {
    Wide run = 0;
    for (size_t i = row.first; i <= row.last; ++i) {
      FlowItem& it = items[i];
      if (it.kind != ItemKind::kPlaced) continue;
      if (along) {
        const Wide grown = it.grow > 0 ? Wide{it.grownMain} - (A::kRows ? it.width : it.height) : 0;
        const Wide own = A::MainExtent(it) + grown;
        const Wide extra = share.Next();
        const Wide pen = A::kForward ? m.nearMain + extra + run : m.farMain - extra - run - own;
        A::Main(it) = Saturate32(pen + A::NearMainSpace(it));
        run += own + m.gap;
      }
      if (p.itemAlignments && it.crossAlign != CrossAlign::kRow) {
        if (it.crossAlign == CrossAlign::kStretch)
          Stretch<Style>(it, rowNear, row.thickness);
        else
          A::Cross(it) = Saturate32(CrossPlace<Style>(it.crossAlign, it, rowNear, row.thickness));
      } else if (p.layout == raCenter) {
        // Signed division truncates toward zero, also for items thicker than the row.
        A::Cross(it) =
            Saturate32(rowNear + (row.thickness - A::CrossExtent(it)) / 2 + A::NearCrossSpace(it));
      } else if (p.layout == raEnd && A::kCrossStep > 0) {
        const Wide size = A::kRows ? it.height : it.width;
        const Wide farSpace = Wide{A::kRows ? it.spaceBottom : it.spaceRight} + it.around;
        A::Cross(it) = Saturate32(rowNear + row.thickness - size - farSpace);
      } else if (p.layout == raEnd) {
        // The far edge of an upward/leftward row is its near side.
        A::Cross(it) = Saturate32(rowNear + A::NearCrossSpace(it));
      }
    }
  }
  if (rows == nullptr) return grows || (p.itemAlignments && !p.measureOnly);
  const Wide mainLo = A::kForward ? m.nearMain + firstExtra : m.farMain - lastExtra - used;
  const Wide mainHi = A::kForward ? m.nearMain + lastExtra + used : m.farMain - firstExtra;
  RecordRow<A::kRows>(p, row, mainLo, mainHi, rowNear, *rows);
  return grows || (p.itemAlignments && !p.measureOnly);
}

// One routine breaks, measures and places, so that a measure can never disagree with the
// placement it predicts. Planned takes the breaks from the plan; Place writes positions (off
// in the measuring mode). Saturating clamps every position to 32 bits; without it positions
// are written cut to 32 bits and *outOfRange tells whether some position needed the clamp.
template <int Style, bool Planned, bool Place, bool Saturating>
FlowResult RunStyle(const FlowParams& p, std::span<FlowItem> items, Plan plan, Spread spread,
                    RunOut& out, bool* outOfRange) {
  using A = Axes<Style>;
  const Rect& r = p.area;
  MainAxis m;
  m.nearMain = A::kRows ? r.left : r.top;
  m.farMain = A::kRows ? r.right : r.bottom;
  m.mainSize = m.farMain - m.nearMain;
  m.gap = std::max(0, p.controlGap);
  const Wide startCross =
      A::kRows ? (A::kCrossStep > 0 ? r.top : r.bottom) : (A::kCrossStep > 0 ? r.left : r.right);
  const Wide rowGap = std::max(0, p.rowGap);
  const int64_t limit = rule::RowLimit(p.maxPerRow);
  const size_t count = items.size();
  std::vector<FlowRow>* const rows = out.rows;
  std::vector<size_t>& growers = *out.growers;
  Resume* const resume = out.resume;
  size_t end = count;  // where the loops stop: a resumed run may end early

  // The current row; its state lives in locals so that the loop keeps it in registers.
  Wide next = 0;       // where the next control would start: the row's extent plus a gap
  int64_t inRow = 0;   // placed controls
  Wide thickness = 0;  // largest cross extent
  size_t first = 0, last = 0;
  uint32_t grows = 0;                               // or of the row's factors
  Wide crossDone = resume ? resume->crossDone : 0;  // thicknesses and row gaps of finished rows
  size_t rowIndex = resume ? resume->rowIndex : 0;
  Sharer rowShare(spread.rule, spread.free, spread.rows + (p.stretchRows ? 1 : 0));
  // Rows that stretch across: row k grows by stretchShare.At(k + 1) - At(k).
  const Sharer stretchShare(fjSpaceBetween, p.stretchRows ? spread.free : 0, spread.rows + 1);
  const auto stretchOf = [&](size_t k) {
    return p.stretchRows && spread.rows > 0
               ? stretchShare.At(static_cast<Wide>(k) + 1) - stretchShare.At(static_cast<Wide>(k))
               : 0;
  };
  std::optional<Sharer> previousShare;  // the justify offsets of the row before
  bool finalRow = false;
  auto rowCross = [&] {
    Wide offset = crossDone;
    if (spread.rows > 0) offset += rowShare.Next();
    return startCross + A::kCrossStep * offset;
  };
  Wide cross = rowCross();  // the current row's starting cross edge

  // The placed items whose final position differs from the one they held. Only the loop's
  // writes are compared; a row that FinishRow places again counts as moved throughout.
  const bool rowsPlacedAgain =
      p.justify != fjStart || p.layout != raStart || p.itemAlignments || p.stretchRows;
  size_t movedBegin = count, movedEnd = 0;
  // Every moved unclamped position plus 2^31, or-ed: at or above 2^32 when one left 32 bits.
  uint64_t offsetPositions = 0;
  constexpr Wide kLow = INT32_MIN;

  // Under maxRows, the row that closes last: the items from cutFrom on are not placed.
  const bool capped = p.maxRows > 0;
  bool cut = false;
  size_t cutFrom = count;
  MainAxis lastAxis = m;  // the last allowed row's, with the reserve left free at its end
  if (capped && spread.reserve > 0) {
    if (A::kForward)
      lastAxis.farMain -= spread.reserve;
    else
      lastAxis.nearMain += spread.reserve;
    lastAxis.mainSize -= spread.reserve;
  }
  const auto axisOf = [&](size_t row) -> const MainAxis& {
    return capped && row + 1 == static_cast<size_t>(p.maxRows) ? lastAxis : m;
  };
  // A row closes just before item i joins the next one as its first.
  auto finishRow = [&] {
    if (rows != nullptr) {
      out.offsets->push_back(crossDone);
      out.thicknesses->push_back(thickness);
    }
    const RowSpan span{first, last,      inRow, next - m.gap, thickness + stretchOf(rowIndex),
                       cross, grows != 0};
    const bool aligned = finalRow && p.lastRow == LastRow::kAligned;
    if (FinishRow<Style>(p, axisOf(rowIndex), span, items, rows, growers,
                         aligned ? &previousShare : nullptr, &previousShare) &&
        Place) {
      movedBegin = std::min(movedBegin, first);
      movedEnd = std::max(movedEnd, last + 1);
    }
  };
  auto closeRow = [&](size_t i) {
    if (capped && rowIndex + 1 >= static_cast<size_t>(p.maxRows)) {
      finalRow = true;
      finishRow();
      cut = true;
      cutFrom = i;
      end = i;
      return;
    }
    finishRow();
    first = i;
    grows = 0;
    crossDone += thickness + rowGap;
    ++rowIndex;
    cross = rowCross();
    next = 0;
    inRow = 0;
    thickness = 0;
    if (resume != nullptr && i >= resume->stopFrom) {
      // A row that starts where one of the last pass started, at the same cross offset, with
      // nothing changed from there on, is followed by the same rows as then.
      Resume& z = *resume;
      while (z.matched < z.oldRows.size() &&
             static_cast<ptrdiff_t>(z.oldRows[z.matched].first) + z.shift <
                 static_cast<ptrdiff_t>(i))
        ++z.matched;
      if (z.matched < z.oldRows.size() &&
          static_cast<ptrdiff_t>(z.oldRows[z.matched].first) + z.shift ==
              static_cast<ptrdiff_t>(i) &&
          z.oldOffsets[z.matched] == crossDone) {
        z.stoppedAt = i;
        end = i;
      } else if (i >= z.endAt && i < count) {
        z.stoppedAt = i;
        z.cut = true;
        end = i;
      }
    }
  };
  auto join = [&](size_t i, FlowItem& it, Wide own, Wide thick) {
    last = i;
    thickness = std::max(thickness, thick);
    grows |= it.grow;
    if constexpr (Place) {
      const Wide pen = A::kForward ? m.nearMain + next : m.farMain - next - own;
      const Wide mainWide = pen + A::NearMainSpace(it);
      const Wide crossWide = cross + A::kBack * thick + A::NearCrossSpace(it);
      int32_t mainAt, crossAt;
      bool moved;
      if constexpr (Saturating) {
        mainAt = Saturate32(mainWide);
        crossAt = Saturate32(crossWide);
        moved = mainAt != A::Main(it) || crossAt != A::Cross(it);
      } else {
        // A position equal to the one held fits in 32 bits; only a moved one needs the check.
        moved = mainWide != A::Main(it) || crossWide != A::Cross(it);
        if (moved) {
          offsetPositions |= static_cast<uint64_t>(mainWide - kLow);
          offsetPositions |= static_cast<uint64_t>(crossWide - kLow);
        }
        mainAt = static_cast<int32_t>(mainWide);
        crossAt = static_cast<int32_t>(crossWide);
      }
      // Positions are written only where they change: a pass that moves nothing dirties no
      // memory.
      if (moved) {
        movedBegin = std::min(movedBegin, i);
        movedEnd = std::max(movedEnd, i + 1);
        A::Main(it) = mainAt;
        A::Cross(it) = crossAt;
      }
    }
    next += own + m.gap;
    ++inRow;
  };

  // Without a row limit, a plan or AutoWrap off, a boundary between two entries whose rules
  // are both waAuto breaks exactly when the row counts as not empty and the control does not
  // fit; the simple loop takes every such stretch, the general loop the rest.
  const bool simple =
      !Planned && p.autoWrap && p.maxPerRow <= 0 && p.minPerRow <= 1 && p.maxRows <= 0;
  size_t i = resume ? resume->from : 0;
  first = last = i;
  while (first < count && items[first].kind != ItemKind::kPlaced) ++first;
  while (i < end) {
    if (simple) {
      // The row's state in copies that no closure sees, so that they stay in registers; they
      // go back to the shared state around a row's close and when the stretch ends. The pen
      // is kept as a coordinate: a control does not fit when its far side reaches the row's
      // far edge.
      const Wide gap = m.gap;
      const Wide fit = p.exactFit ? 1 : 0;
      const Wide bound = A::kForward ? m.farMain + fit : m.nearMain - fit;
      const auto penOf = [&](Wide extent) {
        return A::kForward ? m.nearMain + extent : m.farMain - extent;
      };
      Wide pen = penOf(next), thickest = thickness, crossAt = cross;
      int64_t placed = inRow;
      uint32_t factors = grows;
      FlowItem* const base = items.data();
      FlowItem* at = base + i;
      FlowItem* stop = base + end;
      FlowItem* lastAt = base + last;
      auto share = [&] {
        next = A::kForward ? pen - m.nearMain : m.farMain - pen;
        thickness = thickest, inRow = placed, grows = factors;
        last = static_cast<size_t>(lastAt - base);
        i = static_cast<size_t>(at - base);
      };
      // An entry the stretch takes whole: a placed control after waAuto.
      static_assert(offsetof(FlowItem, kind) == offsetof(FlowItem, wrapAfter) + 1);
      constexpr uint16_t kPlain = static_cast<uint16_t>(
          static_cast<unsigned>(waAuto) | static_cast<unsigned>(ItemKind::kPlaced) << 8);
      for (; at < stop; ++at) {
        FlowItem& it = *at;
        uint16_t ruleAndKind;
        std::memcpy(&ruleAndKind, &it.wrapAfter, sizeof ruleAndKind);
        if (ruleAndKind != kPlain) [[unlikely]] {
          if (it.wrapAfter != waAuto) break;
          continue;  // no control, or a hidden one
        }
        const Wide own = A::MainExtent(it);
        const Wide thick = A::CrossExtent(it);
        if (rule::BreaksBeforeAutoAt<A::kForward>(thickest > 0, pen, own, bound)) {
          share();
          closeRow(static_cast<size_t>(at - base));
          pen = penOf(next), thickest = thickness, crossAt = cross, placed = inRow, factors = grows;
          stop = base + end;
          if (at == stop) break;
        }
        lastAt = at;
        thickest = std::max(thickest, thick);
        factors |= it.grow;
        if constexpr (Place) {
          // join's placement and its check of what moved.
          const Wide mainWide = (A::kForward ? pen : pen - own) + A::NearMainSpace(it);
          const Wide crossWide = crossAt + A::kBack * thick + A::NearCrossSpace(it);
          if (mainWide != A::Main(it) || crossWide != A::Cross(it)) [[unlikely]] {
            const size_t k = static_cast<size_t>(at - base);
            int32_t mainPos, crossPos;
            if constexpr (Saturating) {
              mainPos = Saturate32(mainWide);
              crossPos = Saturate32(crossWide);
            } else {
              offsetPositions |= static_cast<uint64_t>(mainWide - kLow);
              offsetPositions |= static_cast<uint64_t>(crossWide - kLow);
              mainPos = static_cast<int32_t>(mainWide);
              crossPos = static_cast<int32_t>(crossWide);
            }
            if (!Saturating || mainPos != A::Main(it) || crossPos != A::Cross(it)) {
              movedBegin = std::min(movedBegin, k);
              movedEnd = std::max(movedEnd, k + 1);
              A::Main(it) = mainPos;
              A::Cross(it) = crossPos;
            }
          }
        }
        pen += A::kForward ? own + gap : -(own + gap);
        ++placed;
      }
      share();
    }
    for (; i < end; ++i) {
      // The simple loop stops only at an entry with a rule, so i - 1 exists here.
      if (simple && items[i].wrapAfter == waAuto && items[i - 1].wrapAfter == waAuto) break;
      FlowItem& it = items[i];
      if (it.kind != ItemKind::kPlaced) continue;
      const Wide own = A::MainExtent(it);
      const Wide thick = A::CrossExtent(it);

      if (inRow > 0) {
        bool breakHere;
        if constexpr (Planned) {
          breakHere = plan.next != plan.end && *plan.next == i;
          if (breakHere) ++plan.next;
        } else {
          const TWrapAfter before = items[i - 1].wrapAfter;
          const rule::RowState row{next - m.gap, inRow, thickness > 0};
          breakHere =
              rule::MayBreak(row, before, p.autoWrap) &&
              (before == waForce || inRow >= p.minPerRow) &&
              rule::MustBreak(row, before, rule::TestGroup<A::kRows>(items, i, before, own, m.gap),
                              m.gap, axisOf(rowIndex).mainSize + (p.exactFit ? 1 : 0), limit);
        }
        if (breakHere) {
          closeRow(i);
          if (i == end) break;
        }
      }
      join(i, it, own, thick);
    }
  }

  FlowResult result;
  if constexpr (!Saturating) {
    if (offsetPositions >> 32 != 0) {
      *outOfRange = true;
      return result;
    }
  }
  finalRow = true;
  if (inRow > 0 && !cut) finishRow();
  if (cut) {
    result.overflowFrom = cutFrom;
    for (size_t k = cutFrom; k < count; ++k)
      result.overflowCount += items[k].kind == ItemKind::kPlaced ? 1 : 0;
  }
  if (Place && rowsPlacedAgain) {
    result.movedBegin = 0;
    result.movedEnd = count;
  } else if (movedBegin < movedEnd) {
    result.movedBegin = movedBegin;
    result.movedEnd = movedEnd;
  }
  if (inRow == 0) return result;  // nothing placed, or a resumed run that ended early
  result.crossExtent = crossDone + thickness;
  result.rowCount = rowIndex + 1;
  return result;
}

template <int Style>
FlowResult RunModes(const FlowParams& p, std::span<FlowItem> items, Plan plan, Spread spread,
                    RunOut& out) {
  const bool planned = plan.next != nullptr;
  if (p.measureOnly)
    return planned ? RunStyle<Style, true, false, true>(p, items, plan, spread, out, nullptr)
                   : RunStyle<Style, false, false, true>(p, items, plan, spread, out, nullptr);
  // Positions nearly always fit in 32 bits; checking that once for the whole pass is cheaper
  // than clamping each, and a pass where one does not is run again with clamps.
  bool outOfRange = false;
  const FlowResult fast =
      planned ? RunStyle<Style, true, true, false>(p, items, plan, spread, out, &outOfRange)
              : RunStyle<Style, false, true, false>(p, items, plan, spread, out, &outOfRange);
  if (!outOfRange) return fast;
  if (out.rows != nullptr) {
    out.rows->clear();
    out.offsets->clear();
    out.thicknesses->clear();
  }
  if (out.resume != nullptr) out.resume->matched = 0;
  FlowResult result =
      planned ? RunStyle<Style, true, true, true>(p, items, plan, spread, out, nullptr)
              : RunStyle<Style, false, true, true>(p, items, plan, spread, out, nullptr);
  // The first run overwrote the positions the items held.
  result.movedBegin = 0;
  result.movedEnd = items.size();
  return result;
}

}  // namespace

FlowResult Run(const FlowParams& p, std::span<FlowItem> items, Plan plan, Spread spread,
               RunOut& out) {
  switch (p.style) {
    case fsLeftRightTopBottom:
      return RunModes<0>(p, items, plan, spread, out);
    case fsRightLeftTopBottom:
      return RunModes<1>(p, items, plan, spread, out);
    case fsLeftRightBottomTop:
      return RunModes<2>(p, items, plan, spread, out);
    case fsRightLeftBottomTop:
      return RunModes<3>(p, items, plan, spread, out);
    case fsTopBottomLeftRight:
      return RunModes<4>(p, items, plan, spread, out);
    case fsBottomTopLeftRight:
      return RunModes<5>(p, items, plan, spread, out);
    case fsTopBottomRightLeft:
      return RunModes<6>(p, items, plan, spread, out);
    case fsBottomTopRightLeft:
      return RunModes<7>(p, items, plan, spread, out);
  }
  return {};
}

}  // namespace flow::run

namespace flow {

using namespace run;

FlowResult LayOutFlow(const FlowParams& params, std::span<FlowItem> items,
                      FlowPassBuffers* buffers) {
  FlowPassBuffers local;
  FlowPassBuffers& b = buffers != nullptr ? *buffers : local;
  const bool rowsHorizontal = IsRowStyle(params.style);

  Plan plan;
  if (params.balanced && params.autoWrap && params.minPerRow <= 1) {
    const Rect& a = params.area;
    const BalanceInput in{rowsHorizontal, rowsHorizontal ? a.Width() : a.Height(),
                          std::max(0, params.controlGap), params.maxPerRow, params.exactFit};
    if (PlanBalancedRows(in, items, b.balance, b.rowStarts))
      plan = {b.rowStarts.data(), b.rowStarts.data() + b.rowStarts.size()};
  }

  RunOut out;
  out.growers = &b.growers;
  if (!params.measureOnly && buffers != nullptr) RecordInto(out, b, params);

  Spread spread;
  if (params.maxRows > 0 && params.overflowReserve > 0) {
    // The last row makes room for an indicator only when something is cut.
    FlowParams measure = params;
    measure.measureOnly = true;
    RunOut none;
    none.growers = &b.growers;
    if (Run(measure, items, plan, {}, none).overflowCount > 0)
      spread.reserve = params.overflowReserve;
  }
  if ((params.distribution != rdStart || params.stretchRows) && !params.measureOnly) {
    // The rows' own extent comes first, from the same routine in its measuring mode.
    FlowParams measure = params;
    measure.measureOnly = true;
    RunOut none;
    none.growers = &b.growers;
    Spread reserved;
    reserved.reserve = spread.reserve;
    const FlowResult m = Run(measure, items, plan, reserved, none);
    const Wide crossSize = rowsHorizontal ? params.area.Height() : params.area.Width();
    if (m.rowCount > 0 && crossSize > m.crossExtent)
      // Stretched rows start where the growth of the rows before leaves them.
      spread = {
          params.stretchRows ? fjSpaceBetween : static_cast<TFlowJustify>(params.distribution),
          crossSize - m.crossExtent, static_cast<Wide>(m.rowCount), spread.reserve};
  }
  return Run(params, items, plan, spread, out);
}

}  // namespace flow
