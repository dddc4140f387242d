#include "flowpanel/flow_layout.h"

#include <algorithm>

#include "flowpanel/flow_balance.h"
#include "flowpanel/flow_break_rule.h"

namespace flow {

namespace {

using rule::Wide;

constexpr int kStepX[8] = {1, -1, 1, -1, 1, 1, -1, -1};
constexpr int kStepY[8] = {1, 1, -1, -1, 1, -1, 1, -1};

template <int Style>
struct Axes {
  static constexpr bool kRows = Style < 4;          // main axis is x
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

// free * num / den rounded down, for 0 <= free, 0 <= num <= den, without overflow.
Wide Part(Wide free, Wide num, Wide den) {
  const auto rest = static_cast<uint64_t>(free % den) * static_cast<uint64_t>(num);
  return free / den * num + static_cast<Wide>(rest / static_cast<uint64_t>(den));
}

// Offset of the k-th of n things (controls of a row, or rows) that share free (> 0) space by a
// justify rule; TRowDistribution has the same values in the same order.
Wide Share(TFlowJustify rule, Wide free, Wide k, Wide n) {
  switch (rule) {
    case fjStart:
      return 0;
    case fjCenter:
      return free / 2;
    case fjEnd:
      return free;
    case fjSpaceBetween:
      return n > 1 ? Part(free, k, n - 1) : 0;
    case fjSpaceAround:
      return Part(free, 2 * k + 1, 2 * n);
    case fjSpaceEvenly:
      return Part(free, k + 1, n + 1);
  }
  return 0;
}

struct Plan {
  const size_t* next = nullptr;  // list index of the next row start, or nullptr for greedy
  const size_t* end = nullptr;
};

// Distribution of free cross space: rows' count and the free space, when it is shared.
struct Spread {
  TFlowJustify rule = fjStart;
  Wide free = 0;
  Wide rows = 0;
};

// One routine breaks, measures and places, so that a measure can never disagree with the
// placement it predicts.
template <int Style>
FlowResult RunStyle(const FlowParams& p, std::span<FlowItem> items, Plan plan, Spread spread,
                    std::vector<FlowRow>* rows) {
  using A = Axes<Style>;
  const tk::TRect& r = p.area;
  const Wide nearMain = A::kRows ? r.left : r.top;
  const Wide farMain = A::kRows ? r.right : r.bottom;
  const Wide mainSize = farMain - nearMain;
  const Wide startCross =
      A::kRows ? (A::kCrossStep > 0 ? r.top : r.bottom) : (A::kCrossStep > 0 ? r.left : r.right);
  const Wide gap = std::max(0, p.controlGap);
  const Wide rowGap = std::max(0, p.rowGap);
  const bool place = !p.measureOnly;
  const bool justify = p.justify != fjStart;
  const size_t count = items.size();

  Wide used = 0;       // main extent of the current row so far, gaps included
  int64_t inRow = 0;   // placed controls in the current row
  Wide thickness = 0;  // largest cross extent in the current row
  Wide crossDone = 0;  // thicknesses and row gaps of the finished rows
  size_t rowIndex = 0, rowFirst = 0, rowLast = 0;
  Wide cross = startCross;  // the current row's starting cross edge

  // Applies justify and row alignment to the finished row and records it.
  auto finishRow = [&] {
    const Wide free = mainSize - used;
    const bool shift = justify && free > 0;
    Wide firstExtra = 0, lastExtra = 0;
    if (shift) lastExtra = Share(p.justify, free, inRow - 1, inRow);
    if (shift) firstExtra = Share(p.justify, free, 0, inRow);
    if (place && (shift || p.layout != tlTop)) {
      const Wide rowNear = cross + A::kBack * thickness;
      Wide run = 0;
      int64_t k = 0;
      for (size_t i = rowFirst; i <= rowLast; ++i) {
        FlowItem& it = items[i];
        if (it.kind != ItemKind::kPlaced) continue;
        if (shift) {
          const Wide own = A::MainExtent(it);
          const Wide extra = Share(p.justify, free, k++, inRow);
          const Wide pen = A::kForward ? nearMain + extra + run : farMain - extra - run - own;
          A::Main(it) = tk::Saturate32(pen + A::NearMainSpace(it));
          run += own + gap;
        }
        if (p.layout == tlCenter) {
          // Signed division truncates toward zero, also for items thicker than the row.
          A::Cross(it) = tk::Saturate32(rowNear + (thickness - A::CrossExtent(it)) / 2 +
                                        A::NearCrossSpace(it));
        } else if (p.layout == tlBottom && A::kCrossStep > 0) {
          const Wide size = A::kRows ? it.height : it.width;
          const Wide farSpace = Wide{A::kRows ? it.spaceBottom : it.spaceRight} + it.around;
          A::Cross(it) = tk::Saturate32(rowNear + thickness - size - farSpace);
        } else if (p.layout == tlBottom) {
          // The far edge of an upward/leftward row is its near side.
          A::Cross(it) = tk::Saturate32(rowNear + A::NearCrossSpace(it));
        }
      }
    }
    if (rows != nullptr) {
      const Wide mainLo = A::kForward ? nearMain + firstExtra : farMain - lastExtra - used;
      const Wide mainHi = A::kForward ? nearMain + lastExtra + used : farMain - firstExtra;
      const Wide crossLo = cross + A::kBack * thickness;
      const Wide crossHi = crossLo + thickness;
      FlowRow row;
      row.first = rowFirst;
      row.last = rowLast;
      row.count = inRow;
      row.overLimit = p.maxPerRow > 0 && inRow > p.maxPerRow;
      const auto s = [](Wide v) { return tk::Saturate32(v); };
      row.bounds = A::kRows ? tk::TRect{s(mainLo), s(crossLo), s(mainHi), s(crossHi)}
                            : tk::TRect{s(crossLo), s(mainLo), s(crossHi), s(mainHi)};
      rows->push_back(row);
    }
  };
  auto startRow = [&] {
    Wide offset = crossDone;
    if (spread.rows > 0) offset += Share(spread.rule, spread.free, Wide(rowIndex), spread.rows);
    cross = startCross + A::kCrossStep * offset;
  };

  startRow();
  for (size_t i = 0; i < count; ++i) {
    FlowItem& it = items[i];
    if (it.kind != ItemKind::kPlaced) continue;
    const TWrapAfter before = i > 0 ? items[i - 1].wrapAfter : waAuto;

    bool breakHere;
    if (plan.next != nullptr) {
      breakHere = plan.next != plan.end && *plan.next == i;
      if (breakHere) ++plan.next;
    } else {
      const rule::RowState row{used, inRow, thickness > 0};
      breakHere = rule::MayBreak(row, before, p.autoWrap) &&
                  rule::MustBreak(row, before, rule::TestGroup<A::kRows>(items, i, before, gap),
                                  gap, mainSize, p.maxPerRow);
    }
    if (breakHere) {
      finishRow();
      crossDone += thickness + rowGap;
      ++rowIndex;
      startRow();
      used = 0;
      inRow = 0;
      thickness = 0;
    }
    if (inRow == 0) rowFirst = i;
    rowLast = i;

    const Wide own = A::MainExtent(it);
    const Wide lead = inRow > 0 ? gap : 0;
    thickness = std::max(thickness, A::CrossExtent(it));
    if (place) {
      const Wide pen = A::kForward ? nearMain + used + lead : farMain - used - lead - own;
      A::Main(it) = tk::Saturate32(pen + A::NearMainSpace(it));
      A::Cross(it) = tk::Saturate32(cross + A::kBack * A::CrossExtent(it) + A::NearCrossSpace(it));
    }
    used += lead + own;
    ++inRow;
  }

  FlowResult result;
  if (inRow == 0) return result;  // nothing placed
  finishRow();
  result.crossExtent = crossDone + thickness;
  result.rowCount = rowIndex + 1;
  return result;
}

FlowResult Run(const FlowParams& p, std::span<FlowItem> items, Plan plan, Spread spread,
               std::vector<FlowRow>* rows) {
  switch (p.style) {
    case fsLeftRightTopBottom:
      return RunStyle<0>(p, items, plan, spread, rows);
    case fsRightLeftTopBottom:
      return RunStyle<1>(p, items, plan, spread, rows);
    case fsLeftRightBottomTop:
      return RunStyle<2>(p, items, plan, spread, rows);
    case fsRightLeftBottomTop:
      return RunStyle<3>(p, items, plan, spread, rows);
    case fsTopBottomLeftRight:
      return RunStyle<4>(p, items, plan, spread, rows);
    case fsBottomTopLeftRight:
      return RunStyle<5>(p, items, plan, spread, rows);
    case fsTopBottomRightLeft:
      return RunStyle<6>(p, items, plan, spread, rows);
    case fsBottomTopRightLeft:
      return RunStyle<7>(p, items, plan, spread, rows);
  }
  return {};
}

}  // namespace

FlowResult LayOutFlow(const FlowParams& params, std::span<FlowItem> items,
                      FlowPassBuffers* buffers) {
  FlowPassBuffers local;
  FlowPassBuffers& b = buffers != nullptr ? *buffers : local;
  const bool rowsHorizontal = static_cast<int>(params.style) < 4;

  Plan plan;
  if (params.balanced && params.autoWrap) {
    const tk::TRect& a = params.area;
    const BalanceInput in{rowsHorizontal, rowsHorizontal ? a.Width() : a.Height(),
                          std::max(0, params.controlGap), params.maxPerRow};
    if (PlanBalancedRows(in, items, b.balance, b.rowStarts))
      plan = {b.rowStarts.data(), b.rowStarts.data() + b.rowStarts.size()};
  }

  std::vector<FlowRow>* rows = nullptr;
  if (!params.measureOnly && buffers != nullptr) {
    rows = &b.rows;
    rows->clear();
  }

  Spread spread;
  if (params.distribution != rdStart && !params.measureOnly) {
    // The rows' own extent comes first, from the same routine in its measuring mode.
    FlowParams measure = params;
    measure.measureOnly = true;
    const FlowResult m = Run(measure, items, plan, {}, nullptr);
    const Wide crossSize = rowsHorizontal ? params.area.Height() : params.area.Width();
    if (m.rowCount > 0 && crossSize > m.crossExtent)
      spread = {static_cast<TFlowJustify>(params.distribution), crossSize - m.crossExtent,
                static_cast<Wide>(m.rowCount)};
  }
  return Run(params, items, plan, spread, rows);
}

}  // namespace flow
