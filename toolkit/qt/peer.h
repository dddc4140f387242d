// The widget behind one control and what every kind of control shares: its place under the
// parent's widget, bounds, visibility, enabled state and the focus chain of its form.
#pragma once

#include <QPointer>
#include <QWidget>

#include "toolkit/controls/backend.h"
#include "toolkit/controls/control.h"

namespace tk::qt {

class Peer : public ControlPeer {
 public:
  // Takes widget (or nullptr for a control without one); the widget goes with the peer.
  Peer(TControl& control, QWidget* widget);
  ~Peer() override;
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  TControl& Control() const { return control_; }
  QWidget* Widget() const { return widget_; }
  // The widget the children's widgets are placed in.
  virtual QWidget* ChildHost() const { return widget_; }

  // The peer whose widget is widget, or nullptr.
  static Peer* FromWidget(const QWidget* widget);
  // The widget control's widget goes in: its parent's child host, or nullptr.
  static QWidget* HostFor(const TControl& control);

  void BoundsChanged() override;
  void VisibleChanged() override;
  void TextChanged() override {}
  void AppearanceChanged() override;
  void TabOrderChanged() override;
  // Hidden first: a child widget deleted from a shown parent makes Qt walk its siblings.
  void Leaving() override;

 protected:
  // Applies the model's state to the new widget; called at the end of each peer's constructor.
  void Attach();
  // The focus policy the control's widget gets.
  virtual Qt::FocusPolicy FocusPolicy() const;
  // Rebuilds the focus chain of the form the control is on.
  void RefreshFormFocusChain() const;

  TControl& control_;
  QPointer<QWidget> widget_;
  // The same widget while it lives (its destroyed signal clears it): a move of each of many
  // controls reads it without the guarded pointer's shared block.
  QWidget* live_;
};

// Shows the new widgets that wait for the event loop's turn (Peer::Attach) now.
void ShowPendingWidgets();

// Model geometry clamped to what a widget can take.
QRect WidgetRect(int64_t left, int64_t top, int64_t width, int64_t height);

}  // namespace tk::qt
