/*
 * Presents a flow view to Qt's accessibility system as a list with one child per model row. The
 * factory makes the view's interface, which creates child interfaces on demand, registers them
 * with QAccessible and caches their ids by persistent model index, so a row keeps one identity
 * while others come and go around it. Children copy no model data: every query reads the model and
 * view afresh. A child has no QObject whose destruction could end it, so the view's interface must
 * delete what it registered.
 */
#include "qtflow/flowview_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "qtflow/flowview.h"

namespace flow::detail {

namespace {

// Survives the loss of either end: the QPointer turns null when the view dies and the persistent
// index turns invalid when the row goes, so an interface still held by a client answers with empty
// values.
class ItemAccessible : public QAccessibleInterface {
 public:
  ItemAccessible(FlowView* view, const QModelIndex& index) : view_(view), index_(index) {}

  bool isValid() const override { return view_ != nullptr && index_.isValid(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return view_ != nullptr ? view_->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return view_ != nullptr ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    switch (t) {
      case QAccessible::Name: {
        // Any valid AccessibleTextRole value wins, even an empty string; only an invalid variant
        // falls back to the display text.
        const QVariant a = index_.data(Qt::AccessibleTextRole);
        return a.isValid() ? a.toString() : index_.data(Qt::DisplayRole).toString();
      }
      case QAccessible::Description:
        return index_.data(Qt::AccessibleDescriptionRole).toString();
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!isValid()) return {};
    // visualRect is in viewport coordinates, so the corner is mapped to the screen and the size
    // carries over.
    const QRect r = view_->visualRect(index_);
    return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) return s;
    const Qt::ItemFlags flags = index_.flags();
    s.selectable = view_->selectionMode() != QAbstractItemView::NoSelection;
    s.selected = view_->selectionModel() != nullptr && view_->selectionModel()->isSelected(index_);
    s.focusable = true;
    s.focused = view_->hasFocus() && view_->currentIndex() == index_;
    s.disabled = !(flags & Qt::ItemIsEnabled);
    s.offscreen = !view_->viewport()->rect().intersects(view_->visualRect(index_));
    s.invisible = s.offscreen;
    s.editable = (flags & Qt::ItemIsEditable) != 0;
    return s;
  }
  int row() const { return index_.row(); }

 private:
  QPointer<FlowView> view_;
  QPersistentModelIndex index_;
};

class ViewAccessible : public QAccessibleWidget {
 public:
  explicit ViewAccessible(FlowView* view) : QAccessibleWidget(view, QAccessible::List) {}
  ~ViewAccessible() override {
    for (QAccessible::Id id : items_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override {
    const QAbstractItemModel* m = View()->model();
    return m != nullptr ? m->rowCount(View()->rootIndex()) : 0;
  }
  QAccessibleInterface* child(int i) const override {
    const QAbstractItemModel* m = View()->model();
    if (m == nullptr || i < 0 || i >= childCount()) return nullptr;
    const QPersistentModelIndex index(m->index(i, View()->modelColumn(), View()->rootIndex()));
    // Looked up before creating, so that repeated requests for a row return the interface already
    // registered instead of adding a second one.
    if (const auto it = items_.find(index); it != items_.end())
      return QAccessible::accessibleInterface(*it);
    // Removed rows leave their entries behind. Sweeping only above 4096 entries spares ordinary
    // lookups the walk; entries of live rows stay, so this is not an upper bound.
    if (items_.size() > 4096) Purge();
    auto* item = new ItemAccessible(View(), index);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(item);
    items_.insert(index, id);
    return item;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* item = dynamic_cast<const ItemAccessible*>(child);
    return item != nullptr && item->isValid() ? item->row() : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QModelIndex i = View()->indexAt(View()->viewport()->mapFromGlobal(QPoint(x, y)));
    return i.isValid() ? child(i.row()) : nullptr;
  }

 private:
  FlowView* View() const { return static_cast<FlowView*>(widget()); }
  // Forgets the items whose rows are gone.
  void Purge() const {
    for (auto it = items_.begin(); it != items_.end();) {
      if (it.key().isValid()) {
        ++it;
      } else {
        QAccessible::deleteAccessibleInterface(*it);
        // erase returns the following iterator, hence no increment in this branch.
        it = items_.erase(it);
      }
    }
  }

  mutable QHash<QPersistentModelIndex, QAccessible::Id> items_;
};

}  // namespace

QAccessibleInterface* FlowViewAccessible(const QString& className, QObject* object) {
  // Qt tries a class's own name and then its base classes' names, so null lets another factory
  // answer, and a subclass without its own interface still arrives here under this name.
  if (className != QLatin1String("flow::FlowView")) return nullptr;
  auto* view = qobject_cast<FlowView*>(object);
  return view != nullptr ? new ViewAccessible(view) : nullptr;
}

}  // namespace flow::detail
