/*
 * Adapts a control to the layout's item interface, so resizing the control shows in the next pass.
 */
#include "bench/references.h"

namespace bench {

namespace {

class ControlItem : public SimpleFlowLayout::Item {
 public:
  explicit ControlItem(tk::TControl* control) : control_(control) {}
  SimpleFlowLayout::Size SizeHint() const override {
    return {control_->Width(), control_->Height()};
  }

 private:
  // Not owned; it must outlive the item.
  tk::TControl* control_;
};

}  // namespace

std::unique_ptr<SimpleFlowLayout::Item> SimpleFlowLayout::MakeControlItem(tk::TControl* control) {
  return std::make_unique<ControlItem>(control);
}

}  // namespace bench
