#include "toolkit/qt/peer.h"

#include <algorithm>

#include "toolkit/controls/form.h"
#include "toolkit/controls/wincontrol.h"
#include "toolkit/qt/form_peer.h"
#include "toolkit/qt/qt_backend.h"

namespace tk::qt {

namespace {
// Widget property that points from a widget back to its peer.
constexpr char kPeerProperty[] = "tk_peer";
// Widgets take positions and sizes far inside the int range; larger model values are clamped.
constexpr int64_t kMaxCoordinate = QWIDGETSIZE_MAX;
}  // namespace

QRect WidgetRect(int64_t left, int64_t top, int64_t width, int64_t height) {
  auto pos = [](int64_t v) {
    return static_cast<int>(std::clamp(v, -kMaxCoordinate, kMaxCoordinate));
  };
  auto size = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, kMaxCoordinate)); };
  return {pos(left), pos(top), size(width), size(height)};
}

Peer::Peer(TControl& control, QWidget* widget) : control_(control), widget_(widget) {
  if (widget_ != nullptr)
    widget_->setProperty(kPeerProperty, QVariant::fromValue(static_cast<void*>(this)));
}

Peer::~Peer() {
  if (widget_ == nullptr) return;
  widget_->setProperty(kPeerProperty, QVariant());
  delete widget_.data();
}

Peer* Peer::FromWidget(const QWidget* widget) {
  if (widget == nullptr) return nullptr;
  return static_cast<Peer*>(widget->property(kPeerProperty).value<void*>());
}

QWidget* Peer::HostFor(const TControl& control) {
  const TWinControl* parent = control.Parent();
  if (parent == nullptr) return nullptr;
  auto* peer = dynamic_cast<Peer*>(parent->Peer());
  return peer != nullptr ? peer->ChildHost() : nullptr;
}

void Peer::Attach() {
  if (widget_ == nullptr) return;
  BoundsChanged();
  AppearanceChanged();
  VisibleChanged();
}

void Peer::BoundsChanged() {
  if (widget_ == nullptr) return;
  // As the model stands: the peer follows each move as it is made.
  const detail::TStandingBounds b = detail::StandingBounds(control_);
  const QRect r = WidgetRect(b.left, b.top, b.width, b.height);
  if (widget_->geometry() != r) widget_->setGeometry(r);
}

void Peer::VisibleChanged() {
  if (widget_ != nullptr) widget_->setVisible(control_.Visible());
}

Qt::FocusPolicy Peer::FocusPolicy() const {
  const auto* w = dynamic_cast<const TWinControl*>(&control_);
  return w != nullptr && w->TabStop() ? Qt::StrongFocus : Qt::NoFocus;
}

void Peer::AppearanceChanged() {
  if (widget_ == nullptr) return;
  widget_->setEnabled(control_.Enabled());
  const Qt::FocusPolicy policy = FocusPolicy();
  if (widget_->focusPolicy() != policy) {
    widget_->setFocusPolicy(policy);
    RefreshFormFocusChain();
  }
  widget_->update();
}

void Peer::TabOrderChanged() {
  RefreshFormFocusChain();
}

void Peer::RefreshFormFocusChain() const {
  const TControl* top = &control_;
  while (top->Parent() != nullptr) top = top->Parent();
  if (auto* form = dynamic_cast<FormPeer*>(top->Peer())) form->RebuildFocusChain();
}

QWidget* WidgetOf(const TControl& control) {
  auto* peer = dynamic_cast<Peer*>(control.Peer());
  return peer != nullptr ? peer->Widget() : nullptr;
}

}  // namespace tk::qt
