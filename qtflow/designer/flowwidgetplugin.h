// Offers flow::FlowWidget to Qt Designer as a container in the "Containers" group.
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace flow {

class FlowWidgetPlugin : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
  Q_INTERFACES(QDesignerCustomWidgetInterface)

 public:
  explicit FlowWidgetPlugin(QObject* parent = nullptr);

  QString name() const override;
  QString group() const override;
  QString toolTip() const override;
  QString whatsThis() const override;
  QString includeFile() const override;
  QIcon icon() const override;
  bool isContainer() const override;
  QWidget* createWidget(QWidget* parent) override;
  bool isInitialized() const override;
  void initialize(QDesignerFormEditorInterface* core) override;
  QString domXml() const override;

 protected:
  // Designer's own filter of the application's events takes every mouse event of a form's
  // widgets, and drags a child of a layout it did not make by dragging the layout's owner: a
  // child of the container could not move. This filter, put before Designer's, gives a drag
  // of a child inside a container of a form to the flow.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool initialized_ = false;
  bool inDesigner_ = false;  // initialized by Designer's form editor, not by a loader
};

}  // namespace flow
