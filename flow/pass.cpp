#include "flow/pass.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "flow/balance.h"
#include "flow/break_rule.h"
#include "flow/run.h"
#include "flow/share.h"

// The pass in phases (LayOutFlow at the end of this file; ReflowFlow, reflow.cpp,
// runs the same routine from a row of the last pass):
//   1. plan    - balanced rows only: the planner (balance.cpp) chooses every row start;
//   2. measure - row distribution only: a measuring run of the same routine gives the rows'
//                cross extent, and so the free cross space the rows share (Spread);
//   3. place   - RunStyle, one instance per store, style and mode, walks the items once: each
//                placed item is tested at its boundary (break_rule.h), a row closes before
//                the first that breaks, and the item joins the row at the pen; the loop for
//                stretches of waAuto entries is the same test with what it knows there;
//   4. finish  - FinishRow, as each row closes: grow, justify (share.h) and align the row's
//                items again along and across it, and record the row.
// Positions are 64-bit throughout; a placing run writes them unclamped and checks once that
// they fit in 32 bits, running again with clamps when one does not (RunModes).

namespace flow::run {

namespace {

template <int Style>
struct Axes {
  static constexpr TFlowStyle kStyle = static_cast<TFlowStyle>(Style);
  static constexpr bool kRows = IsRowStyle(kStyle);        // main axis is x
  static constexpr bool kForward = IsMainForward(kStyle);  // toward larger main
  static constexpr int kCrossStep = CrossStep(kStyle);     // +1: rows toward larger cross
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

// Records a finished row of count placed items first..last, full thickness rowThickness, whose
// items span [mainLo, mainHi) along it, starting at rowNear across, with its cross offset
// (crossDone) and the thickness it was broken with. The row's fields come as values: read from
// a RowSpan just written, their wide copy stalls on the narrower stores.
template <bool Rows>
void RecordRow(const FlowParams& p, RunOut& out, size_t first, size_t last, int64_t count,
               Wide rowThickness, Wide mainLo, Wide mainHi, Wide rowNear, Wide crossDone,
               Wide thickness) {
  const auto s = [](Wide v) { return Saturate32(v); };
  out.offsets->push_back(crossDone);
  out.thicknesses->push_back(thickness);
  // Written in place: a row built aside and copied in stalls on the copy's wide loads.
  FlowRow& r = out.rows->emplace_back();
  r.first = first;
  r.last = last;
  r.count = count;
  r.overLimit = p.maxPerRow > 0 && count > p.maxPerRow;
  const Wide crossHi = rowNear + rowThickness;
  r.bounds = Rows ? Rect{s(mainLo), s(rowNear), s(mainHi), s(crossHi)}
                  : Rect{s(rowNear), s(mainLo), s(crossHi), s(mainHi)};
}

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

// Grows, justifies and aligns a finished row and records it (when out records rows); returns
// whether it placed the row's items again. A plain store's row is only recorded. reuse: the
// justify offsets to take instead of the row's own (the last row aligned with the one before
// it); keep: receives the row's own, for the next row.
template <int Style, class Store>
bool FinishRow(const FlowParams& p, const MainAxis& m, const RowSpan& row, const Store& store,
               RunOut& out, Wide crossDone, Wide thickness, std::vector<size_t>& growers,
               const std::optional<Sharer>* reuse, std::optional<Sharer>* keep) {
  using A = Axes<Style>;
  const bool grows = row.grows && !p.measureOnly;
  if (Store::kPlain ||
      (!grows && p.justify == fjStart && p.layout == raStart && !p.itemAlignments)) {
    // Nothing to place again: the row is only recorded, with no share to work out.
    if (out.rows == nullptr) return false;
    const Wide mainLo = A::kForward ? m.nearMain : m.farMain - row.used;
    const Wide mainHi = A::kForward ? m.nearMain + row.used : m.farMain;
    const Wide rowNear = row.cross + A::kBack * row.thickness;
    RecordRow<A::kRows>(p, out, row.first, row.last, row.count, row.thickness, mainLo, mainHi,
                        rowNear, crossDone, thickness);
    return false;
  }
  if constexpr (!Store::kPlain) {
    const std::span<FlowItem> items = store.items;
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
          const Wide grown =
              it.grow > 0 ? Wide{it.grownMain} - (A::kRows ? it.width : it.height) : 0;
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
          A::Cross(it) = Saturate32(rowNear + (row.thickness - A::CrossExtent(it)) / 2 +
                                    A::NearCrossSpace(it));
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
    if (out.rows != nullptr) {
      const Wide mainLo = A::kForward ? m.nearMain + firstExtra : m.farMain - lastExtra - used;
      const Wide mainHi = A::kForward ? m.nearMain + lastExtra + used : m.farMain - firstExtra;
      RecordRow<A::kRows>(p, out, row.first, row.last, row.count, row.thickness, mainLo, mainHi,
                          rowNear, crossDone, thickness);
    }
    return grows || (p.itemAlignments && !p.measureOnly);
  }
  return false;
}

// What a placing run wrote: the placed items whose final position differs from the one they
// held ([begin, end), list indexes), and every moved unclamped position plus 2^31, or-ed: at
// or above 2^32 when one left 32 bits.
struct Moves {
  size_t begin, end = 0;
  uint64_t offsets = 0;
};

// The one placement of an item as it joins its row, at the unclamped position (main, cross),
// with its check of what moved: a position is written only where it changes, so that a pass
// that moves nothing dirties no memory.
template <bool Rows, bool Saturating, class Store>
inline void PlaceItem(const Store& store, size_t i, Wide main, Wide cross, Moves& moves) {
  // Both compared before one branch: a pass that moves nothing takes no branch here.
  const bool held =
      (main == store.template Main<Rows>(i)) & (cross == store.template Cross<Rows>(i));
  if (held) [[likely]]
    return;
  int32_t mainAt, crossAt;
  if constexpr (Saturating) {
    mainAt = Saturate32(main);
    crossAt = Saturate32(cross);
    if (mainAt == store.template Main<Rows>(i) && crossAt == store.template Cross<Rows>(i)) return;
  } else {
    // A position equal to the one held fits in 32 bits; only a moved one needs the check.
    constexpr Wide kLow = INT32_MIN;
    moves.offsets |= static_cast<uint64_t>(main - kLow) | static_cast<uint64_t>(cross - kLow);
    mainAt = static_cast<int32_t>(main);
    crossAt = static_cast<int32_t>(cross);
  }
  moves.begin = std::min(moves.begin, i);
  moves.end = std::max(moves.end, i + 1);
  store.template Put<Rows>(i, mainAt, crossAt);
}

constexpr Wide kLowest = INT32_MIN;

// The end of a block of plain controls [from, to) in one row, cross edge crossAt, whose pens
// ran from penFrom to penTo: differ, the or of each word of place held xor the word of place
// due, is zero when every control stands where it goes, provided the positions fit in 32 bits
// (each main lies between the first and last pen; crosses is the or of the crosses less
// kLowest). Else the block is placed one by one.
template <class A, bool Saturating, class Store>
inline void SettleBlock(const Store& store, size_t from, size_t to, Wide penFrom, Wide penTo,
                        uint64_t crosses, uint64_t differ, Wide crossAt, Wide gap, Moves& moved) {
  differ |= (static_cast<uint64_t>(penFrom - kLowest) | static_cast<uint64_t>(penTo - kLowest) |
             crosses) >>
            32;
  if (differ == 0) [[likely]]
    return;
  Wide pen = penFrom;
  for (size_t i = from; i < to; ++i) {
    const Wide own = store.template MainExtent<A::kRows>(i);
    const Wide thick = store.template CrossExtent<A::kRows>(i);
    PlaceItem<A::kRows, Saturating>(store, i, A::kForward ? pen : pen - own,
                                    crossAt + A::kBack * thick, moved);
    pen += A::kForward ? own + gap : -(own + gap);
  }
}

#if defined(__SSE2__)
// A block of kBlock plain controls from entry at, in four lanes at a time, when all of them
// join the row at the pen: pen and thickest are moved past them and differ set when one does
// not stand where it goes; returns true. Returns false, with nothing changed, when one does not
// fit, or a value may leave the 30 bits the lanes' sums stay exact in, or the row is empty and
// its first control has no thickness: the block is then placed one by one.
template <class A, class Store>
inline bool JoinBlock(const Store& store, size_t at, Wide& pen, Wide& thickest, Wide bound,
                      Wide gap, Wide crossAt, uint64_t& differ) {
  static_assert(Store::kBlock == 8);
  constexpr Wide kHalf = Wide{1} << 30, kSize = Wide{1} << 24;
  const auto within = [](Wide v) { return static_cast<uint64_t>(v + kHalf) < 2 * kHalf; };
  if (!within(pen) || !within(bound) || !within(crossAt) || static_cast<uint64_t>(gap) >= kSize)
    return false;
  const auto* sizes = reinterpret_cast<const __m128i*>(store.sizes.data() + at);
  const auto* places = reinterpret_cast<const __m128i*>(store.places.data() + at);
  const __m128i s0 = _mm_loadu_si128(sizes), s1 = _mm_loadu_si128(sizes + 1),
                s2 = _mm_loadu_si128(sizes + 2), s3 = _mm_loadu_si128(sizes + 3);
  // Every size in [0, 2^24).
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(
          _mm_srli_epi32(_mm_or_si128(_mm_or_si128(s0, s1), _mm_or_si128(s2, s3)), 24),
          _mm_setzero_si128())) != 0xFFFF)
    return false;
  // The x and y fields of two pairs of entries, four lanes each.
  const auto evens = [](__m128i a, __m128i b) {
    return _mm_castps_si128(
        _mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
  };
  const auto odds = [](__m128i a, __m128i b) {
    return _mm_castps_si128(
        _mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
  };
  const __m128i ownLo = A::kRows ? evens(s0, s1) : odds(s0, s1);
  const __m128i ownHi = A::kRows ? evens(s2, s3) : odds(s2, s3);
  const __m128i thickLo = A::kRows ? odds(s0, s1) : evens(s0, s1);
  const __m128i thickHi = A::kRows ? odds(s2, s3) : evens(s2, s3);
  if (thickest <= 0 && _mm_cvtsi128_si32(thickLo) <= 0) return false;
  // The pen before each control: the sums of the steps before it.
  const __m128i gaps = _mm_set1_epi32(static_cast<int32_t>(gap));
  const auto sums = [](__m128i v) {
    v = _mm_add_epi32(v, _mm_slli_si128(v, 4));
    return _mm_add_epi32(v, _mm_slli_si128(v, 8));
  };
  const __m128i stepLo = _mm_add_epi32(ownLo, gaps), stepHi = _mm_add_epi32(ownHi, gaps);
  const __m128i sumLo = sums(stepLo);
  const __m128i sumHi = _mm_add_epi32(sums(stepHi), _mm_shuffle_epi32(sumLo, 0xFF));
  const __m128i from = _mm_set1_epi32(static_cast<int32_t>(pen));
  __m128i penLo, penHi, mainLo, mainHi, breakLo, breakHi;
  if constexpr (A::kForward) {
    penLo = _mm_add_epi32(from, _mm_sub_epi32(sumLo, stepLo));
    penHi = _mm_add_epi32(from, _mm_sub_epi32(sumHi, stepHi));
    mainLo = penLo, mainHi = penHi;
    const __m128i edge = _mm_set1_epi32(static_cast<int32_t>(bound - 1));
    breakLo = _mm_cmpgt_epi32(_mm_add_epi32(penLo, ownLo), edge);
    breakHi = _mm_cmpgt_epi32(_mm_add_epi32(penHi, ownHi), edge);
  } else {
    penLo = _mm_sub_epi32(from, _mm_sub_epi32(sumLo, stepLo));
    penHi = _mm_sub_epi32(from, _mm_sub_epi32(sumHi, stepHi));
    mainLo = _mm_sub_epi32(penLo, ownLo), mainHi = _mm_sub_epi32(penHi, ownHi);
    const __m128i edge = _mm_set1_epi32(static_cast<int32_t>(bound + 1));
    breakLo = _mm_cmpgt_epi32(edge, mainLo);
    breakHi = _mm_cmpgt_epi32(edge, mainHi);
  }
  unsigned breaks = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(breakLo))) |
                    static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(breakHi))) << 4;
  if (thickest <= 0) breaks &= ~1u;  // an empty row takes its first control whole
  if (breaks != 0) return false;
  const __m128i row = _mm_set1_epi32(static_cast<int32_t>(crossAt));
  const auto most = [](__m128i a, __m128i b) {
    return _mm_xor_si128(b, _mm_and_si128(_mm_xor_si128(a, b), _mm_cmpgt_epi32(a, b)));
  };
  const auto largest = [&](__m128i lo, __m128i hi) {
    __m128i m = most(lo, hi);
    m = most(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
    m = most(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
    return Wide{_mm_cvtsi128_si32(m)};
  };
  const auto heldMain = [&](int half) {
    const __m128i a = _mm_loadu_si128(places + 2 * half),
                  b = _mm_loadu_si128(places + 2 * half + 1);
    return A::kRows ? evens(a, b) : odds(a, b);
  };
  const auto heldCross = [&](int half) {
    const __m128i a = _mm_loadu_si128(places + 2 * half),
                  b = _mm_loadu_si128(places + 2 * half + 1);
    return A::kRows ? odds(a, b) : evens(a, b);
  };
  // Nothing here waits on where the pen ends but the one sum.
  const __m128i crossLo = A::kBack == 0 ? row : _mm_sub_epi32(row, thickLo);
  const __m128i crossHi = A::kBack == 0 ? row : _mm_sub_epi32(row, thickHi);
  const __m128i off = _mm_or_si128(
      _mm_or_si128(_mm_xor_si128(heldMain(0), mainLo), _mm_xor_si128(heldCross(0), crossLo)),
      _mm_or_si128(_mm_xor_si128(heldMain(1), mainHi), _mm_xor_si128(heldCross(1), crossHi)));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(off, _mm_setzero_si128())) != 0xFFFF) differ = 1;
  thickest = std::max(thickest, largest(thickLo, thickHi));
  const Wide total = _mm_cvtsi128_si32(_mm_shuffle_epi32(sumHi, 0xFF));
  pen += A::kForward ? total : -total;
  return true;
}
#endif

// One routine breaks, measures and places, so that a measure can never disagree with the
// placement it predicts, over either store (a plain one compiles without chains, limits,
// plans and placing rows again). Planned takes the breaks from the plan; Place writes
// positions (off in the measuring mode). Saturating clamps every position to 32 bits; without
// it positions are written cut to 32 bits and *outOfRange tells whether some position needed
// the clamp.
template <int Style, class Store, bool Planned, bool Place, bool Saturating>
FlowResult RunStyle(const FlowParams& p, const Store& store, Plan plan, Spread spread, RunOut& out,
                    bool* outOfRange) {
  using A = Axes<Style>;
  constexpr bool kPlain = Store::kPlain;
  static_assert(!(kPlain && Planned));
  const Rect& r = p.area;
  MainAxis m;
  m.nearMain = A::kRows ? r.left : r.top;
  m.farMain = A::kRows ? r.right : r.bottom;
  m.mainSize = m.farMain - m.nearMain;
  m.gap = std::max(0, p.controlGap);
  const Wide startCross =
      A::kRows ? (A::kCrossStep > 0 ? r.top : r.bottom) : (A::kCrossStep > 0 ? r.left : r.right);
  const Wide rowGap = std::max(0, p.rowGap);
  const size_t count = store.Count();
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
  const bool spreads = !kPlain && spread.rows > 0;
  Sharer rowShare(spread.rule, spread.free, spread.rows + (p.stretchRows ? 1 : 0));
  // Rows that stretch across: row k grows by stretchShare.At(k + 1) - At(k).
  const Sharer stretchShare(fjSpaceBetween, p.stretchRows ? spread.free : 0, spread.rows + 1);
  const auto stretchOf = [&](size_t k) -> Wide {
    return !kPlain && p.stretchRows && spread.rows > 0
               ? stretchShare.At(static_cast<Wide>(k) + 1) - stretchShare.At(static_cast<Wide>(k))
               : 0;
  };
  std::optional<Sharer> previousShare;  // the justify offsets of the row before
  bool finalRow = false;
  auto rowCross = [&] {
    Wide offset = crossDone;
    if (spreads) offset += rowShare.Next();
    return startCross + A::kCrossStep * offset;
  };
  Wide cross = rowCross();  // the current row's starting cross edge

  // Only the loop's writes are compared; a row that FinishRow places again counts as moved
  // throughout.
  const bool rowsPlacedAgain =
      !kPlain && (p.justify != fjStart || p.layout != raStart || p.itemAlignments || p.stretchRows);
  Moves moved{count};

  // Under maxRows, the row that closes last: the items from cutFrom on are not placed.
  const bool capped = !kPlain && p.maxRows > 0;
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
  auto finishRow = [&] {
    const RowSpan span{first, last,      inRow, next - m.gap, thickness + stretchOf(rowIndex),
                       cross, grows != 0};
    const bool aligned = finalRow && p.lastRow == LastRow::kAligned;
    if (FinishRow<Style>(p, axisOf(rowIndex), span, store, out, crossDone, thickness, growers,
                         aligned ? &previousShare : nullptr, &previousShare) &&
        Place) {
      moved.begin = std::min(moved.begin, first);
      moved.end = std::max(moved.end, last + 1);
    }
  };
  // A row closes just before item i joins the next one as its first.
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
    if (resume != nullptr && resume->Ends(i, crossDone, count)) end = i;
  };
  // Item i (it, in the list of FlowItem items), of extents own along and thick across, joins
  // the row at the pen.
  auto join = [&](const auto& items, size_t i, FlowItem& it, Wide own, Wide thick) {
    last = i;
    thickness = std::max(thickness, thick);
    grows |= it.grow;
    if constexpr (Place) {
      const Wide pen = A::kForward ? m.nearMain + next : m.farMain - next - own;
      PlaceItem<A::kRows, Saturating>(items, i, pen + A::NearMainSpace(it),
                                      cross + A::kBack * thick + A::NearCrossSpace(it), moved);
    }
    next += own + m.gap;
    ++inRow;
  };

  // Without a row limit, a plan or AutoWrap off, a boundary between two entries whose rules
  // are both waAuto breaks exactly when the row counts as not empty and the control does not
  // fit; the loop over waAuto stretches takes every such stretch, the general loop the rest.
  // A plain store is one stretch.
  constexpr bool kBlocked = requires {
    Store::kBlock;
  }
  &&Place && !Saturating;
  const bool simple =
      kPlain || (!Planned && p.autoWrap && p.maxPerRow <= 0 && p.minPerRow <= 1 && p.maxRows <= 0);
  size_t i = resume ? resume->from : 0;
  first = last = i;
  while (first < count && store.Kind(first) != ItemKind::kPlaced) ++first;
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
      uint32_t factors = grows;
      size_t at = i, stop = end, lastAt = last;
      // The entries before at that are not the row's placed controls: the row holds at - unplaced.
      auto unplaced = static_cast<int64_t>(at) - inRow;
      const Store local = store;  // seen by no closure: its pointers stay in registers
      auto share = [&] {
        next = A::kForward ? pen - m.nearMain : m.farMain - pen;
        thickness = thickest, inRow = static_cast<int64_t>(at) - unplaced, grows = factors;
        last = lastAt;
        i = at;
      };
      // A row closes before entry at, which opens the next.
      auto breakRow = [&] {
        share();
        closeRow(at);
        pen = penOf(next), thickest = thickness, crossAt = cross, factors = grows;
        unplaced = static_cast<int64_t>(at) - inRow;
        stop = end;
      };
      for (; at < stop; ++at) {
        if constexpr (kBlocked) {
          // Blocks of plain controls: their flags read as one word, and whether each stands
          // where it goes checked as one word or-ed over the block (up to a row's close), the
          // block placed again one by one only when some differ.
          while (stop - at >= Store::kBlock && local.BlockPlain(at)) {
            const Wide penFrom = pen;
            const uint64_t crossWord = Store::template Pack<A::kRows>(0, crossAt);
            uint64_t differ = 0, crosses = 0;
            size_t k = 0;
            bool joined = false;  // the whole block, in lanes
#if defined(__SSE2__)
            joined = JoinBlock<A>(local, at, pen, thickest, bound, gap, crossAt, differ);
#endif
            if (joined) {
              k = Store::kBlock;
            } else {
#pragma GCC unroll 8
              for (; k < Store::kBlock; ++k) {
                const Wide own = local.template MainExtent<A::kRows>(at + k);
                const Wide thick = local.template CrossExtent<A::kRows>(at + k);
                if (__builtin_expect(A::kForward ? pen + own >= bound : pen - own <= bound, 0) &&
                    thickest > 0)
                  break;
                thickest = std::max(thickest, thick);
                const Wide mainOf = A::kForward ? pen : pen - own;
                if constexpr (A::kBack == 0) {
                  differ |= local.Packed(at + k) ^
                            (Store::template Pack<A::kRows>(mainOf, 0) | crossWord);
                } else {
                  const Wide crossOf = crossAt + A::kBack * thick;
                  crosses |= static_cast<uint64_t>(crossOf - kLowest);
                  differ |= local.Packed(at + k) ^ Store::template Pack<A::kRows>(mainOf, crossOf);
                }
                pen += A::kForward ? own + gap : -(own + gap);
              }
            }
            if (A::kBack == 0) crosses = static_cast<uint64_t>(crossAt - kLowest);
            SettleBlock<A, Saturating>(local, at, at + k, penFrom, pen, crosses, differ, crossAt,
                                       gap, moved);
            if (k > 0) lastAt = at + k - 1;
            at += k;
            if (k == Store::kBlock) continue;
            breakRow();
            if (at == stop) break;
          }
          if (at == stop) break;
        }
        if (!local.Plain(at)) [[unlikely]] {
          if constexpr (!kPlain) {
            if (local.Rule(at) != waAuto) break;
          } else if constexpr (Store::kChecked) {
            if (!local.Skips(at)) {
              out.refused = true;
              stop = end = at;
              break;
            }
          }
          ++unplaced;
          continue;  // no control, or a hidden one
        }
        const Wide own = local.template MainExtent<A::kRows>(at);
        const Wide thick = local.template CrossExtent<A::kRows>(at);
        if (__builtin_expect(rule::BreaksBeforeAutoAt<A::kForward>(thickest > 0, pen, own, bound),
                             0)) {
          breakRow();
          if (at == stop) break;
        }
        lastAt = at;
        thickest = std::max(thickest, thick);
        factors |= local.Grow(at);
        if constexpr (Place)
          PlaceItem<A::kRows, Saturating>(
              local, at,
              (A::kForward ? pen : pen - own) + local.template NearMainSpace<A::kRows>(at),
              crossAt + A::kBack * thick + local.template NearCrossSpace<A::kRows>(at), moved);
        pen += A::kForward ? own + gap : -(own + gap);
      }
      share();
    }
    if constexpr (!kPlain) {
      const Store local = store;  // seen by no closure: its pointer stays in a register
      const std::span<FlowItem> items = local.items;
      const int64_t limit = rule::RowLimit(p.maxPerRow);
      for (; i < end; ++i) {
        // The loop over waAuto stretches stops only at an entry with a rule, so i - 1 exists.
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
            breakHere = rule::MayBreak(row, before, p.autoWrap) &&
                        (before == waForce || inRow >= p.minPerRow) &&
                        rule::MustBreak(
                            row, before, rule::TestGroup<A::kRows>(items, i, before, own, m.gap),
                            m.gap, axisOf(rowIndex).mainSize + (p.exactFit ? 1 : 0), limit);
          }
          if (breakHere) {
            closeRow(i);
            if (i == end) break;
          }
        }
        join(local, i, it, own, thick);
      }
    }
  }

  FlowResult result;
  if constexpr (Store::kChecked) {
    if (out.refused) {
      result.movedBegin = moved.begin, result.movedEnd = moved.end;
      return result;
    }
  }
  if constexpr (!Saturating) {
    if (moved.offsets >> 32 != 0) {
      *outOfRange = true;
      return result;
    }
  }
  finalRow = true;
  if (inRow > 0 && !cut) finishRow();
  if (cut) {
    result.overflowFrom = cutFrom;
    for (size_t k = cutFrom; k < count; ++k)
      result.overflowCount += store.Kind(k) == ItemKind::kPlaced ? 1 : 0;
  }
  if (Place && rowsPlacedAgain) {
    result.movedBegin = 0;
    result.movedEnd = count;
  } else if (moved.begin < moved.end) {
    result.movedBegin = moved.begin;
    result.movedEnd = moved.end;
  }
  if (inRow == 0) return result;  // nothing placed, or a resumed run that ended early
  result.crossExtent = crossDone + thickness;
  result.rowCount = rowIndex + 1;
  return result;
}

template <int Style, class Store, bool Planned>
FlowResult RunModes(const FlowParams& p, const Store& items, Plan plan, Spread spread,
                    RunOut& out) {
  if (p.measureOnly)
    return RunStyle<Style, Store, Planned, false, true>(p, items, plan, spread, out, nullptr);
  // Positions nearly always fit in 32 bits; checking that once for the whole pass is cheaper
  // than clamping each, and a pass where one does not is run again with clamps.
  bool outOfRange = false;
  const FlowResult fast =
      RunStyle<Style, Store, Planned, true, false>(p, items, plan, spread, out, &outOfRange);
  if (!outOfRange || out.refused) return fast;
  if (out.rows != nullptr) {
    out.rows->clear();
    out.offsets->clear();
    out.thicknesses->clear();
  }
  if (out.resume != nullptr) {
    out.resume->matched = 0;
    out.resume->stoppedAt = items.Count();
    out.resume->cut = false;
  }
  FlowResult result =
      RunStyle<Style, Store, Planned, true, true>(p, items, plan, spread, out, nullptr);
  // The first run overwrote the positions the items held.
  result.movedBegin = 0;
  result.movedEnd = items.Count();
  return result;
}

template <int Style, class Store>
FlowResult RunPlanned(const FlowParams& p, const Store& items, Plan plan, Spread spread,
                      RunOut& out) {
  if constexpr (!Store::kPlain)
    if (plan.next != nullptr) return RunModes<Style, Store, true>(p, items, plan, spread, out);
  return RunModes<Style, Store, false>(p, items, plan, spread, out);
}

}  // namespace

template <class Store>
FlowResult Run(const FlowParams& p, const Store& items, Plan plan, Spread spread, RunOut& out) {
  switch (p.style) {
    case fsLeftRightTopBottom:
      return RunPlanned<0>(p, items, plan, spread, out);
    case fsRightLeftTopBottom:
      return RunPlanned<1>(p, items, plan, spread, out);
    case fsLeftRightBottomTop:
      return RunPlanned<2>(p, items, plan, spread, out);
    case fsRightLeftBottomTop:
      return RunPlanned<3>(p, items, plan, spread, out);
    case fsTopBottomLeftRight:
      return RunPlanned<4>(p, items, plan, spread, out);
    case fsBottomTopLeftRight:
      return RunPlanned<5>(p, items, plan, spread, out);
    case fsTopBottomRightLeft:
      return RunPlanned<6>(p, items, plan, spread, out);
    case fsBottomTopRightLeft:
      return RunPlanned<7>(p, items, plan, spread, out);
  }
  return {};
}

template <class Store>
FlowResult Whole(const FlowParams& params, const Store& items, FlowPassBuffers* buffers) {
  FlowPassBuffers local;
  FlowPassBuffers& b = buffers != nullptr ? *buffers : local;
  RunOut out;
  out.growers = &b.growers;
  if (!params.measureOnly && buffers != nullptr) RecordInto(out, b, params);
  if constexpr (Store::kPlain) {
    return Run(params, items, {}, {}, out);
  } else {
    const bool rowsHorizontal = IsRowStyle(params.style);
    Plan plan;
    if (params.balanced && params.autoWrap && params.minPerRow <= 1) {
      const Rect& a = params.area;
      const BalanceInput in{rowsHorizontal, rowsHorizontal ? a.Width() : a.Height(),
                            std::max(0, params.controlGap), params.maxPerRow, params.exactFit};
      if (PlanBalancedRows(in, items.items, b.balance, b.rowStarts))
        plan = {b.rowStarts.data(), b.rowStarts.data() + b.rowStarts.size()};
    }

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
}

template FlowResult Run(const FlowParams&, const WideItems&, Plan, Spread, RunOut&);
template FlowResult Run(const FlowParams&, const NarrowItems&, Plan, Spread, RunOut&);
template FlowResult Run(const FlowParams&, const PlainItems&, Plan, Spread, RunOut&);
template FlowResult Whole(const FlowParams&, const WideItems&, FlowPassBuffers*);
template FlowResult Whole(const FlowParams&, const NarrowItems&, FlowPassBuffers*);

}  // namespace flow::run

namespace flow {

FlowResult LayOutFlow(const FlowParams& params, std::span<FlowItem> items,
                      FlowPassBuffers* buffers) {
  if (run::NarrowParams(params) && !params.measureOnly) {
    // Items that turn out plain are placed as the engine's narrow record is; at the first one
    // that is not, the pass starts again over every field, which finds the positions already
    // written before it as they were to be: what moved is what either run moved.
    run::RunOut out;
    std::vector<size_t> growers;  // none grow
    out.growers = &growers;
    if (buffers != nullptr) run::RecordInto(out, *buffers, params);
    const FlowResult plain = run::Run(params, run::PlainItems{{items}, {}}, {}, {}, out);
    if (!out.refused) return plain;
    FlowResult r = run::Whole(params, run::WideItems{items}, buffers);
    if (plain.movedBegin < plain.movedEnd) {
      r.movedBegin =
          r.movedBegin < r.movedEnd ? std::min(r.movedBegin, plain.movedBegin) : plain.movedBegin;
      r.movedEnd = std::max(r.movedEnd, plain.movedEnd);
    }
    return r;
  }
  return run::Whole(params, run::WideItems{items}, buffers);
}

}  // namespace flow
