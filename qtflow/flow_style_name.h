// The base of FlowWidget that gives style sheets its plain name: Qt's style sheets match a type
// selector against the class names of the widget's meta-object chain, where flow::FlowWidget
// reads "flow--FlowWidget"; this base adds "FlowWidget", as users write it. Moc sees the class
// outside the namespace, so that its meta-object carries the plain name.
#pragma once

#include <QWidget>

#include "qtflow/qtflow_export.h"

#ifndef Q_MOC_RUN
namespace flow::detail {
#endif

class FLOW_QT_EXPORT FlowWidget : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
};

#ifndef Q_MOC_RUN
}  // namespace flow::detail
#endif
