// Controls: components with a rectangle inside a parent container.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "toolkit/controls/backend.h"
#include "toolkit/core/component.h"
#include "toolkit/core/geometry.h"

namespace tk {

class TWinControl;
class TNativePlaces;

enum class TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
using enum TAlign;

enum TAnchorKind : uint8_t { akLeft = 1 << 0, akTop = 1 << 1, akRight = 1 << 2, akBottom = 1 << 3 };
using TAnchors = uint8_t;
inline constexpr TAnchors kDefaultAnchors = akLeft | akTop;
// A control so anchored moves or grows when its parent's size changes.
constexpr bool FollowsFarEdge(TAnchors a) {
  return (a & (akRight | akBottom)) != 0;
}

class TControl;

// Re-layouts are posted: a container's request marks it and runs on the next turn of the event
// loop, or earlier, when anything asks about placed geometry (bounds, preferred sizes, rows):
// every query answers as if the posted re-layouts had run. RunPostedRelayouts runs them now.
void RunPostedRelayouts();
namespace relayout_detail {
// Containers whose posted re-layout has not run yet (and none is running).
extern size_t posted;
}  // namespace relayout_detail
// Runs the posted re-layouts before a query answers.
inline void PlacePosted() {
  if (relayout_detail::posted != 0) [[unlikely]]
    RunPostedRelayouts();
}

// Space a control keeps around itself inside its parent's layout. Around applies to every side
// in addition to the side's own value.
class TControlBorderSpacing : public TPersistent {
 public:
  explicit TControlBorderSpacing(TControl* control) : control_(control) {}
  std::string ClassName() const override { return "TControlBorderSpacing"; }

  int32_t Left() const { return left_; }
  int32_t Top() const { return top_; }
  int32_t Right() const { return right_; }
  int32_t Bottom() const { return bottom_; }
  int32_t Around() const { return around_; }
  void SetLeft(int32_t v) { Set(left_, v); }
  void SetTop(int32_t v) { Set(top_, v); }
  void SetRight(int32_t v) { Set(right_, v); }
  void SetBottom(int32_t v) { Set(bottom_, v); }
  void SetAround(int32_t v) { Set(around_, v); }

  void Assign(const TPersistent* source) override;

 private:
  void Set(int32_t& field, int32_t v);
  TControl* control_;
  int32_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0, around_ = 0;
};

namespace detail {
// Asks the processor to fetch what SetBounds reads, for a loop that moves many controls
// scattered in memory and can ask ahead.
void PrefetchBounds(const TControl& control);
// The bounds as they stand, posted re-layouts or not: for the toolkit's own reads while it
// notes a change or places, which must not run the posted re-layouts it is adding to.
struct TStandingBounds {
  int32_t left, top, width, height;
};
TStandingBounds StandingBounds(const TControl& control);
}  // namespace detail

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  std::string ClassName() const override { return "TControl"; }

  int32_t Left() const {
    PlacePosted();
    return left_;
  }
  int32_t Top() const {
    PlacePosted();
    return top_;
  }
  int32_t Width() const {
    PlacePosted();
    return width_;
  }
  int32_t Height() const {
    PlacePosted();
    return height_;
  }
  TRect BoundsRect() const;
  // The size a stored definition keeps (TWinControl::StoredChildSize).
  int32_t StoredWidth() const;
  int32_t StoredHeight() const;
  void SetLeft(int32_t v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int32_t v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int32_t v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int32_t v) { SetBounds(left_, top_, width_, v); }
  // Moves and sizes the control; does nothing when nothing changes. Negative sizes become 0.
  virtual void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign v);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors v);

  TControlBorderSpacing& BorderSpacing() { return borderSpacing_; }
  const TControlBorderSpacing& BorderSpacing() const { return borderSpacing_; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v);

  TWinControl* Parent() const { return parent_; }
  // Moves the control into another container (or out of any with nullptr). The old container
  // hears of the removal first, the new one of the insertion after the control is in it.
  virtual void SetParent(TWinControl* parent);

  // The size this control would like: the current size unless a subclass knows better.
  void GetPreferredSize(int32_t& width, int32_t& height, bool withThemeSpace = true);
  // The height the control needs at the given width (and the converse), for controls whose
  // one dimension follows the other; false for the others, which leave the result alone.
  virtual bool HeightForWidth(int32_t width, int32_t& height) const;
  virtual bool WidthForHeight(int32_t height, int32_t& width) const;

  ControlPeer* Peer() const { return peer_.get(); }
  // Creates the native peer (and those of any children) when a backend is present.
  virtual void CreatePeers();
  virtual void DestroyPeers();

  // Scales every pixel-valued property by num/den (rounded half away from zero), as when its
  // form moves to a screen of another pixel density. Each class scales its own properties and
  // calls its base; a container scales its children too.
  virtual void ChangeScale(int32_t num, int32_t den);

  // Click handler; a control without one does nothing when clicked.
  std::function<void(TControl&)> OnClick;
  void Click();

  // Something that influences the parent's layout of this control changed.
  void RequestParentRelayout();

 protected:
  virtual void CalculatePreferredSize(int32_t& width, int32_t& height, bool withThemeSpace);
  // The bounds part of ChangeScale; a top-level window keeps its position.
  virtual void ScaleBounds(int32_t num, int32_t den);
  // Called after the bounds changed.
  virtual void BoundsChanged(int32_t oldWidth, int32_t oldHeight);
  // Detaches from the parent; idempotent. Called by destructors before members go away.
  void TearDownControl();

 private:
  friend class TWinControl;
  friend class TControlBorderSpacing;
  friend class TNativePlaces;
  friend void detail::PrefetchBounds(const TControl& control);
  friend detail::TStandingBounds detail::StandingBounds(const TControl& control);
  // Tells the peer that the bounds changed, unless a scrolling container above may leave its
  // native window where it is (TNativePlaces).
  void PlaceNatively(const TRect& old);
  // Lets go of the peer, which may be left behind somewhere.
  void ReleasePeer();
  // Tells the parent that bounds, visibility or spacing changed (TWinControl::ChildChanged).
  void TellParentChanged();
  // What SetBounds reads and writes comes first, together.
  int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TWinControl* parent_ = nullptr;
  std::unique_ptr<ControlPeer> peer_;
  int32_t nativeIndex_ = -1;  // in the places that left the native window behind, or -1
  bool visible_ = true;
  bool enabled_ = true;
  TAlign align_ = alNone;
  TAnchors anchors_ = kDefaultAnchors;
  TControlBorderSpacing borderSpacing_;
  std::string caption_;
};

inline void detail::PrefetchBounds(const TControl& control) {
#if defined(__GNUC__)
  __builtin_prefetch(&control, 0);
  __builtin_prefetch(&control.left_, 1);
  __builtin_prefetch(&control.nativeIndex_, 0);
#else
  (void)control;
#endif
}

inline detail::TStandingBounds detail::StandingBounds(const TControl& control) {
  return {control.left_, control.top_, control.width_, control.height_};
}

// How far a control reaches into its parent: the right and bottom edges of a rectangle of the
// given size at the control's position, grown by its border spacing on those sides. Wide, so
// that no sum overflows. Every "far edge of the children" measure is a maximum of these.
struct TFarEdges {
  int64_t right = 0, bottom = 0;
};
TFarEdges FarEdges(const TControl& control, int64_t width, int64_t height);
inline TFarEdges FarEdges(const TControl& control) {
  return FarEdges(control, control.Width(), control.Height());
}

}  // namespace tk
