// Helpers for the Qt tests: native geometry of controls, letting Qt handle what is queued,
// resizing a window as the window system would, and watching components go away.
#pragma once

#include <QApplication>
#include <QColor>
#include <QRect>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <ostream>
#include <vector>

#include "toolkit/controls/control.h"
#include "toolkit/controls/form.h"
#include "toolkit/core/component.h"
#include "toolkit/qt/qt_backend.h"

namespace qt_test {

inline void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

inline QRect ModelRect(const tk::TControl& c) {
  return {c.Left(), c.Top(), c.Width(), c.Height()};
}

// The widget's rectangle in the coordinates of its window's client area.
inline QRect RectInWindow(const QWidget& w) {
  return {w.mapTo(w.window(), QPoint(0, 0)), w.size()};
}

// Resizes the top-level window through its platform window, as a user or another program
// would: the model hears of it only through the window's events.
// On a real window system the new size comes back in an event: it waits for it (up to 2 s).
inline void ResizeNatively(QWidget& window, int width, int height) {
  window.windowHandle()->resize(width, height);
  Settle();
  QTest::qWaitFor([&] { return window.size() == QSize(width, height); }, 2000);
  Settle();
}

// A form built in code, without a stored definition.
class CodeForm : public tk::TForm {
 public:
  explicit CodeForm(tk::TComponent* owner) : tk::TForm(owner, CreateNewTag{}) {}
};

// Counts the watched components that were destroyed.
class Watcher : public tk::TComponent {
 public:
  Watcher() : tk::TComponent(nullptr) {}
  void Watch(tk::TComponent* c) {
    c->FreeNotification(this);
    ++watched;
  }
  int watched = 0;
  int freed = 0;

 protected:
  void Notification(tk::TComponent* c, tk::TOperation op) override {
    tk::TComponent::Notification(c, op);
    if (op == tk::TOperation::opRemove) ++freed;
  }
};

}  // namespace qt_test

inline std::ostream& operator<<(std::ostream& os, const QColor& c) {
  return os << c.name().toStdString();
}

inline std::ostream& operator<<(std::ostream& os, const QRect& r) {
  return os << "(" << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << ")";
}
