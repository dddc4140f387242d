// A container as a plain child widget; a panel paints its frame on it.
#pragma once

#include <QWidget>

#include "toolkit/controls/wincontrol.h"
#include "toolkit/qt/peer.h"

namespace tk::qt {

class PanelWidget final : public QWidget {
 public:
  PanelWidget(const TWinControl& control, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TWinControl& control_;
};

class PanelPeer final : public Peer {
 public:
  explicit PanelPeer(TWinControl& control);
};

}  // namespace tk::qt
