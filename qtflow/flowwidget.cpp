#include "qtflow/flowwidget.h"

#include <QChildEvent>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QMetaEnum>
#include <QMetaObject>
#include <QVariant>

#include <utility>

namespace flow {

FlowWidget::FlowWidget(QWidget* parent) : QWidget(parent), layout_(new FlowLayout(this)) {}

FlowWidget::~FlowWidget() = default;

FlowLayout* FlowWidget::flowLayout() const {
  AdoptChildren();
  return layout_;
}

void FlowWidget::AdoptChildren() const {
  if (pending_.isEmpty()) return;
  const QList<QPointer<QWidget>> pending = std::exchange(pending_, {});
  for (const QPointer<QWidget>& child : pending) {
    // Gone, moved elsewhere, a window of its own, or placed in the layout by hand already.
    if (child.isNull() || child->parentWidget() != this || child->isWindow()) continue;
    if (layout_->indexOf(child.data()) >= 0) continue;
    layout_->addWidget(child.data());
    child->installEventFilter(const_cast<FlowWidget*>(this));
    ApplyChildProperties(child.data());
  }
}

namespace {
constexpr char kWrapProperty[] = "flowWrapAfter";
constexpr char kStretchProperty[] = "flowStretch";
}  // namespace

void FlowWidget::ApplyChildProperties(QWidget* child) const {
  const QVariant wrap = child->property(kWrapProperty);
  if (wrap.isValid()) {
    const QMetaEnum rules = QMetaEnum::fromType<FlowLayout::WrapRule>();
    bool ok = false;
    int rule = wrap.toInt(&ok);
    if (!ok) rule = rules.keyToValue(wrap.toString().toUtf8().constData(), &ok);
    if (!ok || rules.valueToKey(rule) == nullptr)
      qWarning("flow::FlowWidget: %s of child '%s' is '%s', not a wrap rule", kWrapProperty,
               qPrintable(child->objectName()), qPrintable(wrap.toString()));
    else
      layout_->setWrapAfter(child, static_cast<FlowLayout::WrapRule>(rule));
  }
  const QVariant stretch = child->property(kStretchProperty);
  if (stretch.isValid()) {
    bool ok = false;
    const int factor = stretch.toInt(&ok);
    if (!ok || !layout_->setStretchFactor(child, factor))
      qWarning("flow::FlowWidget: %s of child '%s' is '%s', not a stretch factor 0..65535",
               kStretchProperty, qPrintable(child->objectName()), qPrintable(stretch.toString()));
  }
}

bool FlowWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::DynamicPropertyChange && watched->parent() == this) {
    const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
    if (name == kWrapProperty || name == kStretchProperty)
      ApplyChildProperties(static_cast<QWidget*>(watched));
  }
  return QWidget::eventFilter(watched, event);
}

bool FlowWidget::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ChildAdded:
      if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType()) {
        if (pending_.isEmpty())
          QMetaObject::invokeMethod(
              this, [this] { AdoptChildren(); }, Qt::QueuedConnection);
        pending_.append(static_cast<QWidget*>(child));
      }
      break;
    case QEvent::ChildPolished:
    case QEvent::Polish:
    case QEvent::LayoutRequest:
      AdoptChildren();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

FlowLayout::Style FlowWidget::flowStyle() const {
  return layout_->flowStyle();
}
void FlowWidget::setFlowStyle(FlowLayout::Style style) {
  layout_->setFlowStyle(style);
}
FlowLayout::RowAlignment FlowWidget::rowAlignment() const {
  return layout_->rowAlignment();
}
void FlowWidget::setRowAlignment(FlowLayout::RowAlignment alignment) {
  layout_->setRowAlignment(alignment);
}
FlowLayout::Justify FlowWidget::justify() const {
  return layout_->justify();
}
void FlowWidget::setJustify(FlowLayout::Justify justify) {
  layout_->setJustify(justify);
}
FlowLayout::RowDistribution FlowWidget::rowDistribution() const {
  return layout_->rowDistribution();
}
void FlowWidget::setRowDistribution(FlowLayout::RowDistribution distribution) {
  layout_->setRowDistribution(distribution);
}
int FlowWidget::controlGap() const {
  return layout_->controlGap();
}
void FlowWidget::setControlGap(int gap) {
  layout_->setControlGap(gap);
}
int FlowWidget::rowGap() const {
  return layout_->rowGap();
}
void FlowWidget::setRowGap(int gap) {
  layout_->setRowGap(gap);
}
int FlowWidget::maxPerRow() const {
  return layout_->maxPerRow();
}
void FlowWidget::setMaxPerRow(int count) {
  layout_->setMaxPerRow(count);
}
bool FlowWidget::balancedRows() const {
  return layout_->balancedRows();
}
void FlowWidget::setBalancedRows(bool balanced) {
  layout_->setBalancedRows(balanced);
}
bool FlowWidget::autoWrap() const {
  return layout_->autoWrap();
}
void FlowWidget::setAutoWrap(bool wrap) {
  layout_->setAutoWrap(wrap);
}

bool FlowWidget::setWrapAfter(QWidget* child, FlowLayout::WrapRule rule) {
  return flowLayout()->setWrapAfter(child, rule);
}
FlowLayout::WrapRule FlowWidget::wrapAfter(QWidget* child) const {
  return flowLayout()->wrapAfter(child);
}

bool FlowWidget::setStretchFactor(QWidget* child, int stretch) {
  return flowLayout()->setStretchFactor(child, stretch);
}

}  // namespace flow
