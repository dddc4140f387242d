/*
 * Shows a form as a top-level window holding a viewport for the child widgets, two scroll bars and
 * the corner between them, and keeps window and model in step both ways. The window hands its
 * resize, move, close and wheel events to the peer, which passes them to the form; changes in the
 * model come back through the peer's notification methods and are applied to the window. A change
 * made on one side tends to return from the other, so positions are compared with placed_ and
 * sizes with the form's own before anything is passed on. Tab order changes are collected into one
 * queued rebuild, which a Tab press runs early.
 */
#include "toolkit/qt/form_peer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

#include "toolkit/controls/kept_error.h"
#include "toolkit/qt/qt_backend.h"

namespace tk::qt {

// The peer is still under construction when it creates its window, so the constructor may only
// store the reference and must not call through it.
FormWindow::FormWindow(FormPeer& peer)
    : QWidget(nullptr, Qt::Window),
      peer_(peer),
      viewport_(new QWidget(this)),
      horz_(new QScrollBar(Qt::Horizontal, this)),
      vert_(new QScrollBar(Qt::Vertical, this)),
      corner_(new QWidget(this)) {
  // Without focus of their own, the bars leave the keyboard focus in the form's controls when
  // clicked. They stay hidden until PlaceScrollBars finds them visible in the model.
  for (QWidget* w : {static_cast<QWidget*>(horz_), static_cast<QWidget*>(vert_), corner_}) {
    w->setFocusPolicy(Qt::NoFocus);
    w->hide();
  }
  viewport_->setFocusPolicy(Qt::NoFocus);
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  peer_.NativeResized(event->size());
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  peer_.NativeMoved(pos());
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The model decides: closing hides the window, and closing the main form ends the program.
  event->ignore();
  peer_.CloseRequested();
}

// Tab may arrive before the queued rebuild has run; doing it here first makes Qt move along the
// current order.
bool FormWindow::focusNextPrevChild(bool next) {
  peer_.RebuildPostedFocusChain();
  return QWidget::focusNextPrevChild(next);
}

void FormWindow::wheelEvent(QWheelEvent* event) {
  peer_.Wheel(event);
}

FormPeer::FormPeer(TCustomForm& form)
    : Peer(form, new FormWindow(*this)), form_(form), window_(static_cast<FormWindow*>(Widget())) {
  window_->setWindowTitle(QString::fromStdString(form.Caption()));
  ApplyWindowFlags();
  QObject::connect(window_->HorzBar(), &QScrollBar::valueChanged,
                   [this](int v) { BarMoved(sbHorizontal, v); });
  QObject::connect(window_->VertBar(), &QScrollBar::valueChanged,
                   [this](int v) { BarMoved(sbVertical, v); });
  // The room a bar takes is the style's; the model lays the content out around it.
  form.SetScrollBarThickness(window_->VertBar()->sizeHint().width());
  PlaceInitially();
  Attach();
  PlaceScrollBars();
}

FormPeer::~FormPeer() = default;

// Children live in the viewport, so they are clipped to the client area and cannot cover the
// scroll bars.
QWidget* FormPeer::ChildHost() const {
  return window_->Viewport();
}

void FormPeer::ApplyWindowFlags() {
  const TBorderIcons icons = form_.BorderIcons();
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
  switch (form_.BorderStyle()) {
    case bsNone:
      flags |= Qt::FramelessWindowHint;
      break;
    case bsDialog:
      flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      break;
    case bsToolWindow:
      flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
      break;
    case bsSingle:
    case bsSizeable:
      // Minimize and maximize buttons depend on the system menu: without biSystemMenu the window
      // has only its title.
      flags |= Qt::WindowTitleHint;
      if (icons & biSystemMenu) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (icons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
        if (icons & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
      }
      break;
  }
  window_->setWindowFlags(flags);
}

void FormPeer::PlaceInitially() {
  const QRect r = WidgetRect(form_.Left(), form_.Top(), form_.Width(), form_.Height());
  window_->resize(r.size());
  QPoint pos = r.topLeft();
  switch (form_.Position()) {
    case poDesigned:
      break;
    case poDefault:
      // The window system places it.
      placed_ = window_->pos();
      return;
    case poScreenCenter:
    case poMainFormCenter:
      // Centring uses the primary screen's available area: a 400 by 300 form in a 1920 by 1040
      // area at 0,0 goes to 760,370. Without a screen the designed position stands.
      if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        pos = work.topLeft() +
              QPoint((work.width() - r.width()) / 2, (work.height() - r.height()) / 2);
      }
      break;
  }
  window_->move(pos);
  placed_ = pos;
  if (pos.x() != form_.Left() || pos.y() != form_.Top())
    form_.SetBounds(pos.x(), pos.y(), form_.Width(), form_.Height());
}

void FormPeer::BoundsChanged() {
  const QRect r = WidgetRect(form_.Left(), form_.Top(), form_.Width(), form_.Height());
  if (r.topLeft() != placed_) {
    // Moved by the program: a window the user dragged stays where it is otherwise.
    placed_ = r.topLeft();
    // placed_ already holds the target, so NativeMoved ignores a move event that reports it.
    window_->move(placed_);
  }
  // Only bsSizeable and bsToolWindow leave the size to the user; the other styles are fixed at the
  // model's size.
  if (form_.BorderStyle() != bsSizeable && form_.BorderStyle() != bsToolWindow)
    window_->setFixedSize(r.size());
  else if (window_->size() != r.size())
    window_->resize(r.size());
  PlaceScrollBars();
}

void FormPeer::VisibleChanged() {
  if (!form_.Visible()) {
    window_->hide();
    return;
  }
  // The stored window state applies to the first showing only; later ones just show the window
  // again.
  if (!shown_) {
    shown_ = true;
    RebuildFocusChain();
    switch (form_.WindowState()) {
      case wsMaximized:
        window_->showMaximized();
        break;
      case wsMinimized:
        window_->showMinimized();
        break;
      case wsNormal:
        window_->show();
        break;
    }
    window_->activateWindow();
    return;
  }
  window_->show();
}

void FormPeer::TextChanged() {
  window_->setWindowTitle(QString::fromStdString(form_.Caption()));
}

void FormPeer::ScrollChanged() {
  PlaceScrollBars();
}

void FormPeer::TabOrderChanged() {
  PostFocusChain();
}

void FormPeer::PostFocusChain() {
  if (chainPosted_) return;
  chainPosted_ = true;
  // The window is the call's context: it goes with the peer, and the call with it.
  QMetaObject::invokeMethod(
      window_, [this] { RebuildPostedFocusChain(); }, Qt::QueuedConnection);
}

void FormPeer::RebuildPostedFocusChain() {
  // Whichever comes first, the queued call or a Tab press, clears the flag, and the other then
  // returns here.
  if (!chainPosted_) return;
  chainPosted_ = false;
  RebuildFocusChain();
}

void FormPeer::PlaceScrollBars() {
  // The peer itself sets the bars: their signals are not the user's.
  const QSignalBlocker blockHorz(window_->HorzBar());
  const QSignalBlocker blockVert(window_->VertBar());
  const TRect client = form_.ClientRect();
  const int t = std::max(0, form_.ScrollBarThickness());
  const QRect view = WidgetRect(0, 0, client.Width(), client.Height());
  if (window_->Viewport()->geometry() != view) window_->Viewport()->setGeometry(view);
  auto apply = [&](QScrollBar* bar, const TControlScrollBar& model, const QRect& where) {
    bar->setVisible(model.visible);
    if (!model.visible) return;
    bar->setGeometry(where);
    // Content of 500 in a client of 300 gives a range of 0 to 200; content that fits gives 0 to 0.
    bar->setRange(0, std::max(0, model.contentExtent - model.clientExtent));
    bar->setPageStep(std::max(1, model.clientExtent));
    bar->setSingleStep(std::max(1, model.increment));
    // Set after the range, because a scroll bar clamps its value to the range it has at that
    // moment.
    bar->setValue(model.position);
  };
  const TControlScrollBar& h = form_.HorzScrollBar();
  const TControlScrollBar& v = form_.VertScrollBar();
  // QRect's right() is the last column inside: for a view 300 wide at 0 it is 299, so the bar
  // starts at 300.
  apply(window_->VertBar(), v, WidgetRect(view.right() + 1, 0, t, view.height()));
  apply(window_->HorzBar(), h, WidgetRect(0, view.bottom() + 1, view.width(), t));
  window_->Corner()->setVisible(h.visible && v.visible);
  if (h.visible && v.visible)
    window_->Corner()->setGeometry(WidgetRect(view.right() + 1, view.bottom() + 1, t, t));
}

void FormPeer::BarMoved(TScrollBarKind kind, int value) {
  Guarded([&] { form_.ScrollTo(kind, value); });
}

void FormPeer::RebuildFocusChain() {
  chainPosted_ = false;
  std::vector<QWidget*> chain;
  // Walks depth first, each control before its own children. A control without a widget or without
  // Tab focus is left out, but its children are still visited. The lambda receives itself as self
  // in order to recurse.
  auto walk = [&chain](const TWinControl& container, auto& self) -> void {
    for (const TWinControl* child : container.TabList()) {
      QWidget* w = WidgetOf(*child);
      if (w != nullptr && (w->focusPolicy() & Qt::TabFocus)) chain.push_back(w);
      self(*child, self);
    }
  };
  walk(form_, walk);
  for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void FormPeer::NativeResized(QSize size) {
  if (size.width() == form_.Width() && size.height() == form_.Height()) return;
  Guarded([&] { form_.NativeClientResized(size.width(), size.height()); });
}

void FormPeer::NativeMoved(QPoint pos) {
  // A minimized or maximized window's position is not taken over, so the model keeps the normal
  // one.
  if (pos == placed_ || window_->isMinimized() || window_->isMaximized()) return;
  placed_ = pos;
  Guarded([&] { form_.SetBounds(pos.x(), pos.y(), form_.Width(), form_.Height()); });
}

void FormPeer::CloseRequested() {
  Guarded([&] { form_.Close(); });
}

void FormPeer::Wheel(QWheelEvent* event) {
  const bool vertical = event->angleDelta().y() != 0;
  // A vertical turn falls to the horizontal bar when the vertical one is hidden. The bar's
  // valueChanged then scrolls the form through BarMoved.
  QScrollBar* bar = vertical && form_.VertScrollBar().visible ? window_->VertBar()
                    : form_.HorzScrollBar().visible           ? window_->HorzBar()
                                                              : nullptr;
  if (bar == nullptr) {
    event->ignore();
    return;
  }
  QCoreApplication::sendEvent(bar, event);
}

}  // namespace tk::qt
