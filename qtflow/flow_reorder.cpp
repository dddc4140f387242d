/*
 * Follows the left button over a container's children and turns a press, a long enough move and a
 * release into one request to the host to move the child. ChildEvent only remembers a press; the
 * first far enough move starts the drag, later moves redraw the drop line, and the release goes
 * through Finish. The line and the final index both come from DropAt, so they agree for a given
 * point. A drag ends in Cancel, which Finish calls too.
 */
#include "qtflow/flow_reorder.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

#include <algorithm>

#include "qtflow/flow_geometry.h"
#include "qtflow/flowlayout.h"

namespace flow::detail {

std::optional<FlowReorder::Drop> FlowReorder::DropAt(const QPoint& p) const {
  FlowLayout* layout = host_.Layout();
  if (layout == nullptr) return std::nullopt;
  ScreenMap map;
  const std::unique_ptr<FlowPlacement> placed = host_.Places(&map);
  const FlowGeometry geometry(*placed, map);
  // The line beside a row's end item stands a little off it, kept inside the container where
  // a row's end meets its edge.
  const int extent = geometry.Rows() ? owner_.width() : owner_.height();
  // Half the control gap sets the line off its item, but at least 2: a gap of 10 gives 5, a gap of
  // 1 gives 2. In a container 200 long the line is kept within 1..198.
  const FlowGeometry::LineStyle style{3, std::max(2, layout->effectiveControlGap() / 2),
                                      std::pair<int64_t, int64_t>{1, std::max(1, extent - 2)}};
  const auto drop = geometry.DropAt(p, style);
  if (!drop) return std::nullopt;
  return Drop{static_cast<int>(drop->index), drop->line};
}

int FlowReorder::DropIndex(const QPoint& p) const {
  const auto drop = DropAt(p);
  const FlowLayout* layout = host_.Layout();
  return drop ? drop->before : layout != nullptr ? layout->count() : 0;
}

bool FlowReorder::ChildEvent(QWidget* child, QEvent* event, bool always) {
  // The release sent below arrives while releasing_ is set, so it is left to the child instead of
  // ending the drag that has just begun.
  if (!(enabled || always) || releasing_) return false;
  // The dragged child is gone: its drag with it.
  if (dragging_ && pressed_.isNull()) Cancel();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::LeftButton && !dragging_) {
        pressed_ = child;
        pressGlobal_ = e->globalPosition().toPoint();
      }
      return dragging_;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (pressed_.isNull() || !(e->buttons() & Qt::LeftButton)) return dragging_;
      const QPoint global = e->globalPosition().toPoint();
      if (!dragging_) {
        // The distance adds both axes: with a start distance of 10, a move by (6, 5) counts 11 and
        // starts the drag, one by (4, 5) counts 9 and stays a press.
        if ((global - pressGlobal_).manhattanLength() < QApplication::startDragDistance())
          return false;
        // The child lets go of the press (a button does not click) and the drag takes over.
        dragging_ = true;
        releasing_ = true;
        QMouseEvent letGo(QEvent::MouseButtonRelease, QPointF(-100000, -100000),
                          QPointF(-100000, -100000), Qt::LeftButton, Qt::NoButton, e->modifiers());
        QApplication::sendEvent(pressed_.data(), &letGo);
        releasing_ = false;
        // Qt stacks cursor overrides: this one is matched by the single restore in Cancel, which
        // dragging_ guards.
        QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
      }
      ShowLine(DropAt(owner_.mapFromGlobal(global)));
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::LeftButton) return dragging_;
      if (!dragging_) {
        pressed_ = nullptr;
        return false;
      }
      Finish(e->globalPosition().toPoint());
      return true;
    }
    case QEvent::KeyPress:
      if (dragging_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Cancel();
        return true;
      }
      return false;
    default:
      return false;
  }
}

void FlowReorder::Finish(const QPoint& global) {
  // The child is read before Cancel, which clears pressed_; the drag is over before the host moves
  // the child.
  QWidget* child = pressed_.data();
  const auto drop = DropAt(owner_.mapFromGlobal(global));
  Cancel();
  FlowLayout* layout = host_.Layout();
  const int from = child != nullptr && layout != nullptr ? layout->indexOf(child) : -1;
  if (!drop || from < 0) return;
  // Taking the child out moves the later items down by one: from 1, before 4 becomes 3, while
  // before 1 or 2 leaves it at 1.
  const int to = drop->before > from ? drop->before - 1 : drop->before;
  host_.MoveChild(child, std::min(to, layout->count() - 1));
}

void FlowReorder::Cancel() {
  if (dragging_) QGuiApplication::restoreOverrideCursor();
  dragging_ = false;
  pressed_ = nullptr;
  ShowLine(std::nullopt);
}

void FlowReorder::ChildRemoved(const QObject* child) {
  // A deleted child's pointer is already null here.
  if (pressed_.isNull() || pressed_.data() == child) Cancel();
}

void FlowReorder::ShowLine(const std::optional<Drop>& drop) {
  if (!drop) {
    if (!line_.isNull()) line_->hide();
    return;
  }
  if (line_.isNull()) {
    line_ = new QWidget(&owner_);
    line_->setObjectName(QStringLiteral("qt_flow_drop_line"));
    line_->setAttribute(Qt::WA_TransparentForMouseEvents);
    line_->setAutoFillBackground(true);
  }
  QPalette palette = line_->palette();
  palette.setBrush(QPalette::Window, owner_.palette().highlight());
  line_->setPalette(palette);
  line_->setGeometry(drop->line);
  line_->raise();
  line_->show();
}

void FlowReorder::ChildMoved(QWidget* child) {
  FlowLayout* layout = host_.Layout();
  const int from = layout != nullptr ? layout->indexOf(child) : -1;
  if (!designer || from < 0 || !owner_.isVisible()) return;
  const QRect placed = layout->placedGeometry(from);
  if (!placed.isValid() || child->geometry() == placed) return;
  // The child's middle stands in for the cursor. For a child at 2, a result of 2 or 3 gives to ==
  // 2, and it is put back.
  const int before = DropIndex(child->geometry().center());
  const int to = std::min(before > from ? before - 1 : before, layout->count() - 1);
  if (to == from)
    child->setGeometry(placed);  // dropped where it was: back to its place
  else
    host_.MoveChild(child, to);
}

}  // namespace flow::detail
