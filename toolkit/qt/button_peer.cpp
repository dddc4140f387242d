/*
 * Shows a button control as a QPushButton in its host's widget, passing caption changes to Qt and
 * clicks to the control.
 */
#include "toolkit/qt/button_peer.h"

#include <QPushButton>

#include "toolkit/controls/kept_error.h"

namespace tk::qt {

ButtonPeer::ButtonPeer(TButton& button) : Peer(button, new QPushButton(HostFor(button))) {
  auto* b = static_cast<QPushButton*>(Widget());
  // Otherwise a focused button in a QDialog would answer the Enter key.
  b->setAutoDefault(false);
  b->setText(QString::fromStdString(button.Caption()));
  // Click runs inside Guarded because exceptions must not travel through Qt's event delivery.
  QObject::connect(b, &QPushButton::clicked, [this] { Guarded([this] { control_.Click(); }); });
  Attach();
}

void ButtonPeer::TextChanged() {
  if (auto* b = static_cast<QPushButton*>(Widget()))
    b->setText(QString::fromStdString(control_.Caption()));
}

Qt::FocusPolicy ButtonPeer::FocusPolicy() const {
  // A button without a tab stop still takes focus when clicked.
  const auto& button = static_cast<const TButton&>(control_);
  return button.TabStop() ? Qt::StrongFocus : Qt::ClickFocus;
}

}  // namespace tk::qt
