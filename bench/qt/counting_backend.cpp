#include "bench/qt/counting_backend.h"

#include "toolkit/controls/button.h"
#include "toolkit/qt/button_peer.h"

namespace bench {

namespace {

// The backend's own button peer, counting: no wrapper between the control and its widget, so
// that the re-layout measured reaches the widget as it does without counting.
class CountingPeer final : public tk::qt::ButtonPeer {
 public:
  CountingPeer(tk::TButton& button, uint64_t& calls) : tk::qt::ButtonPeer(button), calls_(calls) {}
  void BoundsChanged() override {
    ++calls_;
    tk::qt::ButtonPeer::BoundsChanged();
  }

 private:
  // Refers to the backend's own counter, so the backend must outlive the peers it made.
  uint64_t& calls_;
};

}  // namespace

std::unique_ptr<tk::ControlPeer> CountingBackend::CreatePeer(tk::TControl& control) {
  auto* button = dynamic_cast<tk::TButton*>(&control);
  if (button == nullptr || tk::qt::Peer::HostFor(control) == nullptr)
    return qt_.CreatePeer(control);
  return std::make_unique<CountingPeer>(*button, calls_);
}

QWidget* CountingBackend::ButtonWidget(const tk::TControl& button) {
  const auto* peer = dynamic_cast<const tk::qt::Peer*>(button.Peer());
  return peer != nullptr ? peer->Widget() : nullptr;
}

}  // namespace bench
