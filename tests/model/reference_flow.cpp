/*
 * Places a panel's entries one after another along a moving pen, and separately works out the size
 * such a panel needs. FlowPlacements sets up one Pass, whose Run steps the pen, breaks rows and
 * records unclamped positions; FinishRow then shifts each completed row's controls across it by
 * the alignment. In column styles the same code treats a column as the row. Run has to finish
 * before the recorded positions are read. PreferredSize moves no pen and measures the children
 * where they stand.
 */
#include "reference_flow.h"

#include <algorithm>
#include <limits>

namespace reference {

int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Each edge saturates by itself, and a frame wider than half the area leaves the edges crossed:
// 0..100 with a frame of 60 becomes 60..40.
Rect64 Inset(const Rect64& a, int64_t frame) {
  return {Clamp32(a.left + frame), Clamp32(a.top + frame), Clamp32(a.right - frame),
          Clamp32(a.bottom - frame)};
}

namespace {

// Direction tables, indexed by style.
constexpr int kStepX[8] = {1, -1, 1, -1, 1, 1, -1, -1};
constexpr int kStepY[8] = {1, 1, -1, -1, 1, -1, 1, -1};
// Where the pen marks the far side of a row, the control is set back by its whole outer extent. In
// style 2, a pen at 150 and an outer height of 25 start the outer box at 125.
constexpr int kBackY[8] = {0, 0, -1, -1, 0, 0, 0, 0};
constexpr int kBackX[8] = {0, 0, 0, 0, 0, 0, -1, -1};

int64_t OuterWidth(const Control& c) {
  return c.width + c.spaceLeft + c.spaceRight + 2 * c.around;
}
int64_t OuterHeight(const Control& c) {
  return c.height + c.spaceTop + c.spaceBottom + 2 * c.around;
}

// Holds references only, so the settings and entries must outlive it.
struct Pass {
  const Settings& s;
  const std::vector<Control>& e;
  std::vector<int64_t> left, top;  // unclamped placements
  std::vector<bool> placed;

  bool Horizontal() const { return flow::IsRowStyle(s.style); }
  int Style() const { return static_cast<int>(s.style); }
  // Design mode brings hidden controls back, but an entry that names no control still takes no
  // place.
  bool TakesPart(size_t i) const { return e[i].present && (e[i].visible || s.designing); }
  int64_t Main(const Control& c) const { return Horizontal() ? OuterWidth(c) : OuterHeight(c); }

  // Shifts the row [first, last] across by the row alignment. For rows that advance upward
  // (leftward) the starting edge is the row's bottom (right) side.
  void FinishRow(size_t first, size_t last, int64_t thickness, int64_t crossPos) {
    // Run has already set each control against the edge where its row starts, which is the tlTop
    // result.
    if (s.layout == flow::tlTop || e.empty() || first > last) return;
    const bool advancesDown = Horizontal() ? kStepY[Style()] > 0 : kStepX[Style()] > 0;
    // An upward row with crossPos 150 and thickness 40 spans 110 to 150. A control 25 high without
    // spacing then stands at 125 for tlTop, 117 for tlCenter and 110 for tlBottom.
    const int64_t rowTop = advancesDown ? crossPos : crossPos - thickness;
    const int64_t rowBottom = rowTop + thickness;
    for (size_t i = first; i <= last; ++i) {
      if (!TakesPart(i)) continue;
      const Control& c = e[i];
      if (Horizontal()) {
        if (s.layout == flow::tlCenter)
          top[i] = rowTop + (thickness - OuterHeight(c)) / 2 + c.spaceTop + c.around;
        else if (advancesDown)
          top[i] = rowBottom - c.height - c.spaceBottom - c.around;
        else
          top[i] = rowTop + c.spaceTop + c.around;
      } else {
        if (s.layout == flow::tlCenter)
          left[i] = rowTop + (thickness - OuterWidth(c)) / 2 + c.spaceLeft + c.around;
        else if (advancesDown)
          left[i] = rowBottom - c.width - c.spaceRight - c.around;
        else
          left[i] = rowTop + c.spaceLeft + c.around;
      }
    }
  }

  void Run() {
    const size_t n = e.size();
    left.assign(n, 0);
    top.assign(n, 0);
    placed.assign(n, false);
    const int st = Style();
    const Rect64& a = s.area;
    int64_t penX = (st == 1 || st == 3 || st == 6 || st == 7) ? a.right : a.left;
    int64_t penY = (st == 2 || st == 3 || st == 5 || st == 7) ? a.bottom : a.top;
    int64_t rowHeight = 0, rowWidth = 0;
    size_t rowStart = 0;
    auto chains = [](flow::TWrapAfter w) { return w == flow::waAvoid || w == flow::waForbid; };

    for (size_t i = 0; i < n; ++i) {
      if (!TakesPart(i)) continue;
      const Control& c = e[i];
      // The entry directly before decides, even if it is hidden or names no control.
      const bool forceBefore = i > 0 && e[i - 1].wrapAfter == flow::waForce;
      const bool forbidBefore = i > 0 && e[i - 1].wrapAfter == flow::waForbid;

      int64_t group = Main(c);
      // Only the head of a chain looks ahead, so that the chained controls move to a new row
      // together. The sum takes in present entries even when hidden. Later members test their own
      // extent alone.
      if (!forceBefore && (i == 0 || !chains(e[i - 1].wrapAfter))) {
        for (size_t j = i; j + 1 < n; ++j) {
          if (!chains(e[j].wrapAfter)) break;
          if (e[j + 1].present) group += Main(e[j + 1]);
        }
      }

      // A reference, so that zeroing it at a break resets the measure of the finished row; the new
      // row then starts from the current control's extent below.
      int64_t& thickness = Horizontal() ? rowHeight : rowWidth;
      // Zero thickness means that nothing with an extent across the row stands in it yet. This
      // also keeps i - 1 from wrapping at the first entry. Even a forced break needs autoWrap.
      const bool mayBreak = thickness > 0 && s.autoWrap && !forbidBefore;
      switch (st) {
        case 0:
        case 2:
          // Reaching the edge exactly already breaks: with 75-wide controls and a right edge at
          // 300, the fourth gives 225 + 75 >= 300 and wraps; at 302 it stays.
          if (mayBreak && (forceBefore || penX + group >= a.right)) {
            FinishRow(rowStart, i - 1, thickness, penY);
            penY += kStepY[st] * thickness;
            thickness = 0;
            rowStart = i;
            penX = a.left;
          }
          break;
        case 4:
        case 6:
          if (mayBreak && (forceBefore || penY + group >= a.bottom)) {
            FinishRow(rowStart, i - 1, thickness, penX);
            penX += kStepX[st] * thickness;
            thickness = 0;
            rowStart = i;
            penY = a.top;
          }
          break;
        case 1:
        case 3:
          if (mayBreak && (forceBefore || penX - group <= a.left)) {
            FinishRow(rowStart, i - 1, thickness, penY);
            penY += kStepY[st] * thickness;
            thickness = 0;
            rowStart = i;
            // Leftward styles step the pen before placing, so it ends on the control's outer left
            // edge and needs no step afterwards.
            penX = a.right - OuterWidth(c);
          } else {
            penX -= OuterWidth(c);
          }
          break;
        default:  // 5, 7
          if (mayBreak && (forceBefore || penY - group <= a.top)) {
            FinishRow(rowStart, i - 1, thickness, penX);
            penX += kStepX[st] * thickness;
            thickness = 0;
            rowStart = i;
            penY = a.bottom - OuterHeight(c);
          } else {
            penY -= OuterHeight(c);
          }
          break;
      }

      rowHeight = std::max(rowHeight, OuterHeight(c));
      rowWidth = std::max(rowWidth, OuterWidth(c));
      left[i] = penX + kBackX[st] * OuterWidth(c) + c.spaceLeft + c.around;
      top[i] = penY + kBackY[st] * OuterHeight(c) + c.spaceTop + c.around;
      placed[i] = true;

      // Only rightward and downward pens advance after placing; the other styles did so in the
      // switch.
      if (st == 0 || st == 2) penX += kStepX[st] * OuterWidth(c);
      if (st == 4 || st == 6) penY += OuterHeight(c);
    }
    // No break follows the last row, so it is aligned here, with the pen still on its starting
    // edge.
    if (n > 0)
      FinishRow(rowStart, n - 1, Horizontal() ? rowHeight : rowWidth, Horizontal() ? penY : penX);
  }
};

}  // namespace

std::vector<std::optional<Placement>> FlowPlacements(const Settings& settings,
                                                     const std::vector<Control>& entries) {
  Pass pass{settings, entries, {}, {}, {}};
  pass.Run();
  std::vector<std::optional<Placement>> out(entries.size());
  for (size_t i = 0; i < entries.size(); ++i)
    if (pass.placed[i]) out[i] = Placement{Clamp32(pass.left[i]), Clamp32(pass.top[i])};
  return out;
}

Size PreferredSize(const Rect64& client, int64_t frame, bool designing, flow::TFlowStyle style,
                   bool listNotEmpty, const std::vector<Child>& children) {
  // The container's own measure: every shown child where it stands, plus the frame.
  const Rect64 inner = Inset(client, frame);
  // Taken from the saturated inset rather than from frame, so the margin is what is really left
  // between the two rectangles.
  const int64_t farX = client.right - inner.right, farY = client.bottom - inner.bottom;
  int64_t w = inner.left + farX, h = inner.top + farY;
  for (const Child& c : children) {
    if (!c.visible && !designing) continue;
    w = std::max(w, c.left + c.width + c.spaceRight + c.around + farX);
    h = std::max(h, c.top + c.height + c.spaceBottom + c.around + farY);
  }
  // The flow's extension of the cross dimension; a placed control's position already holds
  // the frame's near side, so only the far side is added.
  if (listNotEmpty) {
    // A small area gives the far margin without the client's own coordinates: a frame of 3 puts
    // probe.bottom at 97, and 100 - 97 gives 3 again.
    const Rect64 probe = Inset({0, 0, 100, 100}, frame);
    for (const Child& c : children) {
      if (!c.listed || (!c.visible && !designing)) continue;
      if (flow::IsRowStyle(style))
        h = std::max(h, c.top + c.height + c.around + c.spaceBottom + (100 - probe.bottom));
      else
        w = std::max(w, c.left + c.width + c.around + c.spaceRight + (100 - probe.right));
    }
  }
  return {Clamp32(w), Clamp32(h)};
}

}  // namespace reference
