// A form from Qt Designer, loaded at run time with QUiLoader, which makes its flow::FlowWidget
// through the installed Designer plugin. The plugin and this program share the Qt library, so
// the container is this program's class: findChild<flow::FlowWidget*> and qobject_cast find it.
//
//   ui_form [--plugin-dir DIR]   DIR: where the plugin is, when Qt does not look there itself
// Built against the CMake package, it looks where the package installed the plugin as well
// (FlowPanel_DESIGNER_PLUGIN_DIR) and says so.
// Exit status 0 when the container was made by the plugin and is the program's class.
#include <QApplication>
#include <QBuffer>
#include <QPushButton>
#include <QUiLoader>
#include <cstdio>
#include <memory>

#include "qtflow/flowwidget.h"

namespace {

const char kForm[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Form</class>
 <widget class="flow::FlowWidget" name="flow">
  <property name="controlGap"><number>6</number></property>
  <property name="justify"><enum>flow::FlowLayout::JustifyCenter</enum></property>
  <widget class="QPushButton" name="one"><property name="text"><string>One</string></property></widget>
  <widget class="QPushButton" name="two"><property name="text"><string>Two</string></property></widget>
 </widget>
 <customwidgets>
  <customwidget>
   <class>flow::FlowWidget</class>
   <extends>QWidget</extends>
   <header>qtflow/flowwidget.h</header>
   <container>1</container>
  </customwidget>
 </customwidgets>
</ui>
)";

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QUiLoader loader;
#ifdef FLOWPANEL_DESIGNER_PLUGIN_DIR
  loader.addPluginPath(QStringLiteral(FLOWPANEL_DESIGNER_PLUGIN_DIR));
  std::printf("plugin folder %s\n", FLOWPANEL_DESIGNER_PLUGIN_DIR);
#endif
  for (int i = 1; i + 1 < argc; i += 2) {
    if (QByteArray(argv[i]) == "--plugin-dir")
      loader.addPluginPath(QString::fromLocal8Bit(argv[i + 1]));
  }
  if (!loader.availableWidgets().contains(QStringLiteral("flow::FlowWidget"))) {
    std::fprintf(stderr, "ui_form: QUiLoader finds no Designer plugin offering flow::FlowWidget\n");
    return 1;
  }
  QByteArray bytes(kForm);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  std::unique_ptr<QWidget> form(loader.load(&buffer));
  if (!form) {
    std::fprintf(stderr, "ui_form: %s\n", qPrintable(loader.errorString()));
    return 1;
  }
  auto* box = qobject_cast<flow::FlowWidget*>(form.get());
  if (box == nullptr) {
    std::fprintf(stderr, "ui_form: the plugin's %s is not this program's flow::FlowWidget\n",
                 form->metaObject()->className());
    return 1;
  }
  box->resize(200, 60);
  box->show();
  QApplication::processEvents();
  box->flowLayout()->activate();
  std::printf("flow::FlowWidget from the plugin: gap %d, %d items, One at %d\n", box->controlGap(),
              box->flowLayout()->count(), box->findChild<QPushButton*>("one")->x());
  return box->controlGap() == 6 && box->flowLayout()->count() == 2 ? 0 : 1;
}
