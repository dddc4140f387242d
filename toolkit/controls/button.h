// A push button. It carries a caption and takes part in keyboard focus order.
#pragma once

#include "toolkit/controls/wincontrol.h"

namespace tk {

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);
  std::string ClassName() const override { return "TButton"; }
};

}  // namespace tk
