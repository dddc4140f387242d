/*
 * Carries a control's own state and passes its changes on: the field is written first, then the
 * parent is told, then the native peer, and last a new layout is requested. A setter given the
 * value already held returns before any of this, so repeated assignments cost nothing. Outside
 * queries run posted re-layouts before they answer, while setters read the raw fields. Changing
 * the parent is left to the two containers involved.
 */
#include "toolkit/controls/control.h"

#include "toolkit/controls/native_places.h"
#include "toolkit/controls/wincontrol.h"
#include "toolkit/core/exceptions.h"

namespace tk {

void TControlBorderSpacing::Set(int32_t& field, int32_t v) {
  if (field == v) return;
  field = v;
  control_->TellParentChanged();
  control_->RequestParentRelayout();
}

// Copies the fields directly instead of through the setters, so that the parent hears of one
// change and not up to five. A source of another class goes to the base.
void TControlBorderSpacing::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TControlBorderSpacing*>(source)) {
    if (s == this) return;
    left_ = s->left_;
    top_ = s->top_;
    right_ = s->right_;
    bottom_ = s->bottom_;
    around_ = s->around_;
    control_->TellParentChanged();
    control_->RequestParentRelayout();
    return;
  }
  TPersistent::Assign(source);
}

TControl::TControl(TComponent* owner) : TComponent(owner), borderSpacing_(this) {}

TControl::~TControl() {
  TearDownControl();
}

void TControl::TearDownControl() {
  // Marked first, so that leaving the parent requests no re-layout and no new peer can be created.
  // A second call finds no parent and no peer.
  Destroying();
  if (parent_ != nullptr) SetParent(nullptr);
  ReleasePeer();
}

TFarEdges FarEdges(const TControl& control, int64_t width, int64_t height) {
  const TControlBorderSpacing& s = control.BorderSpacing();
  // With Left 10, width 50, Right 4 and Around 2 the right edge is 66.
  return {int64_t{control.Left()} + width + s.Right() + s.Around(),
          int64_t{control.Top()} + height + s.Bottom() + s.Around()};
}

TRect TControl::BoundsRect() const {
  PlacePosted();
  return {left_, top_, Saturate32(int64_t{left_} + width_), Saturate32(int64_t{top_} + height_)};
}

int32_t TControl::StoredWidth() const {
  PlacePosted();
  int32_t w = width_, h = height_;
  // The parent may replace the local copies; without one the current size is the stored size.
  if (parent_ != nullptr) parent_->StoredChildSize(*this, w, h);
  return w;
}

int32_t TControl::StoredHeight() const {
  PlacePosted();
  int32_t w = width_, h = height_;
  if (parent_ != nullptr) parent_->StoredChildSize(*this, w, h);
  return h;
}

void TControl::ChangeScale(int32_t num, int32_t den) {
  TControlBorderSpacing& s = borderSpacing_;
  s.SetLeft(MulDivRound(s.Left(), num, den));
  s.SetTop(MulDivRound(s.Top(), num, den));
  s.SetRight(MulDivRound(s.Right(), num, den));
  s.SetBottom(MulDivRound(s.Bottom(), num, den));
  s.SetAround(MulDivRound(s.Around(), num, den));
  ScaleBounds(num, den);
}

void TControl::ScaleBounds(int32_t num, int32_t den) {
  // Each value is rounded by itself, so edges can drift by a pixel: at 3/2, left 5 and width 5
  // become 8 and 8, a right edge of 16 where scaling the old edge 10 gives 15.
  SetBounds(MulDivRound(left_, num, den), MulDivRound(top_, num, den),
            MulDivRound(width_, num, den), MulDivRound(height_, num, den));
}

void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  // Compared after clamping, so a negative width on a control of width 0 changes nothing.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  const int32_t oldLeft = left_, oldTop = top_, oldWidth = width_, oldHeight = height_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  TellParentChanged();
  if (peer_)
    PlaceNatively({oldLeft, oldTop, Saturate32(int64_t{oldLeft} + oldWidth),
                   Saturate32(int64_t{oldTop} + oldHeight)});
  BoundsChanged(oldWidth, oldHeight);
}

void TControl::PlaceNatively(const TRect& old) {
  int64_t dx = 0, dy = 0;
  TNativePlaces* places = TNativePlaces::Of(*this, dx, dy);
  // When LeaveBehind returns true the native window stays at its old place on purpose; the model's
  // bounds are already the new ones.
  if (places == nullptr || !places->LeaveBehind(*this, old, dx, dy)) peer_->BoundsChanged();
}

void TControl::ReleasePeer() {
  // Of climbs the parents to find the list, so the entry can be dropped only while the control is
  // still below that container.
  if (nativeIndex_ >= 0) {
    int64_t dx = 0, dy = 0;
    if (TNativePlaces* places = TNativePlaces::Of(*this, dx, dy)) places->Forget(*this);
    nativeIndex_ = -1;
  }
  peer_.reset();
}

void TControl::BoundsChanged(int32_t oldWidth, int32_t oldHeight) {
  // A parent lays its children out by their sizes; a pure move needs no new layout.
  if (oldWidth != width_ || oldHeight != height_) RequestParentRelayout();
}

void TControl::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  TellParentChanged();
  if (peer_) peer_->VisibleChanged();
  RequestParentRelayout();
}

void TControl::SetEnabled(bool v) {
  if (enabled_ == v) return;
  enabled_ = v;
  if (peer_) peer_->AppearanceChanged();
}

void TControl::SetAlign(TAlign v) {
  if (align_ == v) return;
  align_ = v;
  RequestParentRelayout();
}

void TControl::SetAnchors(TAnchors v) {
  if (anchors_ == v) return;
  const bool was = FollowsFarEdge(anchors_);
  anchors_ = v;
  const bool now = FollowsFarEdge(anchors_);
  // The parent counts children that follow a far edge, so only crossing that line matters: adding
  // akRight to the default anchors adds 1, adding akBottom after that adds nothing.
  if (parent_ != nullptr && was != now) parent_->anchoredChildren_ += now ? 1 : -1;
}

void TControl::SetCaption(const std::string& v) {
  if (caption_ == v) return;
  caption_ = v;
  if (peer_) peer_->TextChanged();
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  // Climbs from the new parent, so a descendant is refused as well as the control itself, and
  // before anything has changed.
  for (TWinControl* p = parent; p != nullptr; p = p->parent_)
    if (p == this) throw EInvalidOperation("A control cannot be its own parent");
  if (parent_ != nullptr) parent_->RemoveControl(this);
  if (parent != nullptr) parent->InsertControl(this);
}

void TControl::TellParentChanged() {
  // While the parent is placing this very child, the change is its own doing and is not reported
  // back.
  if (parent_ != nullptr && parent_->placing_ != this) parent_->ChildChanged(this);
}

void TControl::RequestParentRelayout() {
  // Requests made during loading or destruction are dropped, not saved for later.
  if (parent_ != nullptr && !IsLoading() && !IsDestroying()) parent_->RequestRelayout();
}

void TControl::GetPreferredSize(int32_t& width, int32_t& height, bool withThemeSpace) {
  PlacePosted();
  width = width_;
  height = height_;
  CalculatePreferredSize(width, height, withThemeSpace);
}

void TControl::CalculatePreferredSize(int32_t&, int32_t&, bool) {}

bool TControl::HeightForWidth(int32_t, int32_t&) const {
  return false;
}
bool TControl::WidthForHeight(int32_t, int32_t&) const {
  return false;
}

void TControl::CreatePeers() {
  if (peer_ || IsDestroying()) return;
  if (Backend* b = CurrentBackend()) peer_ = b->CreatePeer(*this);
}

void TControl::DestroyPeers() {
  ReleasePeer();
}

void TControl::Click() {
  // An empty std::function throws when called, hence the test.
  if (enabled_ && OnClick) OnClick(*this);
}

}  // namespace tk
