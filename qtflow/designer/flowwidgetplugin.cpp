/*
 * Describes the flow container to Qt Designer and creates it for forms. The descriptions are fixed
 * strings; the only state is what initialize records. It notes whether it was given a form editor
 * core, and createWidget hands that flag to each widget it makes, so initialize has to come first:
 * a widget created before it gets design mode off.
 */
#include "qtflow/designer/flowwidgetplugin.h"

#include <QIcon>

#include "qtflow/flowwidget.h"

namespace flow {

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
  return widget;
}
bool FlowWidgetPlugin::isInitialized() const {
  return initialized_;
}
void FlowWidgetPlugin::initialize(QDesignerFormEditorInterface* core) {
  initialized_ = true;
  inDesigner_ = core != nullptr;
}
// The class attribute has to be the same string that name() returns, or Designer cannot match the
// new widget to this plugin.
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
