// Native places that may lag behind the model. A container that shows only part of its client
// area natively (a scrolling container: its viewport) leaves the native window of a control
// that moves far outside that part where it is, and brings it to its model place before it can
// be seen. "Far outside" is outside the reach: the visible part grown by its own width and
// height on every side, so that a scroll by up to a viewport finds its controls in place.
//
// After every model call returns, each control left behind has both its model rectangle and its
// native one (each through its ancestors' model positions) outside the reach; every other
// control with a peer stands natively where the model says. A container whose native window is
// left behind lies outside the reach, and so its children, which it clips, cannot be seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/core/bracket.h"
#include "toolkit/core/geometry.h"

namespace tk {

class TControl;
class TWinControl;

class TNativePlaces {
 public:
  // view: the container whose client area the reach is taken from; it outlives the places.
  explicit TNativePlaces(const TWinControl& view) : view_(view) {}
  TNativePlaces(const TNativePlaces&) = delete;
  TNativePlaces& operator=(const TNativePlaces&) = delete;

  // The places that keep control's native window, and the offset of control's parent in that
  // container's client coordinates; nullptr when no container above control keeps any.
  static TNativePlaces* Of(const TControl& control, int64_t& dx, int64_t& dy);

  // control (a descendant with a peer, its parent at (dx, dy)) moved from old in the model.
  // Returns true when its native window may stay where it is; false when the caller must move
  // it now.
  bool LeaveBehind(TControl& control, const TRect& old, int64_t dx, int64_t dy);
  // control's peer is going away: it is no longer left behind.
  void Forget(TControl& control);
  // Brings every control left behind that meets the reach to its model place; held back while
  // the view lays itself out, and done once when the hold ends.
  void Refresh();
  // Brings every control left behind to its model place.
  void PlaceAll();
  // Number of controls whose native window is left behind.
  size_t Count() const { return entries_.size(); }

  // Holds refreshing back for a scope (the view's own layout pass, which moves ancestors and
  // changes the reach several times); the outermost release refreshes once if asked to.
  void Hold() { ++held_; }
  void Release();
  using HoldGuard = ScopedBracket<TNativePlaces, &TNativePlaces::Hold, &TNativePlaces::Release>;

 private:
  struct Reach {
    int64_t left, top, right, bottom;
  };
  // A control left behind: its parent, where its native window stands (parent coordinates),
  // and the box around that and its model rectangle.
  struct Entry {
    TControl* control;
    const TWinControl* parent;
    TRect native;
    TRect box;
  };
  Reach ReachNow() const;
  // The offset of parent (a descendant of the view, or the view) in the view's client area.
  void OffsetOf(const TWinControl* parent, int64_t& dx, int64_t& dy) const;
  void Remove(size_t index);
  // Tells the controls' peers to follow the model.
  static void Place(const std::vector<TControl*>& controls);

  const TWinControl& view_;
  std::vector<Entry> entries_;
  int held_ = 0;
  bool refreshWanted_ = false;
};

}  // namespace tk
