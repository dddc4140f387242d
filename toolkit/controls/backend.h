// The seam between the component model and a window system. The model owns all geometry and
// state; a backend mirrors it into native widgets through one peer per control, and feeds
// native events (client resize, close, focus) back into the model. Nothing here names a
// window system.
#pragma once

#include <memory>

namespace tk {

class TControl;

// Native counterpart of one control. The model calls these after its own state changed.
class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual void BoundsChanged() = 0;
  virtual void VisibleChanged() = 0;
  virtual void TextChanged() = 0;
  // Frame, bevels, enabled state or other looks changed.
  virtual void AppearanceChanged() {}
  // The tab order of the control's children changed.
  virtual void TabOrderChanged() {}
  // Scroll ranges or positions of a scrolling container changed.
  virtual void ScrollChanged() {}
  // The native window goes away with its children's, which go first: it may leave the screen
  // now, so that each child's window goes unseen.
  virtual void Leaving() {}
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Creates the peer for control; the peer of its parent (if any) already exists.
  virtual std::unique_ptr<ControlPeer> CreatePeer(TControl& control) = 0;
  // Pixels per logical inch of the screen that forms are scaled for.
  virtual int ScreenPixelsPerInch() const { return 96; }
  // Arranges for RunPostedRelayouts to be called from the event loop's next turn; false when
  // there is no event loop to post to (re-layout requests are then answered at once).
  virtual bool PostRelayouts() { return false; }
  // Processes events until Quit; returns the exit status.
  virtual int RunEventLoop() = 0;
  virtual void Quit(int status) = 0;
};

// The backend in use, or nullptr when the model runs without any window system.
Backend* CurrentBackend();
void SetCurrentBackend(Backend* backend);

}  // namespace tk
