/*
 * Wraps the peers of buttons so that geometry notifications are counted on their way to the real
 * backend. CreatePeer decides which peers are wrapped, the wrappers add to the backend's one
 * counter, and ButtonWidget reaches the native widget back through the wrapper.
 */
#include "bench/qt/counting_backend.h"

#include "toolkit/controls/button.h"
#include "toolkit/qt/peer.h"

namespace bench {

namespace {

class CountingPeer : public tk::ControlPeer {
 public:
  CountingPeer(std::unique_ptr<tk::ControlPeer> inner, uint64_t& calls)
      : inner_(std::move(inner)), calls_(calls) {}
  void BoundsChanged() override {
    ++calls_;
    inner_->BoundsChanged();
  }
  void VisibleChanged() override { inner_->VisibleChanged(); }
  void TextChanged() override { inner_->TextChanged(); }
  void AppearanceChanged() override { inner_->AppearanceChanged(); }
  void TabOrderChanged() override { inner_->TabOrderChanged(); }
  void ScrollChanged() override { inner_->ScrollChanged(); }
  QWidget* Widget() const {
    auto* peer = dynamic_cast<tk::qt::Peer*>(inner_.get());
    return peer != nullptr ? peer->Widget() : nullptr;
  }

 private:
  std::unique_ptr<tk::ControlPeer> inner_;
  // Refers to the backend's own counter, so the backend must outlive the peers it made.
  uint64_t& calls_;
};

}  // namespace

std::unique_ptr<tk::ControlPeer> CountingBackend::CreatePeer(tk::TControl& control) {
  std::unique_ptr<tk::ControlPeer> peer = qt_.CreatePeer(control);
  // Only leaves are wrapped: containers' peers must stay the backend's own for their children.
  if (dynamic_cast<tk::TButton*>(&control) == nullptr) return peer;
  return std::make_unique<CountingPeer>(std::move(peer), calls_);
}

QWidget* CountingBackend::ButtonWidget(const tk::TControl& button) {
  // The cast gives null for a control without a peer or with an unwrapped one, and so does the
  // method.
  const auto* peer = dynamic_cast<const CountingPeer*>(button.Peer());
  return peer != nullptr ? peer->Widget() : nullptr;
}

}  // namespace bench
