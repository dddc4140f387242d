// A drop on a view in the tests: another model's rows dropped at a point of its viewport.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

// Enter, move, drop at a point of v's viewport; whether the view took the drop.
inline bool DropAt(QAbstractItemView& v, const QMimeData* data, QPoint at) {
  QWidget* vp = v.viewport();
  QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
  QApplication::sendEvent(vp, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, {});
  QApplication::sendEvent(vp, &move);
  if (!move.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
  QApplication::sendEvent(vp, &drop);
  return drop.isAccepted();
}
