// Containers: controls that hold child controls and lay them out. The alignment engine lives
// here: re-layout requests, the suspend/resume bracket, and the AlignControls virtual.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/controls/control.h"
#include "toolkit/core/bracket.h"

namespace tk {

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  std::string ClassName() const override { return "TWinControl"; }

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const;
  const std::vector<TControl*>& Children() const { return controls_; }

  // The client area in the container's own coordinates.
  virtual TRect ClientRect() const;
  // Scales the children (in one re-layout bracket), then itself.
  void ChangeScale(int32_t num, int32_t den) override;
  int32_t ClientWidth() const;
  int32_t ClientHeight() const;
  // Shrinks the client area to the part children are laid out in (frames, borders).
  virtual void AdjustClientRect(TRect& rect) const;

  // Re-layout: a request marks the container and posts one re-layout to the backend's event
  // loop, which every request made before it runs shares; any query of placed geometry runs it
  // first (RunPostedRelayouts). Without a backend that posts, and inside a re-layout (which
  // answers the requests of the children it moves), a request lays the children out now.
  // Suspended, the request waits for the outermost Resume; loading, for the end of loading;
  // being destroyed, it is dropped.
  void RequestRelayout();
  void SuspendRelayout() { ++alignDisabled_; }
  void ResumeRelayout();
  // Holds re-layout suspended for a scope.
  using RelayoutGuard =
      ScopedBracket<TWinControl, &TWinControl::SuspendRelayout, &TWinControl::ResumeRelayout>;
  // Lays the children out now.
  void Realign();
  // Whether a re-layout of this container is posted and has not run yet.
  bool RelayoutPosted() const { return postedAt_ >= 0; }

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);

  // Position among the parent's windowed children for keyboard focus order; -1 without parent.
  int TabOrder() const;
  void SetTabOrder(int order);
  // Puts the tab list in the given order, which must hold each of its controls once
  // (EListError otherwise, leaving it as it was).
  void ReorderTabList(const std::vector<TWinControl*>& order);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool v);
  // Windowed children in tab order.
  const std::vector<TWinControl*>& TabList() const { return tabList_; }

  // The first shown descendant, in this container's own order, whose bounds meet rect (in this
  // container's client coordinates), looking inside a child container before taking the child
  // itself; nullptr when none does. A container that orders its children otherwise (a flow)
  // overrides it.
  virtual TControl* FirstControlIn(const TRect& rect) const;
  // The size child keeps in a stored definition: its own size, which a container that gives
  // it another for the time being (a flow panel growing it) reports in place of the size it has.
  virtual void StoredChildSize(const TControl& child, int32_t& width, int32_t& height) const;
  // What FirstControlIn finds of one child: nullptr when it is hidden (unless designing) or
  // misses rect, given in the child's parent's client coordinates; else the first control in
  // it when it is a container that has one there, else the child.
  static TControl* ShownControlIn(TControl* child, const TRect& rect, bool designing);

  void CreatePeers() override;
  void DestroyPeers() override;
  void Loaded() override;

 protected:
  // Lays out the children inside area (the client rectangle); the default handles Align and
  // Anchors. The control argument names the child that caused the request, or nullptr.
  virtual void AlignControls(TControl* control, TRect& area);
  // The extent the default alignment's aligned children need of an area, from its near edges:
  // the stacks of top and bottom (left and right) children, and each client child at the
  // height it needs for the width the alignment gives it (or width for height), beside the
  // stacks. The alignment in its measuring mode: it moves nothing.
  struct TAlignedExtent {
    int64_t width = 0, height = 0;
  };
  TAlignedExtent MeasureAlignment(const TRect& area) const;
  // A child was inserted (after it is in the list) or is being removed (before it leaves).
  virtual void ControlChange(TControl* child, bool inserting);
  // A child's bounds, visibility or border spacing changed (also while it is loading), before
  // any re-layout request of that change; lets a container keep what it read of its children
  // between passes.
  virtual void ChildChanged(TControl* child);
  // A child container laid its own children out again, so its preferred size may have
  // changed. Called after each of the child's passes, also those inside this container's own
  // pass (where a request is answered by that pass).
  virtual void ChildRealigned(TWinControl* child);
  // Hidden children are laid out while designing: the children are laid out again.
  void DesigningChanged() override;
  void CalculatePreferredSize(int32_t& width, int32_t& height, bool withThemeSpace) override;
  // The preferred size when the shown children reach at most reach (the largest of their far
  // edges): large enough for them, plus the frame's far sides.
  void SizeToReach(const TFarEdges& reach, int32_t& width, int32_t& height) const;
  void BoundsChanged(int32_t oldWidth, int32_t oldHeight) override;
  // Detaches every child and then this control from its parent; idempotent.
  void TearDownWinControl();
  // Sizes the control from its preferred size when AutoSize is on.
  void AdjustSize();

  // The places this container keeps of its descendants' native windows (a container that
  // shows only part of its client area natively), or nullptr: then the next container above
  // that keeps them, if any, decides.
  void KeepNativePlaces(TNativePlaces* places) { nativePlaces_ = places; }

  // Moves and sizes a control as this container's own layout places it: its SetBounds, whose
  // change this container then hears of by no ChildChanged (the layout already knows it).
  void PlaceControl(TControl& control, int32_t left, int32_t top, int32_t width, int32_t height) {
    struct Restore {
      const TControl*& placing;
      const TControl* outer;
      ~Restore() { placing = outer; }
    } restore{placing_, placing_};
    placing_ = &control;
    control.SetBounds(left, top, width, height);
  }

 private:
  friend class TControl;
  friend class TNativePlaces;
  // Anchored children follow a change of size; then the container lays them out again.
  void FollowSizeChange(int32_t oldWidth, int32_t oldHeight);
  void InsertControl(TControl* child);
  void RemoveControl(TControl* child);
  // Gives the tab list's entries in [first, end) their positions.
  void RenumberTabList(size_t first);
  // The default alignment of the aligned children in area (the frame already taken): placing
  // them, or measuring what they need (into need) without moving any.
  void ArrangeAligned(const TRect& area, TAlignedExtent* need) const;

  // Posts a re-layout of this container; false when it must run at once.
  bool PostRelayout();
  // Drops this container's posted re-layout.
  void UnpostRelayout();
  friend void RunPostedRelayouts();

  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tabList_;
  int tabIndex_ = -1;  // position in the parent's tab list, kept by the parent
  int alignDisabled_ = 0;
  int32_t postedAt_ = -1;  // its slot among the posted re-layouts, or -1
  bool relayoutPending_ = false;
  bool autoSize_ = false;
  bool inAutoSize_ = false;
  bool tabStop_ = false;
  TNativePlaces* nativePlaces_ = nullptr;
  const TControl* placing_ = nullptr;  // the control PlaceControl is moving
  int anchoredChildren_ = 0;           // children anchored to the right or bottom edge
};

}  // namespace tk
