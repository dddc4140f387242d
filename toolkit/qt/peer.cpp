#include "toolkit/qt/peer.h"

#include <QApplication>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "toolkit/controls/form.h"
#include "toolkit/controls/kept_error.h"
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
    // A left of 20000000 becomes 16777215; a width of -5 becomes 0 below.
    return static_cast<int>(std::clamp(v, -kMaxCoordinate, kMaxCoordinate));
  };
  auto size = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, kMaxCoordinate)); };
  return {pos(left), pos(top), size(width), size(height)};
}

Peer::Peer(TControl& control, QWidget* widget) : control_(control), widget_(widget), live_(widget) {
  if (widget_ == nullptr) return;
  widget_->setProperty(kPeerProperty, QVariant::fromValue(static_cast<void*>(this)));
  // The peer deletes a widget that outlives it, so the connection never outlives the peer.
  QObject::connect(widget, &QObject::destroyed, widget, [this] { live_ = nullptr; });
}

Peer::~Peer() {
  // The QPointer is null when Qt has already deleted the widget along with its parent.
  if (widget_ == nullptr) return;
  // Cleared first, so that events during the deletion do not find a peer that is half destroyed.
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

namespace {

// New widgets of shown controls whose parent widget is on screen: each show there costs Qt a
// walk of the siblings, so they are shown together on the event loop's next turn, after the
// posted re-layouts placed them, with their parent hidden meanwhile when there are many.
struct PendingShows {
  std::vector<QPointer<QWidget>> widgets;
  bool posted = false;
};
PendingShows& Pending() {
  static PendingShows pending;
  return pending;
}
// From this many new widgets in one parent on, the parent is hidden while they are shown.
constexpr size_t kShownTogether = 16;

}  // namespace

void ShowPendingWidgets() {
  PendingShows& pending = Pending();
  if (pending.widgets.empty()) return;
  RunPostedRelayouts();
  std::vector<QPointer<QWidget>> widgets;
  widgets.swap(pending.widgets);
  pending.posted = false;
  std::vector<QWidget*> hosts;
  std::unordered_map<QWidget*, std::vector<QWidget*>> byHost;
  for (const QPointer<QWidget>& w : widgets) {
    const Peer* peer = Peer::FromWidget(w);
    if (peer == nullptr || !peer->Control().Visible() || w->parentWidget() == nullptr) continue;
    auto& kids = byHost[w->parentWidget()];
    if (kids.empty()) hosts.push_back(w->parentWidget());
    kids.push_back(w);
  }
  QWidget* focus = QApplication::focusWidget();
  for (QWidget* host : hosts) {
    const std::vector<QWidget*>& kids = byHost[host];
    // Hiding the parent would move the focus out of it.
    const bool together = kids.size() >= kShownTogether && host->isVisible() && !host->isWindow() &&
                          (focus == nullptr || !host->isAncestorOf(focus));
    if (together) host->setVisible(false);
    for (QWidget* w : kids) w->setVisible(true);
    if (together) host->setVisible(true);
  }
}

void Peer::Attach() {
  if (widget_ == nullptr) return;
  BoundsChanged();
  AppearanceChanged();
  QWidget* host = widget_->parentWidget();
  if (control_.Visible() && host != nullptr && host->isVisible()) {
    PendingShows& pending = Pending();
    pending.widgets.emplace_back(widget_);
    if (!pending.posted) {
      pending.posted = true;
      QMetaObject::invokeMethod(
          qApp, [] { Guarded(ShowPendingWidgets); }, Qt::QueuedConnection);
    }
    return;
  }
  VisibleChanged();
}

void Peer::BoundsChanged() {
  QWidget* widget = live_;
  if (widget == nullptr) return;
  // As the model stands: the peer follows each move as it is made.
  const detail::TStandingBounds b = detail::StandingBounds(control_);
  const QRect r = WidgetRect(b.left, b.top, b.width, b.height);
  if (widget->geometry() != r) widget->setGeometry(r);
}

void Peer::VisibleChanged() {
  if (widget_ != nullptr) widget_->setVisible(control_.Visible());
}

void Peer::Leaving() {
  if (widget_ != nullptr) widget_->setVisible(false);
}

Qt::FocusPolicy Peer::FocusPolicy() const {
  const auto* w = dynamic_cast<const TWinControl*>(&control_);
  return w != nullptr && w->TabStop() ? Qt::StrongFocus : Qt::NoFocus;
}

void Peer::AppearanceChanged() {
  if (widget_ == nullptr) return;
  widget_->setEnabled(control_.Enabled());
  const Qt::FocusPolicy policy = FocusPolicy();
  // Rebuilding walks the whole form, so it is kept to real changes of policy.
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
  if (auto* form = dynamic_cast<FormPeer*>(top->Peer())) form->PostFocusChain();
}

QWidget* WidgetOf(const TControl& control) {
  auto* peer = dynamic_cast<Peer*>(control.Peer());
  return peer != nullptr ? peer->Widget() : nullptr;
}

}  // namespace tk::qt
