// Dragging a child of a FlowWidget to another place in its flow, by the user of a program or in
// Designer (whose plugin hands the drag of a child of a form's container over), and a child
// moved by someone else in Designer taken as dropped at that place. Not installed.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>
#include <optional>

class QEvent;

namespace flow {
class FlowLayout;
class FlowPlacement;
}  // namespace flow

namespace flow::detail {

struct ScreenMap;

// What a drag asks of the container it runs in.
class ReorderHost {
 public:
  virtual FlowLayout* Layout() const = 0;
  // The layout's placed flow and its map to the container's coordinates.
  virtual std::unique_ptr<FlowPlacement> Places(ScreenMap* map) const = 0;
  // Moves child to flow index to, as the container's moveChild does.
  virtual bool MoveChild(QWidget* child, int to) = 0;

 protected:
  ~ReorderHost() = default;
};

class FlowReorder {
 public:
  FlowReorder(QWidget& owner, ReorderHost& host) : owner_(owner), host_(host) {}

  bool enabled = false;   // drags with the mouse
  bool designer = false;  // moves by others are drops (Designer)

  // A mouse or key event on a child; true when the drag takes it. always: whether dragging is
  // on or not (Designer's drag of a child).
  bool ChildEvent(QWidget* child, QEvent* event, bool always = false);
  // A child moved by someone other than the flow.
  void ChildMoved(QWidget* child);
  // The flow index a child dropped with its middle at p goes to (before the item there).
  int DropIndex(const QPoint& p) const;
  bool Dragging() const { return dragging_; }
  // The widget that shows the drop line above the children; not one of the flow.
  bool IsLine(const QWidget* w) const { return w != nullptr && w == line_.data(); }
  void Cancel();
  // A child left the container (deleted or given another parent): a drag of it is over.
  void ChildRemoved(const QObject* child);

 private:
  // Where a drop at p goes and the line that shows it.
  struct Drop {
    int before = 0;  // flow index before which it goes
    QRect line;
  };
  std::optional<Drop> DropAt(const QPoint& p) const;
  void Finish(const QPoint& global);
  void ShowLine(const std::optional<Drop>& drop);

  QWidget& owner_;
  ReorderHost& host_;
  QPointer<QWidget> pressed_;
  QPoint pressGlobal_;
  bool dragging_ = false;
  bool releasing_ = false;  // the drag's own release sent to the child
  QPointer<QWidget> line_;
};

}  // namespace flow::detail
