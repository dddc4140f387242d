/*
 * Gives a new button its starting size and a tab stop.
 */
#include "toolkit/controls/button.h"

namespace tk {

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

}  // namespace tk
