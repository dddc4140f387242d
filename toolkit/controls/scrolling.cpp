/*
 * Scrolls a content area that may be larger than the container by moving the children against two
 * scroll positions. A layout pass enters through AlignControls; AlignContent picks the bars by
 * trying sets of them in LayOutContent, which predicts the content's need, moves, aligns and
 * measures. KeepAnchor then corrects the positions after a re-flow, and the peer hears of the
 * scroll state only when it differs from the last report. The bars' visible flags are shared
 * state: ClientRect reads them, so they must be set before the room for the content is worked out.
 */
#include "toolkit/controls/scrolling.h"

#include <algorithm>

namespace tk {

TScrollingWinControl::TScrollingWinControl(TComponent* owner)
    : TWinControl(owner), places_(*this) {}

TScrollingWinControl::~TScrollingWinControl() {
  // The children leave while the places they may be listed in still exist.
  TearDownWinControl();
}

void TScrollingWinControl::SetAutoScroll(bool v) {
  if (autoScroll_ == v) return;
  autoScroll_ = v;
  // Before the relayout, so that when scrolling goes off the pass already moves native windows
  // directly.
  UpdateNativePlaces();
  RequestRelayout();
}

void TScrollingWinControl::UpdateNativePlaces() {
  if (autoScroll_ && Peer() != nullptr) {
    KeepNativePlaces(&places_);
    return;
  }
  // The list is emptied while the places are still kept; afterwards TNativePlaces::Of would no
  // longer lead moved children to it.
  places_.PlaceAll();
  KeepNativePlaces(nullptr);
}

void TScrollingWinControl::CreatePeers() {
  TWinControl::CreatePeers();
  UpdateNativePlaces();
}

void TScrollingWinControl::DestroyPeers() {
  // The children's peers go first and each leaves the places.
  TWinControl::DestroyPeers();
  UpdateNativePlaces();
}

void TScrollingWinControl::BoundsChanged(int32_t oldWidth, int32_t oldHeight) {
  // A new size is a new reach, also when the pass it asks for is held back.
  TNativePlaces::HoldGuard hold(places_);
  TWinControl::BoundsChanged(oldWidth, oldHeight);
  // Inside the hold this only notes the wish; the guard's release does a single refresh, after the
  // base class has moved the children and run any immediate pass.
  places_.Refresh();
}

void TScrollingWinControl::SetScrollBarThickness(int32_t v) {
  v = std::max(0, v);
  if (v == barThickness_) return;
  barThickness_ = v;
  if (autoScroll_ || horz_.visible || vert_.visible) RequestRelayout();
}

// The vertical bar takes width and the horizontal one height. With a thickness of 16, a width of
// 100 leaves 84, and a width of 10 leaves an empty rectangle, not a negative one.
TRect TScrollingWinControl::ClientRect() const {
  TRect r = TWinControl::ClientRect();
  if (vert_.visible) r.right = std::max(r.left, Saturate32(int64_t{r.right} - barThickness_));
  if (horz_.visible) r.bottom = std::max(r.top, Saturate32(int64_t{r.bottom} - barThickness_));
  return r;
}

// Children move against the position: going from 0 to 30 takes a free child from left 50 to 20.
// Aligned children are skipped, as the next alignment places them from the new positions, so a
// caller must have one follow.
void TScrollingWinControl::SetPositions(int64_t x, int64_t y) {
  const int32_t nx = Saturate32(x), ny = Saturate32(y);
  const int64_t dx = int64_t{nx} - horz_.position, dy = int64_t{ny} - vert_.position;
  if (dx == 0 && dy == 0) return;
  horz_.position = nx;
  vert_.position = ny;
  // Joins the layout requests the moved children raise into at most one.
  RelayoutGuard suspended(*this);
  for (TControl* c : Children()) {
    if (c->Align() != alNone && c->Align() != alCustom) continue;
    c->SetBounds(Saturate32(c->Left() - dx), Saturate32(c->Top() - dy), c->Width(), c->Height());
  }
}

namespace {

// In a stretched dimension the child's size comes from the area, so it says nothing about need;
// MeasureContent asks for the preferred size there instead.
bool StretchesWidth(TAlign a) {
  return a == alTop || a == alBottom || a == alClient;
}
bool StretchesHeight(TAlign a) {
  return a == alLeft || a == alRight || a == alClient;
}

}  // namespace

TScrollingWinControl::Extent TScrollingWinControl::PredictContent(const TRect& client) const {
  // The alignment, measuring, says what the aligned children need; free children stay where
  // they stand in the content.
  const TAlignedExtent aligned = MeasureAlignment(client);
  Extent need{aligned.width, aligned.height};
  for (const TControl* c : Children()) {
    if (!c->Visible() && !IsDesigning()) continue;
    if (c->Align() != alNone && c->Align() != alCustom) continue;
    const TFarEdges e = FarEdges(*c);
    // Adding the position turns client coordinates into content ones: a far edge at 70 with
    // position 30 is 100 into the content, however far it is scrolled.
    need.width = std::max(need.width, e.right + horz_.position);
    need.height = std::max(need.height, e.bottom + vert_.position);
  }
  return need;
}

TScrollingWinControl::Extent TScrollingWinControl::MeasureContent() const {
  Extent need;
  for (TControl* c : Children()) {
    if (!c->Visible() && !IsDesigning()) continue;
    const TAlign a = c->Align();
    int32_t w = c->Width(), h = c->Height();
    if (StretchesWidth(a) || StretchesHeight(a)) {
      int32_t pw = w, ph = h, measured = 0;
      c->GetPreferredSize(pw, ph, true);
      // Height for the present width is asked first, and width for height only if the child has no
      // answer; the other dimension keeps its preferred size.
      if (a == alClient && c->HeightForWidth(w, measured))
        ph = measured;
      else if (a == alClient && c->WidthForHeight(h, measured))
        pw = measured;
      // Only stretched dimensions are replaced. An alLeft child of 80 by 500 that prefers a height
      // of 120 counts as 80 by 120, so a bar can go once the content fits.
      if (StretchesWidth(a)) w = pw;
      if (StretchesHeight(a)) h = ph;
    }
    const TFarEdges e = FarEdges(*c, w, h);
    need.width = std::max(need.width, e.right + horz_.position);
    need.height = std::max(need.height, e.bottom + vert_.position);
  }
  return need;
}

TScrollingWinControl::Bars TScrollingWinControl::LayOutContent(TControl* control, Bars bars,
                                                               bool settle) {
  // Set first, because ClientRect below must already leave room for the bars being tried.
  horz_.visible = bars.horz;
  vert_.visible = bars.vert;
  const TRect client = ClientRect();
  const Extent view{client.Width(), client.Height()};
  const Extent predicted = PredictContent(client);
  Extent size{std::max(view.width, predicted.width), std::max(view.height, predicted.height)};
  if (!settle) {
    // For a view of 100 by 80 and a predicted need of 90 by 200, a try without bars returns here
    // asking for the vertical one, before any child has moved.
    const Bars wanted{size.width > view.width, size.height > view.height};
    if (wanted != bars) return wanted;
  }
  // Each round aligns in a content area of the size the previous one measured; a few rounds
  // settle any content whose need does not grow with the room it is given.
  constexpr int kRounds = 4;
  for (int round = 0; round < kRounds; ++round) {
    // A content height of 200 in a view of 80 gives 0..120, so a wanted position of 150 shows as
    // 120. A dimension without a bar stays at 0.
    const int64_t maxX = bars.horz ? std::max<int64_t>(0, size.width - view.width) : 0;
    const int64_t maxY = bars.vert ? std::max<int64_t>(0, size.height - view.height) : 0;
    SetPositions(std::clamp<int64_t>(wantedPosition_.x, 0, maxX),
                 std::clamp<int64_t>(wantedPosition_.y, 0, maxY));
    const int64_t left = int64_t{client.left} - horz_.position;
    const int64_t top = int64_t{client.top} - vert_.position;
    TRect area{Saturate32(left), Saturate32(top), Saturate32(left + size.width),
               Saturate32(top + size.height)};
    // The base version on purpose: this class's override would start the whole pass again.
    TWinControl::AlignControls(control, area);
    const Extent need = MeasureContent();
    const Bars wanted{need.width > view.width, need.height > view.height};
    if (wanted != bars && !settle) return wanted;
    const Extent next{std::max(view.width, need.width), std::max(view.height, need.height)};
    // Leaves before size changes, so the extents stored below are those the children were last
    // aligned in.
    if (next == size || round + 1 == kRounds) break;
    size = next;
  }
  horz_.contentExtent = Saturate32(size.width);
  horz_.clientExtent = Saturate32(view.width);
  vert_.contentExtent = Saturate32(size.height);
  vert_.clientExtent = Saturate32(view.height);
  return bars;
}

void TScrollingWinControl::AlignControls(TControl* control, TRect& area) {
  // The pass moves the content and tries bars several times; the places follow once, at its end.
  TNativePlaces::HoldGuard hold(places_);
  AlignContent(control, area);
  places_.Refresh();
}

void TScrollingWinControl::AlignContent(TControl* control, TRect& area) {
  if (!autoScroll_) {
    anchor_ = nullptr;
    // Cleared before ClientRect is read, so the children get the whole client area; the zero
    // positions bring free children back to their unscrolled places.
    horz_.visible = vert_.visible = false;
    SetPositions(0, 0);
    area = ClientRect();
    TWinControl::AlignControls(control, area);
    horz_.contentExtent = horz_.clientExtent = Saturate32(area.Width());
    vert_.contentExtent = vert_.clientExtent = Saturate32(area.Height());
    NotifyScrollChanged();
    return;
  }
  wantedPosition_ = {horz_.position, vert_.position};
  // Unscrolled content has no anchor: it stays at its start when something grows above the first
  // control shown.
  const bool scrolled = horz_.position != 0 || vert_.position != 0;
  const TControl* anchor = scrolled ? anchor_ : nullptr;
  // Start from the bars shown now: in a steady state they hold, and one round does.
  Bars bars{horz_.visible, vert_.visible};
  // The second try takes what the first asked for, the third the union of both, and the third
  // always stands. With bars of 16, a free child of 100 by 110 in a 100 by 100 container first
  // asks for the vertical bar; that leaves a width of 84, so the horizontal one is asked for too,
  // and the third try keeps both.
  for (int round = 0;; ++round) {
    const bool settle = round == 2;
    const Bars wanted = LayOutContent(control, bars, settle);
    if (settle || wanted == bars) break;
    bars = round == 0 ? wanted : Bars{bars.horz || wanted.horz, bars.vert || wanted.vert};
  }
  KeepAnchor(control, anchor, anchorAt_);
  area = ClientRect();
  NotifyScrollChanged();
}

bool TScrollingWinControl::Locate(const TControl* control, TPoint& at) const {
  // Depth first from this container, so that a control that is gone is never touched.
  struct Walk {
    const TControl* target;
    bool Find(const TWinControl& w, int64_t x, int64_t y, TPoint& out) const {
      for (const TControl* c : w.Children()) {
        const int64_t cx = x + c->Left(), cy = y + c->Top();
        if (c == target) {
          out = {Saturate32(cx), Saturate32(cy)};
          return true;
        }
        if (const auto* inner = dynamic_cast<const TWinControl*>(c))
          if (Find(*inner, cx, cy, out)) return true;
      }
      return false;
    }
  };
  return control != nullptr && Walk{control}.Find(*this, 0, 0, at);
}

// The point comes by value because anchorAt_ is overwritten at the end.
void TScrollingWinControl::KeepAnchor(TControl* control, const TControl* anchor, TPoint was) {
  TPoint now;
  if (anchor != nullptr && Locate(anchor, now) && now != was) {
    auto range = [](const TControlScrollBar& bar) {
      return bar.visible ? std::max<int64_t>(0, int64_t{bar.contentExtent} - bar.clientExtent)
                         : int64_t{0};
    };
    const int64_t x = std::clamp<int64_t>(int64_t{horz_.position} + now.x - was.x, 0, range(horz_));
    // An anchor that stood at 10 with position 50 and now stands at 40 gives position 80, which
    // puts it back at 10.
    const int64_t y = std::clamp<int64_t>(int64_t{vert_.position} + now.y - was.y, 0, range(vert_));
    if (x != horz_.position || y != vert_.position) {
      // Aligned children follow the new positions when the content is aligned again; their
      // sizes stay, so nothing re-flows.
      SetPositions(x, y);
      // LayOutContent starts from the wanted positions and would otherwise undo the correction.
      wantedPosition_ = {horz_.position, vert_.position};
      LayOutContent(control, {horz_.visible, vert_.visible}, true);
    }
  }
  anchor_ = FirstControlIn(ClientRect());
  if (anchor_ == nullptr || !Locate(anchor_, anchorAt_)) anchor_ = nullptr;
}

void TScrollingWinControl::ChildRealigned(TWinControl*) {
  // The content's need may have changed with the child's new layout.
  if (autoScroll_) RequestRelayout();
}

void TScrollingWinControl::NotifyScrollChanged() {
  auto same = [](const TControlScrollBar& a, const TControlScrollBar& b) {
    return a.contentExtent == b.contentExtent && a.clientExtent == b.clientExtent &&
           a.position == b.position && a.increment == b.increment && a.visible == b.visible;
  };
  if (same(horz_, reported_.horz) && same(vert_, reported_.vert)) return;
  // Stored before the call, so a change made while the peer reacts is compared with the state it
  // is being told.
  reported_ = {horz_, vert_};
  if (Peer() != nullptr) Peer()->ScrollChanged();
}

void TScrollingWinControl::ScrollTo(TScrollBarKind kind, int32_t position) {
  // The range it clamps to is the placed content's.
  PlacePosted();
  const TControlScrollBar& bar = kind == sbHorizontal ? horz_ : vert_;
  const int64_t last =
      bar.visible ? std::max<int64_t>(0, int64_t{bar.contentExtent} - bar.clientExtent) : 0;
  const int64_t pos = std::clamp<int64_t>(position, 0, last);
  if (pos == bar.position) return;
  TNativePlaces::HoldGuard hold(places_);
  if (kind == sbHorizontal)
    SetPositions(pos, vert_.position);
  else
    SetPositions(horz_.position, pos);
  anchor_ = nullptr;  // the pass takes the anchor the scrolled content shows
  RequestRelayout();
  // A posted pass has not run yet, so the peer learns the new position here; after an immediate
  // one this finds nothing new.
  NotifyScrollChanged();
  // Also when the pass is held back: the content moved.
  places_.Refresh();
}

void TScrollingWinControl::ScrollInView(const TControl& control) {
  int64_t left = control.Left(), top = control.Top();
  const TWinControl* p = control.Parent();
  for (; p != nullptr && p != this; p = p->Parent()) {
    left += p->Left();
    top += p->Top();
  }
  // The walk ended without meeting this container, so control is not a descendant.
  if (p != this) return;
  const TRect client = ClientRect();
  // For a view of 0..80, a control at 100..130 shifts by 50. One at 100..200 would need 120, which
  // hides its near edge, so it shifts by 100; one starting at -30 shifts by -30.
  auto shift = [](int64_t nearEdge, int64_t farEdge, int64_t viewNear, int64_t viewFar) {
    int64_t d = farEdge > viewFar ? farEdge - viewFar : 0;
    if (nearEdge - d < viewNear) d = nearEdge - viewNear;
    return d;
  };
  const int64_t dx = shift(left, left + control.Width(), client.left, client.right);
  const int64_t dy = shift(top, top + control.Height(), client.top, client.bottom);
  if (dx != 0) ScrollTo(sbHorizontal, Saturate32(horz_.position + dx));
  if (dy != 0) ScrollTo(sbVertical, Saturate32(vert_.position + dy));
}

}  // namespace tk
