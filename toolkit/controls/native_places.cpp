/*
 * Spares native moves for controls far outside a scrolling container's view. A moved control whose
 * old and new places both lie out of reach is only noted, with its window left standing, and gets
 * its pending move once a refresh finds it within reach. The entry list and each control's
 * nativeIndex_ refer to each other and must change together.
 */
#include "toolkit/controls/native_places.h"

#include <algorithm>

#include "toolkit/controls/wincontrol.h"

namespace tk {

namespace {

TRect Box(const TRect& a, const TRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

namespace {
// The control's rectangle as it stands: read while a move is noted, which must not run the
// posted re-layouts.
TRect StandingRect(const TControl& control) {
  const detail::TStandingBounds b = detail::StandingBounds(control);
  return {b.left, b.top, Saturate32(int64_t{b.left} + b.width),
          Saturate32(int64_t{b.top} + b.height)};
}
}  // namespace

TNativePlaces* TNativePlaces::Of(const TControl& control, int64_t& dx, int64_t& dy) {
  // Sums the positions of the parents between the control and the nearest container that has
  // places; a direct child gets 0, 0.
  dx = dy = 0;
  for (const TWinControl* p = control.Parent(); p != nullptr; p = p->Parent()) {
    if (p->nativePlaces_ != nullptr) return p->nativePlaces_;
    dx += p->left_;
    dy += p->top_;
  }
  return nullptr;
}

TNativePlaces::Reach TNativePlaces::ReachNow() const {
  const TRect c = view_.ClientRect();
  const int64_t w = c.Width(), h = c.Height();
  // The client area grown by its own size on every side: a 400 by 300 view at 0, 0 reaches from
  // -400, -300 to 800, 600.
  return {c.left - w, c.top - h, c.right + w, c.bottom + h};
}

void TNativePlaces::OffsetOf(const TWinControl* parent, int64_t& dx, int64_t& dy) const {
  dx = dy = 0;
  for (const TWinControl* p = parent; p != nullptr && p != &view_; p = p->Parent()) {
    dx += p->left_;
    dy += p->top_;
  }
}

bool TNativePlaces::LeaveBehind(TControl& control, const TRect& old, int64_t dx, int64_t dy) {
  const int32_t index = control.nativeIndex_;
  // For a control already left behind, old is merely its last model position; the window still
  // stands where the first skipped move left it.
  const TRect native = index >= 0 ? entries_[static_cast<size_t>(index)].native : old;
  if (native == StandingRect(control)) {
    // Back where its window stands.
    if (index >= 0) Remove(static_cast<size_t>(index));
    return true;
  }
  // Covers both places, since a window standing in view must move away just as one arriving must
  // appear.
  const TRect box = Box(native, StandingRect(control));
  // Touching counts as meeting, so that an empty control on the reach's edge is placed too.
  const Reach r = ReachNow();
  const bool meets = dx + box.left <= r.right && r.left <= dx + box.right &&
                     dy + box.top <= r.bottom && r.top <= dy + box.bottom;
  if (meets) {
    if (index >= 0) Remove(static_cast<size_t>(index));
    return false;
  }
  if (index >= 0) {
    // Rebuilt from the window's place and the latest bounds, so the box does not grow with every
    // move.
    entries_[static_cast<size_t>(index)].box = box;
    return true;
  }
  control.nativeIndex_ = static_cast<int32_t>(entries_.size());
  entries_.push_back({&control, control.Parent(), native, box});
  return true;
}

void TNativePlaces::Remove(size_t index) {
  entries_[index].control->nativeIndex_ = -1;
  // The last entry fills the gap, so removal is quick but order is lost: removing slot 1 of 4 puts
  // entry 3 there, and its index must follow.
  if (index + 1 != entries_.size()) {
    entries_[index] = entries_.back();
    entries_[index].control->nativeIndex_ = static_cast<int32_t>(index);
  }
  entries_.pop_back();
}

void TNativePlaces::Forget(TControl& control) {
  if (control.nativeIndex_ >= 0) Remove(static_cast<size_t>(control.nativeIndex_));
}

void TNativePlaces::Release() {
  if (held_ == 0) return;
  // Only the last release runs the refresh, and only if one was asked for meanwhile.
  if (--held_ == 0 && refreshWanted_) Refresh();
}

void TNativePlaces::Refresh() {
  if (held_ > 0) {
    refreshWanted_ = true;
    return;
  }
  refreshWanted_ = false;
  if (entries_.empty()) return;
  const Reach r = ReachNow();
  std::vector<TControl*> due;
  // Entries mostly share a parent: its offset is found once per run of them.
  const TWinControl* parent = nullptr;
  int64_t dx = 0, dy = 0;
  for (size_t i = 0; i < entries_.size();) {
    const Entry& e = entries_[i];
    if (e.parent != parent) {
      parent = e.parent;
      OffsetOf(parent, dx, dy);
    }
    if (dx + e.box.left <= r.right && r.left <= dx + e.box.right && dy + e.box.top <= r.bottom &&
        r.top <= dy + e.box.bottom) {
      // Taken before Remove, which overwrites the slot that e refers to.
      due.push_back(e.control);
      Remove(i);
      // Slot i now holds the former last entry, not yet examined, so i stays.
      continue;
    }
    ++i;
  }
  // After the list is consistent: a peer may call back into the model.
  Place(due);
}

void TNativePlaces::PlaceAll() {
  std::vector<TControl*> due;
  due.reserve(entries_.size());
  for (const Entry& e : entries_) {
    // Indices are reset before any peer is called, so a move made from a callback starts a fresh
    // entry.
    e.control->nativeIndex_ = -1;
    due.push_back(e.control);
  }
  entries_.clear();
  Place(due);
}

void TNativePlaces::Place(const std::vector<TControl*>& controls) {
  for (TControl* c : controls)
    if (ControlPeer* peer = c->Peer()) peer->BoundsChanged();
}

}  // namespace tk
