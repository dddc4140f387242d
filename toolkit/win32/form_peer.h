// A form as a top-level window. The model's form size is the client size; the frame comes from
// the window styles. Native size changes, moves and close requests go back to the model.
#pragma once

#include "toolkit/controls/form.h"
#include "toolkit/win32/peer.h"

namespace tk::win32 {

class FormPeer : public Peer {
 public:
  static constexpr wchar_t kClassName[] = L"TkForm";

  FormPeer(TCustomForm& form, HINSTANCE instance);

  void BoundsChanged() override;
  void VisibleChanged() override;
  void ScrollChanged() override;

 protected:
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // Outer window size for the model's client size with the current styles.
  SIZE OuterSize() const;
  // The window's client size as the model counts it, shown scroll bars included.
  SIZE ModelClientSize() const;
  void Scroll(int bar, WORD request);
  // Scrolls for a wheel turn (or tilt) of delta; false when there is nothing to scroll.
  bool Wheel(bool tilt, int delta);
  void FocusFirstOrLast();

  TCustomForm& form_;
  POINT placed_{};      // last window position the model asked for
  bool shown_ = false;  // the window was shown once (first show applies WindowState)
  HWND lastFocus_ = nullptr;
  int wheelRest_[2] = {};  // parts of a wheel step not yet scrolled, horizontal and vertical
};

}  // namespace tk::win32
