#include "flowpanel/flow_layout.h"

#include <algorithm>

namespace flow {

namespace {

// All pass arithmetic is 64-bit: an outer extent alone can exceed 32 bits, and a pen that
// sums extents of up to 2^31 entries of at most 2^34 each stays far inside 64 bits.
using Wide = int64_t;

constexpr int kStepX[8] = {1, -1, 1, -1, 1, 1, -1, -1};
constexpr int kStepY[8] = {1, 1, -1, -1, 1, -1, 1, -1};
constexpr int kBackY[8] = {0, 0, -1, -1, 0, 0, 0, 0};
constexpr int kBackX[8] = {0, 0, 0, 0, 0, 0, -1, -1};

constexpr bool Chains(TWrapAfter w) { return w == waAvoid || w == waForbid; }

template <int Style>
struct Axes {
  static constexpr bool kRowsHorizontal = Style < 4;  // main axis is x
  static constexpr bool kForward = Style % 2 == 0;    // controls advance toward larger main
  static constexpr int kCrossStep = kRowsHorizontal ? kStepY[Style] : kStepX[Style];
  static constexpr int kBackX = flow::kBackX[Style];
  static constexpr int kBackY = flow::kBackY[Style];

  static Wide MainExtent(const FlowItem& it) {
    return kRowsHorizontal ? it.OuterWidth() : it.OuterHeight();
  }
  static Wide CrossExtent(const FlowItem& it) {
    return kRowsHorizontal ? it.OuterHeight() : it.OuterWidth();
  }
};

// Shifts the placed items first..last of a finished row across it. crossPos is the row's
// starting edge; rows that advance toward smaller coordinates span back from it.
template <int Style>
void LayOutRow(std::span<FlowItem> items, size_t first, size_t last, Wide thickness,
               Wide crossPos, TTextLayout layout) {
  using A = Axes<Style>;
  if (layout == tlTop || first > last) return;
  const Wide rowNear = A::kCrossStep > 0 ? crossPos : crossPos - thickness;
  for (size_t i = first; i <= last; ++i) {
    FlowItem& it = items[i];
    if (it.kind != ItemKind::kPlaced) continue;
    const Wide nearSpace = Wide{A::kRowsHorizontal ? it.spaceTop : it.spaceLeft} + it.around;
    const Wide farSpace = Wide{A::kRowsHorizontal ? it.spaceBottom : it.spaceRight} + it.around;
    const Wide size = A::kRowsHorizontal ? it.height : it.width;
    Wide pos;
    if (layout == tlCenter) {
      // Signed division truncates toward zero, also for items thicker than the row.
      pos = rowNear + (thickness - A::CrossExtent(it)) / 2 + nearSpace;
    } else if (A::kCrossStep > 0) {
      pos = rowNear + thickness - size - farSpace;
    } else {
      pos = rowNear + nearSpace;  // the far edge of an upward/leftward row is its near side
    }
    (A::kRowsHorizontal ? it.top : it.left) = tk::Saturate32(pos);
  }
}

template <int Style>
void LayOutStyle(const FlowParams& p, std::span<FlowItem> items) {
  using A = Axes<Style>;
  const tk::TRect& r = p.area;
  const Wide nearMain = A::kRowsHorizontal ? r.left : r.top;
  const Wide farMain = A::kRowsHorizontal ? r.right : r.bottom;
  const Wide startX = (Style == 1 || Style == 3 || Style == 6 || Style == 7) ? r.right : r.left;
  const Wide startY = (Style == 2 || Style == 3 || Style == 5 || Style == 7) ? r.bottom : r.top;
  Wide main = A::kRowsHorizontal ? startX : startY;
  Wide cross = A::kRowsHorizontal ? startY : startX;
  Wide thickness = 0;
  size_t rowStart = 0;
  const size_t count = items.size();

  for (size_t i = 0; i < count; ++i) {
    FlowItem& it = items[i];
    if (it.kind != ItemKind::kPlaced) continue;
    const TWrapAfter before = i > 0 ? items[i - 1].wrapAfter : waAuto;
    const bool forceBefore = before == waForce;
    const bool forbidBefore = before == waForbid;
    const Wide own = A::MainExtent(it);

    // A chain head measures its whole chain; entries inside a chain are measured by their
    // head only, so every entry is summed once and the pass stays linear.
    Wide group = own;
    if (!forceBefore && !Chains(before)) {
      for (size_t j = i; j + 1 < count && Chains(items[j].wrapAfter); ++j)
        if (items[j + 1].kind != ItemKind::kEmpty) group += A::MainExtent(items[j + 1]);
    }

    const bool mayBreak = thickness > 0 && p.autoWrap && !forbidBefore;
    if constexpr (A::kForward) {
      if (mayBreak && (forceBefore || main + group >= farMain)) {
        LayOutRow<Style>(items, rowStart, i - 1, thickness, cross, p.layout);
        cross += A::kCrossStep * thickness;
        thickness = 0;
        rowStart = i;
        main = nearMain;
      }
    } else {
      if (mayBreak && (forceBefore || main - group <= nearMain)) {
        LayOutRow<Style>(items, rowStart, i - 1, thickness, cross, p.layout);
        cross += A::kCrossStep * thickness;
        thickness = 0;
        rowStart = i;
        main = farMain - own;
      } else {
        main -= own;
      }
    }

    thickness = std::max(thickness, A::CrossExtent(it));
    const Wide x = A::kRowsHorizontal ? main : cross;
    const Wide y = A::kRowsHorizontal ? cross : main;
    it.left = tk::Saturate32(x + A::kBackX * it.OuterWidth() + it.spaceLeft + it.around);
    it.top = tk::Saturate32(y + A::kBackY * it.OuterHeight() + it.spaceTop + it.around);
    if constexpr (A::kForward) main += own;
  }
  if (count > 0) LayOutRow<Style>(items, rowStart, count - 1, thickness, cross, p.layout);
}

}  // namespace

void LayOutFlow(const FlowParams& params, std::span<FlowItem> items) {
  switch (params.style) {
    case fsLeftRightTopBottom: return LayOutStyle<0>(params, items);
    case fsRightLeftTopBottom: return LayOutStyle<1>(params, items);
    case fsLeftRightBottomTop: return LayOutStyle<2>(params, items);
    case fsRightLeftBottomTop: return LayOutStyle<3>(params, items);
    case fsTopBottomLeftRight: return LayOutStyle<4>(params, items);
    case fsBottomTopLeftRight: return LayOutStyle<5>(params, items);
    case fsTopBottomRightLeft: return LayOutStyle<6>(params, items);
    case fsBottomTopRightLeft: return LayOutStyle<7>(params, items);
  }
}

}  // namespace flow
