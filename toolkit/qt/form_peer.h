// A form as a top-level window. The model's form size is the window's client size, scroll
// bars included; the window places its viewport (where the form's children live) and its
// scroll bars from the model's scroll state. Resizes, moves, close requests, wheel turns and
// scroll bar drags go back to the model.
#pragma once

#include <QPoint>
#include <QWidget>

#include "toolkit/controls/form.h"
#include "toolkit/qt/peer.h"

class QScrollBar;

namespace tk::qt {

class FormPeer;

class FormWindow final : public QWidget {
 public:
  explicit FormWindow(FormPeer& peer);

  QWidget* Viewport() const { return viewport_; }
  QScrollBar* HorzBar() const { return horz_; }
  QScrollBar* VertBar() const { return vert_; }
  QWidget* Corner() const { return corner_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  // Tab and Backtab follow the model's order as it stands now.
  bool focusNextPrevChild(bool next) override;

 private:
  FormPeer& peer_;
  QWidget* viewport_;
  QScrollBar* horz_;
  QScrollBar* vert_;
  QWidget* corner_;
};

class FormPeer final : public Peer {
 public:
  explicit FormPeer(TCustomForm& form);
  ~FormPeer() override;

  FormWindow& Window() const { return *window_; }
  QWidget* ChildHost() const override;

  void BoundsChanged() override;
  void VisibleChanged() override;
  void TextChanged() override;
  void ScrollChanged() override;
  void TabOrderChanged() override;

  // The form's tab stops in the model's tab order, depth first, become the window's focus chain.
  void RebuildFocusChain();
  // Rebuilds it on the event loop's next turn, once for any number of changes (each rebuild
  // walks the whole form); sooner when the keyboard moves the focus.
  void PostFocusChain();
  void RebuildPostedFocusChain();

  // From the window.
  void NativeResized(QSize size);
  void NativeMoved(QPoint pos);
  void CloseRequested();
  void Wheel(QWheelEvent* event);

 private:
  void ApplyWindowFlags();
  void PlaceInitially();
  // Places the viewport and the scroll bars and sets the bars' ranges from the model.
  void PlaceScrollBars();
  void BarMoved(TScrollBarKind kind, int value);

  TCustomForm& form_;
  FormWindow* window_;  // owned as the peer's widget
  QPoint placed_;       // last window position the model asked for or the window reported
  bool shown_ = false;  // shown once (the first show applies WindowState)
  bool chainPosted_ = false;
};

}  // namespace tk::qt
