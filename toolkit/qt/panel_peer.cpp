/*
 * Creates a container's widget inside its parent's child host and draws the bevels from the
 * panel's current values at each paint, so the control must outlive the widget.
 */
#include "toolkit/qt/panel_peer.h"

#include <QPainter>

#include "toolkit/controls/panel.h"
#include "toolkit/qt/frame_paint.h"

namespace tk::qt {

PanelWidget::PanelWidget(const TWinControl& control, QWidget* parent)
    : QWidget(parent), control_(control) {
  // Panels are opaque: they fill themselves with the window colour.
  setAutoFillBackground(true);
}

void PanelWidget::paintEvent(QPaintEvent*) {
  // Containers other than panels share this widget and have no frame.
  const auto* panel = dynamic_cast<const TCustomPanel*>(&control_);
  if (panel == nullptr) return;
  QPainter painter(this);
  PaintPanelFrame(painter, rect(), *panel,
                  {palette().color(QPalette::Light), palette().color(QPalette::Dark)});
}

PanelPeer::PanelPeer(TWinControl& control)
    : Peer(control, new PanelWidget(control, HostFor(control))) {
  Attach();
}

}  // namespace tk::qt
