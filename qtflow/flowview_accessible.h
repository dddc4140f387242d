// What FlowView reports to assistive tools: a list whose children are the model's items, each
// with its text, its rectangle on screen and its state, as Qt reports a QListView's.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace flow::detail {

// The accessibility factory for flow::FlowView (install once with QAccessible::installFactory).
QAccessibleInterface* FlowViewAccessible(const QString& className, QObject* object);

}  // namespace flow::detail
