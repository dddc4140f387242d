// A push button as a QPushButton; a click reaches the model's Click.
#pragma once

#include "toolkit/controls/button.h"
#include "toolkit/qt/peer.h"

namespace tk::qt {

class ButtonPeer : public Peer {
 public:
  explicit ButtonPeer(TButton& button);
  void TextChanged() override;

 protected:
  Qt::FocusPolicy FocusPolicy() const override;
};

}  // namespace tk::qt
