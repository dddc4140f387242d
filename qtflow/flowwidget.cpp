/*
 * Puts a widget's children into its FlowLayout without the program adding them. ChildAdded only
 * notes a child; AdoptChildren later moves the noted ones into the layout, applies their dynamic
 * properties and watches them through an event filter for changes to those properties. The layout
 * is looked up at each use and never stored, so it can be replaced at any time. Settings for the
 * whole layout pass straight through to it, while the per-child calls adopt first, so that a child
 * created a moment ago is found.
 */
#include "qtflow/flowwidget.h"

#include <QChildEvent>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QLayout>
#include <QMetaEnum>
#include <QMetaObject>
#include <QVariant>

#include <cstdint>
#include <utility>

namespace flow {

FlowWidget::FlowWidget(QWidget* parent) : QWidget(parent) {
  // The layout installs itself on the widget given as parent, which then owns it, so no pointer is
  // kept.
  new FlowLayout(this);
}

FlowWidget::~FlowWidget() = default;

FlowLayout* FlowWidget::Flow() const {
  // The cast gives null for a missing layout as well as for one of another class, so callers need
  // only one check.
  return qobject_cast<FlowLayout*>(layout());
}

FlowLayout* FlowWidget::FlowFor(const char* setter) const {
  FlowLayout* l = Flow();
  if (l == nullptr)
    qWarning(
        "flow::FlowWidget::%s: '%s' has no FlowLayout (its layout was deleted or is of "
        "another kind); nothing is set",
        setter, qPrintable(objectName()));
  return l;
}

FlowLayout* FlowWidget::flowLayout() const {
  // Adoption changes the layout even though this method is const, which is why pending_ is
  // mutable.
  AdoptChildren();
  return Flow();
}

namespace {
// Whether the widget is an item of a layout nested in this one, at any depth. Only the nested
// layouts are searched: the layout itself knows its own widgets at once.
bool InNestedLayout(const QLayout& layout, const QWidget* widget) {
  // indexOf looks only at a layout's own items, so deeper levels are reached by recursing through
  // the child layouts.
  for (const QObject* child : layout.children())
    if (const auto* nested = qobject_cast<const QLayout*>(child))
      if (nested->indexOf(widget) >= 0 || InNestedLayout(*nested, widget)) return true;
  return false;
}
}  // namespace

void FlowWidget::AdoptChildren() const {
  if (pending_.isEmpty()) return;
  // The list is emptied before any child is added, because adding can cause events that lead back
  // here; a nested call then finds nothing to do. It also means that children noted while there is
  // no FlowLayout are dropped, not held for a later one.
  const QList<QPointer<QWidget>> pending = std::exchange(pending_, {});
  // Children made while the widget has no FlowLayout join none.
  FlowLayout* l = Flow();
  if (l == nullptr) return;
  for (const QPointer<QWidget>& child : pending) {
    // Gone, moved elsewhere, a window of its own, or placed in a layout by hand already.
    if (child.isNull() || child->parentWidget() != this || child->isWindow()) continue;
    if (l->indexOf(child.data()) >= 0 || InNestedLayout(*l, child.data())) continue;
    l->addWidget(child.data());
    // The child is expected as the last item. If another stands there, the child's properties must
    // not be applied to it.
    const int index = l->count() - 1;
    if (index < 0 || l->itemAt(index)->widget() != child.data()) continue;
    // Qt holds a filter object once per watched object, so adopting a child again does not make it
    // report twice.
    child->installEventFilter(const_cast<FlowWidget*>(this));
    ApplyChildProperties(*l, index, child.data());
  }
}

namespace {
constexpr char kWrapProperty[] = "flowWrapAfter";
constexpr char kStretchProperty[] = "flowStretch";
}  // namespace

void FlowWidget::ApplyChildProperties(FlowLayout& layout, int index, QWidget* child) const {
  // An unset property reads as an invalid QVariant and leaves the layout's current value as it is.
  const QVariant wrap = child->property(kWrapProperty);
  if (wrap.isValid()) {
    const QMetaEnum rules = QMetaEnum::fromType<FlowLayout::WrapRule>();
    bool ok = false;
    // Numbers and numeric text are taken as the value itself. Other text is looked up as a key:
    // "WrapForce" fails toInt and goes through keyToValue. valueToKey then rejects numbers that
    // belong to no rule.
    int rule = wrap.toInt(&ok);
    if (!ok) rule = rules.keyToValue(wrap.toString().toUtf8().constData(), &ok);
    if (!ok || rules.valueToKey(rule) == nullptr)
      qWarning("flow::FlowWidget: %s of child '%s' is '%s', not a wrap rule", kWrapProperty,
               qPrintable(child->objectName()), qPrintable(wrap.toString()));
    else
      layout.setWrapAfter(index, static_cast<FlowLayout::WrapRule>(rule));
  }
  const QVariant stretch = child->property(kStretchProperty);
  if (stretch.isValid()) {
    bool ok = false;
    const int factor = stretch.toInt(&ok);
    // The range is tested before the call, so 70000 never reaches setStretch and is only reported.
    if (!ok || factor < 0 || factor > UINT16_MAX || !layout.setStretch(index, factor))
      qWarning("flow::FlowWidget: %s of child '%s' is '%s', not a stretch factor 0..65535",
               kStretchProperty, qPrintable(child->objectName()), qPrintable(stretch.toString()));
  }
}

bool FlowWidget::eventFilter(QObject* watched, QEvent* event) {
  // The filter stays on a child that has moved to another parent, hence the parent test. It is
  // installed only on widgets, which makes the static_cast below valid.
  if (event->type() == QEvent::DynamicPropertyChange && watched->parent() == this) {
    const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
    if (name == kWrapProperty || name == kStretchProperty) {
      auto* child = static_cast<QWidget*>(watched);
      FlowLayout* l = Flow();
      // The index is looked up anew because items may have moved or left since the child was
      // adopted.
      if (const int index = l != nullptr ? l->indexOf(child) : -1; index >= 0)
        ApplyChildProperties(*l, index, child);
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool FlowWidget::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ChildAdded:
      // The child's constructor may still be running, so it is only checked for being a widget and
      // its pointer kept.
      if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType()) {
        // An empty list means this child starts a new batch: ten children made in a row queue a
        // single adoption. The test must come before the append, or no call would be queued.
        if (pending_.isEmpty())
          QMetaObject::invokeMethod(
              this, [this] { AdoptChildren(); }, Qt::QueuedConnection);
        pending_.append(static_cast<QWidget*>(child));
      }
      break;
    case QEvent::ChildPolished:
    case QEvent::Polish:
    case QEvent::LayoutRequest:
      // Done before QWidget::event, so that the base handling already sees the new children in the
      // layout.
      AdoptChildren();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

// Without a FlowLayout, the getters return the defaults.
FlowLayout::Style FlowWidget::flowStyle() const {
  const FlowLayout* l = Flow();
  return l != nullptr ? l->flowStyle() : FlowLayout::LeftRightTopBottom;
}
void FlowWidget::setFlowStyle(FlowLayout::Style style) {
  // Settings of the whole layout do not depend on which children are in it, so these setters leave
  // pending children alone.
  if (FlowLayout* l = FlowFor("setFlowStyle")) l->setFlowStyle(style);
}
FlowLayout::RowAlignment FlowWidget::rowAlignment() const {
  const FlowLayout* l = Flow();
  return l != nullptr ? l->rowAlignment() : FlowLayout::RowTop;
}
void FlowWidget::setRowAlignment(FlowLayout::RowAlignment alignment) {
  if (FlowLayout* l = FlowFor("setRowAlignment")) l->setRowAlignment(alignment);
}
FlowLayout::Justify FlowWidget::justify() const {
  const FlowLayout* l = Flow();
  return l != nullptr ? l->justify() : FlowLayout::JustifyStart;
}
void FlowWidget::setJustify(FlowLayout::Justify justify) {
  if (FlowLayout* l = FlowFor("setJustify")) l->setJustify(justify);
}
FlowLayout::RowDistribution FlowWidget::rowDistribution() const {
  const FlowLayout* l = Flow();
  return l != nullptr ? l->rowDistribution() : FlowLayout::RowsStart;
}
void FlowWidget::setRowDistribution(FlowLayout::RowDistribution distribution) {
  if (FlowLayout* l = FlowFor("setRowDistribution")) l->setRowDistribution(distribution);
}
int FlowWidget::controlGap() const {
  const FlowLayout* l = Flow();
  return l != nullptr ? l->controlGap() : -1;
}
void FlowWidget::setControlGap(int gap) {
  if (FlowLayout* l = FlowFor("setControlGap")) l->setControlGap(gap);
}
int FlowWidget::rowGap() const {
  const FlowLayout* l = Flow();
  return l != nullptr ? l->rowGap() : -1;
}
void FlowWidget::setRowGap(int gap) {
  if (FlowLayout* l = FlowFor("setRowGap")) l->setRowGap(gap);
}
int FlowWidget::maxPerRow() const {
  const FlowLayout* l = Flow();
  return l != nullptr ? l->maxPerRow() : 0;
}
void FlowWidget::setMaxPerRow(int count) {
  if (FlowLayout* l = FlowFor("setMaxPerRow")) l->setMaxPerRow(count);
}
bool FlowWidget::balancedRows() const {
  const FlowLayout* l = Flow();
  return l != nullptr ? l->balancedRows() : false;
}
void FlowWidget::setBalancedRows(bool balanced) {
  if (FlowLayout* l = FlowFor("setBalancedRows")) l->setBalancedRows(balanced);
}
bool FlowWidget::autoWrap() const {
  const FlowLayout* l = Flow();
  return l != nullptr ? l->autoWrap() : true;
}
void FlowWidget::setAutoWrap(bool wrap) {
  if (FlowLayout* l = FlowFor("setAutoWrap")) l->setAutoWrap(wrap);
}

bool FlowWidget::setWrapAfter(QWidget* child, FlowLayout::WrapRule rule) {
  // Adopts first, since a child created just before may still be waiting in pending_. Without a
  // FlowLayout the result is false and no warning is printed, unlike in the setters above.
  FlowLayout* l = flowLayout();
  return l != nullptr && l->setWrapAfter(child, rule);
}
FlowLayout::WrapRule FlowWidget::wrapAfter(QWidget* child) const {
  const FlowLayout* l = flowLayout();
  return l != nullptr ? l->wrapAfter(child) : FlowLayout::WrapAuto;
}

bool FlowWidget::setStretchFactor(QWidget* child, int stretch) {
  FlowLayout* l = flowLayout();
  return l != nullptr && l->setStretchFactor(child, stretch);
}

}  // namespace flow
