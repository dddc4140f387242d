// Scrolling containers: scroll bars that come and go with the content's need, the content
// laid out in an area moved by the scroll positions, and scroll anchoring across re-flows.
#pragma once

#include <cstdint>

#include "toolkit/controls/native_places.h"
#include "toolkit/controls/wincontrol.h"

namespace tk {

// One scroll bar of a scrolling container, in model pixels.
struct TControlScrollBar {
  // Settings, as stored in a definition. Automatic scrolling keeps them: it pages by the
  // client extent and scrolls the content's own extent.
  int32_t page = 0;
  int32_t range = 0;
  int32_t position = 0;   // offset of the content, 0..contentExtent-clientExtent
  int32_t increment = 8;  // amount scrolled by one line step
  // The bar as the container shows it.
  bool visible = false;
  int32_t contentExtent = 0;  // extent of the scrolled content
  int32_t clientExtent = 0;   // extent of the client area along the bar
};

enum class TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
using enum TScrollBarKind;

// A container that scrolls its content. Its size is its whole client area, shown scroll bars
// included; ClientRect is the part they leave. Without AutoScroll no bar shows.
//
// With AutoScroll on, the children are aligned in the content area: the client rectangle moved
// by the scroll positions and grown to what the children need (a free child its bounds, an
// aligned child its preferred size along each dimension its alignment stretches; a client-
// aligned child that knows its height for a width, or width for a height, that). A scroll bar
// shows for each dimension in which that need exceeds the client rectangle, and goes when it
// fits again. The need is first predicted from the children's measures, so that the bars are
// chosen before anything moves and a resize lays the children out once; the layout then checks
// the prediction. Bars that take each other's room settle within one pass: it tries at most
// three combinations and then keeps every bar one of the last two asked for, so a pass never
// leaves a bar that the next would undo.
//
// Scroll anchoring: each pass remembers the first control shown in the client area
// (FirstControlIn) and where it stands. When a later pass finds the content scrolled and that
// control moved (the content re-flowed), it scrolls by the move, as far as the range allows, so
// the control stays at the same place on screen. Scrolling itself sets a new anchor.
//
// Native places: with AutoScroll on and a peer, a descendant that moves while far outside the
// client area keeps its native window where it was (TNativePlaces); every pass, scroll and
// resize brings those that come near the client area to their model places, so any control
// that can be seen, or is scrolled into view, stands natively where the model says.
class TScrollingWinControl : public TWinControl {
 public:
  explicit TScrollingWinControl(TComponent* owner);
  ~TScrollingWinControl() override;
  std::string ClassName() const override { return "TScrollingWinControl"; }
  bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool v);
  TControlScrollBar& HorzScrollBar() {
    PlacePosted();
    return horz_;
  }
  TControlScrollBar& VertScrollBar() {
    PlacePosted();
    return vert_;
  }
  const TControlScrollBar& HorzScrollBar() const {
    PlacePosted();
    return horz_;
  }
  const TControlScrollBar& VertScrollBar() const {
    PlacePosted();
    return vert_;
  }

  // Room a shown scroll bar takes from the client area, in model pixels. The backend reports
  // it; without one it is 0.
  int32_t ScrollBarThickness() const { return barThickness_; }
  void SetScrollBarThickness(int32_t v);

  TRect ClientRect() const override;

  // Scrolls the content so that position (clamped to 0..contentExtent-clientExtent of a shown
  // bar, else 0) lies at the client area's near edge.
  void ScrollTo(TScrollBarKind kind, int32_t position);
  // Scrolls as little as possible so that control, a descendant, lies inside the client area;
  // when it is larger, its near edges are shown.
  void ScrollInView(const TControl& control);

  // Descendants whose native windows are left behind, far outside the client area.
  size_t NativePlacesLeftBehind() const { return places_.Count(); }

  void CreatePeers() override;
  void DestroyPeers() override;

 protected:
  void AlignControls(TControl* control, TRect& area) override;
  void ChildRealigned(TWinControl* child) override;
  void BoundsChanged(int32_t oldWidth, int32_t oldHeight) override;

 private:
  struct Extent {
    int64_t width = 0, height = 0;
    friend bool operator==(const Extent&, const Extent&) = default;
  };
  struct Bars {
    bool horz = false, vert = false;
    friend bool operator==(const Bars&, const Bars&) = default;
  };
  // Aligns the children in the content area (or the client area without AutoScroll) and
  // settles the bars and the anchor.
  void AlignContent(TControl* control, TRect& area);
  // Keeps native places while AutoScroll is on and the peer exists; places all otherwise.
  void UpdateNativePlaces();
  // Aligns the content with the given bars shown. Returns the bars the content asks for; when
  // they differ from the given ones and settle is false, it returns early (before aligning when
  // the prediction already differs) for another try.
  Bars LayOutContent(TControl* control, Bars bars, bool settle);
  // What the children will need in the client area, from their measures.
  Extent PredictContent(const TRect& client) const;
  // What the children need as they are placed now, from the content area's origin.
  Extent MeasureContent() const;
  // Sets the scroll positions; children that no alignment places move with the content.
  void SetPositions(int64_t x, int64_t y);
  // Tells the peer when the scroll state differs from what it was last told.
  void NotifyScrollChanged();

  // Where control, a descendant, stands in this container's client coordinates; false when
  // it is no descendant (compared by address only, so it may be gone).
  bool Locate(const TControl* control, TPoint& at) const;
  // Keeps the anchor's place on screen after a re-flow; then takes a new anchor.
  void KeepAnchor(TControl* control, const TControl* anchor, TPoint was);

  bool autoScroll_ = false;
  TControlScrollBar horz_, vert_;
  int32_t barThickness_ = 0;
  const TControl* anchor_ = nullptr;  // the first control shown after the last pass
  TPoint anchorAt_;                   // and where it stood
  // The positions a pass is to show. Each try of the pass clamps these to the range of the bars
  // it tries, so a try without a bar does not lose a position that the final bars allow.
  TPoint wantedPosition_;
  struct Reported {
    TControlScrollBar horz, vert;
  };
  Reported reported_;
  TNativePlaces places_;
};

}  // namespace tk
