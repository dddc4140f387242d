#include "qtflow/designer/flowwidgetplugin.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QUndoCommand>
#include <QUndoStack>
#include <QtDesigner/QDesignerFormWindowInterface>

#include <utility>

#include "qtflow/flowwidget.h"

namespace flow {

namespace {

// A move in the flow of a form's container on the form's undo stack, so that Designer undoes
// it and takes the form as changed. Pushed once the move is done: its first redo does nothing.
class MoveInFlow : public QUndoCommand {
 public:
  MoveInFlow(FlowWidget* box, int from, int to) : box_(box), from_(from), to_(to) {
    const QWidget* child = Child(to);
    setText(QObject::tr("Move '%1' in the flow")
                .arg(child != nullptr ? child->objectName() : QString()));
  }
  void redo() override {
    if (std::exchange(done_, false)) return;
    Move(from_, to_);
  }
  void undo() override { Move(to_, from_); }

  static bool replaying;  // a move by undo or redo: no command of its own

 private:
  QWidget* Child(int index) const {
    const FlowLayout* l = box_ != nullptr ? box_->flowLayout() : nullptr;
    return l != nullptr && index < l->count() ? l->itemAt(index)->widget() : nullptr;
  }
  void Move(int from, int to) {
    QWidget* child = Child(from);
    if (child == nullptr) return;
    replaying = true;
    box_->moveChild(child, to);
    replaying = false;
  }

  QPointer<FlowWidget> box_;
  int from_, to_;
  bool done_ = true;
};
bool MoveInFlow::replaying = false;

}  // namespace

FlowWidgetPlugin::FlowWidgetPlugin(QObject* parent) : QObject(parent) {}

QString FlowWidgetPlugin::name() const {
  return QStringLiteral("flow::FlowWidget");
}
QString FlowWidgetPlugin::group() const {
  return QStringLiteral("Containers");
}
QString FlowWidgetPlugin::toolTip() const {
  return QStringLiteral("Flow container");
}
QString FlowWidgetPlugin::whatsThis() const {
  return QStringLiteral("Places its children one after another, wrapping into rows or columns.");
}
QString FlowWidgetPlugin::includeFile() const {
  return QStringLiteral("qtflow/flowwidget.h");
}
QIcon FlowWidgetPlugin::icon() const {
  return {};
}
bool FlowWidgetPlugin::isContainer() const {
  return true;
}
QWidget* FlowWidgetPlugin::createWidget(QWidget* parent) {
  // In Designer a child dragged inside the container, or dropped into it, takes the place in
  // the flow where it is let go.
  auto* widget = new FlowWidget(parent);
  detail::SetDesignerMode(widget, inDesigner_);
  if (inDesigner_) {
    // Installed again, it goes before the filters installed since (the last is asked first).
    qApp->installEventFilter(this);
    connect(widget, &FlowWidget::childMoved, widget, [widget](int from, int to) {
      QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(widget);
      if (form == nullptr || MoveInFlow::replaying) return;
      form->commandHistory()->push(new MoveInFlow(widget, from, to));
      // The property editor shows the moved child's new geometry.
      form->emitSelectionChanged();
    });
  }
  return widget;
}
bool FlowWidgetPlugin::isInitialized() const {
  return initialized_;
}
void FlowWidgetPlugin::initialize(QDesignerFormEditorInterface* core) {
  initialized_ = true;
  inDesigner_ = core != nullptr;
}

bool FlowWidgetPlugin::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
      break;
    default:
      return false;
  }
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(widget);
  if (form == nullptr) return false;
  // The form's widget the event is for: the first managed one up from the widget under the
  // pointer (a part of a spin box is the spin box's).
  for (QWidget* w = widget; w != nullptr && w != form; w = w->parentWidget()) {
    if (!form->isManaged(w)) continue;
    auto* box = qobject_cast<FlowWidget*>(w->parentWidget());
    return box != nullptr && detail::DesignerChildEvent(box, w, event);
  }
  return false;
}

QString FlowWidgetPlugin::domXml() const {
  return QStringLiteral(
      "<ui language=\"c++\">\n"
      " <widget class=\"flow::FlowWidget\" name=\"flowWidget\">\n"
      "  <property name=\"geometry\">\n"
      "   <rect><x>0</x><y>0</y><width>300</width><height>120</height></rect>\n"
      "  </property>\n"
      " </widget>\n"
      "</ui>\n");
}

}  // namespace flow
