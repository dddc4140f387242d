#include "toolkit/controls/wincontrol.h"

#include <algorithm>
#include <cstdint>

#include "toolkit/controls/native_places.h"
#include "toolkit/core/exceptions.h"

namespace tk {

size_t relayout_detail::posted = 0;

namespace {
// The posted re-layouts in order of posting, a slot emptied when its container runs its
// re-layout or goes away first; and those of the run in progress.
std::vector<TWinControl*> g_posted;
std::vector<TWinControl*> g_running;
// Re-layouts in progress (and a run of the posted ones): a request made inside one is answered
// at once, as the pass that moves a child expects its container to follow.
int g_placing = 0;

// Slots: >= 0 in g_posted; <= -2 in g_running (-2 - index).
int32_t RunningSlot(size_t i) {
  return -2 - static_cast<int32_t>(i);
}
}  // namespace

void RunPostedRelayouts() {
  if (g_placing > 0 || g_posted.empty()) return;
  relayout_detail::posted = 0;
  g_running.swap(g_posted);
  g_posted.clear();
  // Inner containers first, as each change's own re-layout ran before its container's: a
  // container's pass then reads children that are already placed, and what it reads of them
  // in turn (a new preferred size) reaches it through the requests they make.
  std::vector<std::pair<int, TWinControl*>> order;
  for (TWinControl* c : g_running) {
    if (c == nullptr) continue;
    int depth = 0;
    for (const TWinControl* p = c->Parent(); p != nullptr; p = p->Parent()) ++depth;
    order.emplace_back(depth, c);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  g_running.clear();
  for (size_t i = 0; i < order.size(); ++i) {
    g_running.push_back(order[i].second);
    order[i].second->postedAt_ = RunningSlot(i);
  }
  ++g_placing;
  try {
    for (size_t i = 0; i < g_running.size(); ++i) {
      TWinControl* c = g_running[i];
      if (c == nullptr) continue;
      // One held back (a bracket, loading) runs when that ends, as any request would.
      if (c->alignDisabled_ > 0 || c->IsLoading()) {
        c->UnpostRelayout();
        c->relayoutPending_ = true;
        continue;
      }
      c->Realign();
    }
  } catch (...) {
    --g_placing;
    // The others wait for the next query or turn of the loop.
    for (TWinControl* c : g_running)
      if (c != nullptr) {
        c->postedAt_ = static_cast<int32_t>(g_posted.size());
        g_posted.push_back(c);
      }
    g_running.clear();
    relayout_detail::posted = g_posted.size();
    throw;
  }
  --g_placing;
  g_running.clear();
}

bool TWinControl::PostRelayout() {
  if (g_placing > 0) return false;
  if (postedAt_ >= 0) return true;
  if (g_posted.empty()) {
    Backend* backend = CurrentBackend();
    if (backend == nullptr || !backend->PostRelayouts()) return false;
  }
  postedAt_ = static_cast<int32_t>(g_posted.size());
  g_posted.push_back(this);
  relayout_detail::posted = g_posted.size();
  return true;
}

void TWinControl::UnpostRelayout() {
  if (postedAt_ >= 0)
    g_posted[static_cast<size_t>(postedAt_)] = nullptr;
  else if (postedAt_ <= -2)
    g_running[static_cast<size_t>(-2 - postedAt_)] = nullptr;
  postedAt_ = -1;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  TearDownWinControl();
}

void TWinControl::TearDownWinControl() {
  Destroying();
  UnpostRelayout();
  // Children leave last to first; the container hears of each removal (ControlChange).
  while (!controls_.empty()) controls_.back()->SetParent(nullptr);
  TearDownControl();
}

TControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return controls_[static_cast<size_t>(index)];
}

TRect TWinControl::ClientRect() const {
  return {0, 0, Width(), Height()};
}
int32_t TWinControl::ClientWidth() const {
  PlacePosted();
  return Saturate32(ClientRect().Width());
}
int32_t TWinControl::ClientHeight() const {
  PlacePosted();
  return Saturate32(ClientRect().Height());
}

void TWinControl::AdjustClientRect(TRect&) const {}

void TWinControl::StoredChildSize(const TControl&, int32_t&, int32_t&) const {}

void TWinControl::ChangeScale(int32_t num, int32_t den) {
  {
    // The inner block closes this bracket before the container scales itself, so a pass the
    // children asked for runs while the container still has its old size.
    RelayoutGuard suspended(*this);
    for (TControl* c : controls_) c->ChangeScale(num, den);
  }
  TControl::ChangeScale(num, den);
}

void TWinControl::InsertControl(TControl* child) {
  controls_.push_back(child);
  child->parent_ = this;
  // FollowSizeChange skips its walk when this count is 0, so it must match the anchors of the
  // children in the list; RemoveControl makes the same test to take the child out again.
  if (FollowsFarEdge(child->Anchors())) ++anchoredChildren_;
  auto* windowed = dynamic_cast<TWinControl*>(child);
  if (windowed != nullptr) {
    windowed->tabIndex_ = static_cast<int>(tabList_.size());
    tabList_.push_back(windowed);
  }
  // The child is in both lists and has its parent_ by now. Without a native peer here the child
  // gets none yet: CreatePeers makes them for the whole list later.
  if (Peer() != nullptr) {
    child->CreatePeers();
    if (windowed != nullptr) Peer()->TabOrderChanged();
  }
  // One bracket, so that the container's own reaction and ours give a single layout pass.
  RelayoutGuard suspended(*this);
  ControlChange(child, true);
  if (child->Visible() || IsDesigning()) child->RequestParentRelayout();
}

void TWinControl::RemoveControl(TControl* child) {
  // Held to the end of the method, so a layout pass asked for on the way runs when the child is
  // out of both lists and its parent_ is null.
  RelayoutGuard suspended(*this);
  ControlChange(child, false);
  child->DestroyPeers();
  // From the back: children mostly leave last first (tear-down), which keeps that linear.
  controls_.erase(std::next(std::find(controls_.rbegin(), controls_.rend(), child)).base());
  auto* windowed = dynamic_cast<TWinControl*>(child);
  if (windowed != nullptr && windowed->tabIndex_ >= 0) {
    const auto at = static_cast<size_t>(windowed->tabIndex_);
    tabList_.erase(tabList_.begin() + static_cast<std::ptrdiff_t>(at));
    windowed->tabIndex_ = -1;
    // The entries behind the gap have moved down by one: taking position 1 out of four leaves the
    // old 2 and 3 to become 1 and 2.
    RenumberTabList(at);
    // A container that is going away needs no new focus order (and rebuilding it for every
    // leaving child would make tear-down quadratic).
    if (Peer() != nullptr && !IsDestroying()) Peer()->TabOrderChanged();
  }
  child->parent_ = nullptr;
  if (FollowsFarEdge(child->Anchors())) --anchoredChildren_;
  if (child->Visible() || IsDesigning()) RequestRelayout();
}

void TWinControl::RenumberTabList(size_t first) {
  for (size_t i = first; i < tabList_.size(); ++i) tabList_[i]->tabIndex_ = static_cast<int>(i);
}

void TWinControl::ControlChange(TControl*, bool) {}

void TWinControl::ChildChanged(TControl*) {}

void TWinControl::RequestRelayout() {
  if (IsDestroying()) return;
  if (IsLoading() || alignDisabled_ > 0) {
    relayoutPending_ = true;
    return;
  }
  if (!PostRelayout()) Realign();
}

void TWinControl::ResumeRelayout() {
  // A resume without a matching suspend is ignored, so the count can't fall below zero.
  if (alignDisabled_ == 0) return;
  if (--alignDisabled_ == 0 && relayoutPending_) RequestRelayout();
}

void TWinControl::Realign() {
  if (IsDestroying()) return;
  UnpostRelayout();
  relayoutPending_ = false;
  ++alignDisabled_;
  ++g_placing;
  try {
    TRect area = ClientRect();
    AlignControls(nullptr, area);
  } catch (...) {
    --g_placing;
    --alignDisabled_;
    throw;
  }
  // Requests raised by moving children during the pass are answered by the pass itself.
  relayoutPending_ = false;
  --alignDisabled_;
  try {
    AdjustSize();
    if (TWinControl* parent = Parent(); parent != nullptr && !parent->IsDestroying())
      parent->ChildRealigned(this);
  } catch (...) {
    --g_placing;
    throw;
  }
  --g_placing;
}

void TWinControl::ChildRealigned(TWinControl*) {}

void TWinControl::DesigningChanged() {
  TControl::DesigningChanged();
  RequestRelayout();
}

TControl* TWinControl::FirstControlIn(const TRect& rect) const {
  for (TControl* c : controls_)
    if (TControl* found = ShownControlIn(c, rect, IsDesigning())) return found;
  return nullptr;
}

TControl* TWinControl::ShownControlIn(TControl* child, const TRect& rect, bool designing) {
  if (!child->Visible() && !designing) return nullptr;
  const TRect b = child->BoundsRect();
  // Edges that merely touch don't meet: a child from 0 to 10 misses a rect that starts at 10.
  if (b.left >= rect.right || rect.left >= b.right || b.top >= rect.bottom || rect.top >= b.bottom)
    return nullptr;
  if (const auto* w = dynamic_cast<const TWinControl*>(child)) {
    // Moves rect into the child's own coordinates: for a child at left 30, 40 to 60 becomes 10 to
    // 30. The subtraction is done in 64 bits and clamped, so extreme positions can't overflow.
    const TRect inner{
        Saturate32(int64_t{rect.left} - b.left), Saturate32(int64_t{rect.top} - b.top),
        Saturate32(int64_t{rect.right} - b.left), Saturate32(int64_t{rect.bottom} - b.top)};
    if (TControl* found = w->FirstControlIn(inner)) return found;
  }
  return child;
}

void TWinControl::Loaded() {
  TControl::Loaded();
  RequestRelayout();
}

void TWinControl::SetAutoSize(bool v) {
  if (autoSize_ == v) return;
  autoSize_ = v;
  // Switching it off leaves the present size as it is.
  if (v) RequestRelayout();
}

void TWinControl::AdjustSize() {
  // inAutoSize_ stops the recursion in which SetBounds below leads to a layout pass, and that pass
  // calls AdjustSize again.
  if (!autoSize_ || inAutoSize_ || IsLoading() || IsDestroying()) return;
  int32_t w = Width(), h = Height();
  GetPreferredSize(w, h, true);
  // The parent decides the aligned dimension.
  if (Align() == alClient) return;
  // An alTop control, for example, keeps the width its parent gave it and takes just the preferred
  // height.
  if (Align() == alTop || Align() == alBottom) w = Width();
  if (Align() == alLeft || Align() == alRight) h = Height();
  inAutoSize_ = true;
  try {
    SetBounds(Left(), Top(), w, h);
  } catch (...) {
    inAutoSize_ = false;
    throw;
  }
  inAutoSize_ = false;
}

void TWinControl::CalculatePreferredSize(int32_t& width, int32_t& height, bool) {
  // Large enough to show every child where it stands.
  TFarEdges reach{INT64_MIN, INT64_MIN};
  const bool designing = IsDesigning();
  for (TControl* c : controls_) {
    // Follows the same rule as ArrangeAligned: hidden children take no room except while
    // designing. With no child to count, reach stays at INT64_MIN, which SizeToReach replaces with
    // the inner edge.
    if (!c->Visible() && !designing) continue;
    const TFarEdges e = FarEdges(*c);
    reach.right = std::max(reach.right, e.right);
    reach.bottom = std::max(reach.bottom, e.bottom);
  }
  SizeToReach(reach, width, height);
}

void TWinControl::SizeToReach(const TFarEdges& reach, int32_t& width, int32_t& height) const {
  // Plus the frame's far sides.
  const TRect client = ClientRect();
  TRect inner = client;
  AdjustClientRect(inner);
  const int64_t frameRight = int64_t{client.right} - inner.right;
  const int64_t frameBottom = int64_t{client.bottom} - inner.bottom;
  // With a client width of 100 and an inner part from 5 to 95, frameRight is 5; children reaching
  // 60 give 65, and no shown children give 5 + 5 = 10. The max comes before the addition, so
  // INT64_MIN is never added to.
  width = Saturate32(std::max<int64_t>(inner.left, reach.right) + frameRight);
  height = Saturate32(std::max<int64_t>(inner.top, reach.bottom) + frameBottom);
}

void TWinControl::BoundsChanged(int32_t oldWidth, int32_t oldHeight) {
  if (oldWidth != width_ || oldHeight != height_) FollowSizeChange(oldWidth, oldHeight);
  // The children's native windows sit in this one's, so a move may bring children whose
  // native places were left behind near the visible part.
  if (Peer() != nullptr && !controls_.empty()) {
    int64_t dx = 0, dy = 0;
    if (TNativePlaces* places = TNativePlaces::Of(*this, dx, dy)) places->Refresh();
  }
}

void TWinControl::FollowSizeChange(int32_t oldWidth, int32_t oldHeight) {
  const int64_t dw = int64_t{width_} - oldWidth;
  const int64_t dh = int64_t{height_} - oldHeight;
  if (dw == 0 && dh == 0) return;
  // Free-standing children keep their distance to the anchored edges.
  if (!IsLoading()) {
    RelayoutGuard suspended(*this);
    // Only children anchored to a far edge follow; a large flow of others is not walked.
    for (size_t i = 0; anchoredChildren_ > 0 && i < controls_.size(); ++i) {
      TControl* c = controls_[i];
      if (c->Align() != alNone) continue;
      const TAnchors a = c->Anchors();
      const detail::TStandingBounds b = detail::StandingBounds(*c);
      int64_t l = b.left, t = b.top, w = b.width, h = b.height;
      if ((a & akRight) && !(a & akLeft)) l += dw;
      if ((a & akRight) && (a & akLeft)) w += dw;
      if ((a & akBottom) && !(a & akTop)) t += dh;
      if ((a & akBottom) && (a & akTop)) h += dh;
      c->SetBounds(Saturate32(l), Saturate32(t), Saturate32(w), Saturate32(h));
    }
    relayoutPending_ = true;
  }
  TControl::BoundsChanged(oldWidth, oldHeight);
}

void TWinControl::AlignControls(TControl*, TRect& area) {
  AdjustClientRect(area);
  ArrangeAligned(area, nullptr);
}

TWinControl::TAlignedExtent TWinControl::MeasureAlignment(const TRect& area) const {
  TRect inner = area;
  // The children are measured inside the frame, whose sides are added back afterwards: an area of
  // 0 to 100 with an inner part of 2 to 98 adds 2 + 2 = 4.
  AdjustClientRect(inner);
  TAlignedExtent need;
  ArrangeAligned(inner, &need);
  // The frame's sides, as the area holds them around the inner part.
  need.width += (int64_t{inner.left} - area.left) + (int64_t{area.right} - inner.right);
  need.height += (int64_t{inner.top} - area.top) + (int64_t{area.bottom} - inner.bottom);
  return need;
}

void TWinControl::ArrangeAligned(const TRect& area, TAlignedExtent* need) const {
  // These four edges bound what is still free; each stacked child moves one of them inwards. They
  // are 64-bit, so stacks larger than the area may push them past each other, and place then gives
  // a size of 0.
  int64_t left = area.left, top = area.top, right = area.right, bottom = area.bottom;
  // What the stacks take of the area so far, along each axis.
  auto stacked = [&] {
    return TAlignedExtent{(left - area.left) + (int64_t{area.right} - right),
                          (top - area.top) + (int64_t{area.bottom} - bottom)};
  };
  auto place = [&](TControl* c, int64_t l, int64_t t, int64_t r, int64_t b) {
    // Takes the outer box, spacing included, and shrinks it to the child's bounds: 0 to 100 with
    // Left 4 and Around 3 becomes 7 to 97, a width of 90, and spaceX is 10.
    const TControlBorderSpacing& s = c->BorderSpacing();
    const int64_t spaceX = int64_t{s.Left()} + s.Right() + 2 * int64_t{s.Around()};
    const int64_t spaceY = int64_t{s.Top()} + s.Bottom() + 2 * int64_t{s.Around()};
    l += int64_t{s.Left()} + s.Around();
    t += int64_t{s.Top()} + s.Around();
    r -= int64_t{s.Right()} + s.Around();
    b -= int64_t{s.Bottom()} + s.Around();
    const int32_t w = Saturate32(std::max<int64_t>(0, r - l));
    const int32_t h = Saturate32(std::max<int64_t>(0, b - t));
    if (need == nullptr) {
      c->SetBounds(Saturate32(l), Saturate32(t), w, h);
      return;
    }
    // Measuring: a client child that knows its height for the width it is given (or width
    // for height) needs that beside the stacks; any other child takes what it is given.
    if (c->Align() != alClient) return;
    // Client children come last, so the stacks are complete here. With 50 taken by top and bottom
    // children, a measured height of 60 and a spaceY of 10, the need is 120. Several client
    // children share the same room, so the largest need counts, not the sum.
    const TAlignedExtent beside = stacked();
    int32_t measured = 0;
    if (c->HeightForWidth(w, measured))
      need->height = std::max(need->height, beside.height + measured + spaceY);
    else if (c->WidthForHeight(h, measured))
      need->width = std::max(need->width, beside.width + measured + spaceX);
  };
  auto outerW = [](TControl* c) {
    const TControlBorderSpacing& s = c->BorderSpacing();
    return int64_t{c->Width()} + s.Left() + s.Right() + 2 * int64_t{s.Around()};
  };
  auto outerH = [](TControl* c) {
    const TControlBorderSpacing& s = c->BorderSpacing();
    return int64_t{c->Height()} + s.Top() + s.Bottom() + 2 * int64_t{s.Around()};
  };
  // The order of the kinds decides who gets the corners: top and bottom children span the full
  // width, left and right ones fit between them, and client children get the rest. Within a kind
  // the order of controls_ counts.
  for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : controls_) {
      if (c->Align() != kind || (!c->Visible() && !IsDesigning())) continue;
      switch (kind) {
        case alTop: {
          // The child keeps its own height and is given the free width. In an area 200 high, top
          // children of 30 and 20 land at 0 and 30 and leave 50 to 200 free.
          const int64_t h = outerH(c);
          place(c, left, top, right, top + h);
          top += h;
          break;
        }
        case alBottom: {
          // Stacks upwards, so the first bottom child in the list is the lowest.
          const int64_t h = outerH(c);
          place(c, left, bottom - h, right, bottom);
          bottom -= h;
          break;
        }
        case alLeft: {
          const int64_t w = outerW(c);
          place(c, left, top, left + w, bottom);
          left += w;
          break;
        }
        case alRight: {
          const int64_t w = outerW(c);
          place(c, right - w, top, right, bottom);
          right -= w;
          break;
        }
        default:
          // Moves no edge, so client children lie over each other in the same rectangle.
          place(c, left, top, right, bottom);
          break;
      }
    }
  }
  if (need != nullptr) {
    // A stack can need more than a client child reported, and is the whole need when there is
    // none.
    const TAlignedExtent all = stacked();
    need->width = std::max(need->width, all.width);
    need->height = std::max(need->height, all.height);
  }
}

int TWinControl::TabOrder() const {
  return Parent() != nullptr ? tabIndex_ : -1;
}

void TWinControl::SetTabOrder(int order) {
  TWinControl* p = Parent();
  if (p == nullptr) return;
  const int current = TabOrder();
  // An order past the end means the last place: 9 in a list of four becomes 3.
  order = std::clamp(order, 0, static_cast<int>(p->tabList_.size()) - 1);
  if (current < 0 || current == order) return;
  p->tabList_.erase(p->tabList_.begin() + current);
  p->tabList_.insert(p->tabList_.begin() + order, this);
  // Positions before the lower of the two places are unchanged. Moving A from 0 to 2 in A B C D
  // gives B C A D, renumbered from 0.
  p->RenumberTabList(static_cast<size_t>(std::min(current, order)));
  if (p->Peer() != nullptr) p->Peer()->TabOrderChanged();
}

void TWinControl::ReorderTabList(const std::vector<TWinControl*>& order) {
  if (order.size() != tabList_.size())
    throw EListError("a new tab order of " + std::to_string(order.size()) + " controls for " +
                     std::to_string(tabList_.size()));
  // Equal sizes and no position taken twice mean that each control is there once. The checks
  // finish before tabList_ is touched, so a refused order changes nothing.
  std::vector<bool> taken(tabList_.size(), false);
  for (const TWinControl* c : order) {
    if (c == nullptr || c->Parent() != this || c->tabIndex_ < 0 ||
        taken[static_cast<size_t>(c->tabIndex_)])
      throw EListError("a new tab order must hold each control of the tab list once");
    taken[static_cast<size_t>(c->tabIndex_)] = true;
  }
  tabList_ = order;
  RenumberTabList(0);
  if (Peer() != nullptr) Peer()->TabOrderChanged();
}

void TWinControl::SetTabStop(bool v) {
  if (tabStop_ == v) return;
  tabStop_ = v;
  if (Peer() != nullptr) Peer()->AppearanceChanged();
}

void TWinControl::CreatePeers() {
  TControl::CreatePeers();
  if (Peer() == nullptr) return;
  // Children come after the container's own peer because their native windows sit inside it;
  // DestroyPeers goes the other way round.
  for (TControl* c : controls_) c->CreatePeers();
  // Once per container that has a focus order, not once per control: each report makes the
  // backend rebuild the whole window's focus chain.
  if (!tabList_.empty()) Peer()->TabOrderChanged();
}

void TWinControl::DestroyPeers() {
  if (Peer() != nullptr && !controls_.empty()) Peer()->Leaving();
  for (TControl* c : controls_) c->DestroyPeers();
  TControl::DestroyPeers();
}

}  // namespace tk
