// A backend that hands out the Qt backend's peers and counts, for buttons, how often the model
// asked for their native geometry to follow.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/controls/backend.h"

class QWidget;

namespace bench {

class CountingBackend : public tk::Backend {
 public:
  explicit CountingBackend(tk::Backend& qt) : qt_(qt) {}
  std::unique_ptr<tk::ControlPeer> CreatePeer(tk::TControl& control) override;
  int ScreenPixelsPerInch() const override { return qt_.ScreenPixelsPerInch(); }
  bool PostRelayouts() override { return qt_.PostRelayouts(); }
  int RunEventLoop() override { return qt_.RunEventLoop(); }
  void Quit(int status) override { qt_.Quit(status); }

  // Geometry updates passed on to button widgets so far.
  uint64_t ButtonGeometryCalls() const { return calls_; }
  // The widget of a button made through this backend.
  static QWidget* ButtonWidget(const tk::TControl& button);

 private:
  tk::Backend& qt_;
  uint64_t calls_ = 0;
};

}  // namespace bench
