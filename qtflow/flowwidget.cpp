/*
 * Runs a container widget whose child widgets are placed by a FlowLayout. A new child waits in
 * pending_ from its ChildAdded event until AdoptChildren inserts it in the layout, installs the
 * event filter on it and applies its dynamic properties. flowLayout() adopts the waiting children
 * before it answers, while Flow() just looks, so code that needs the children complete goes
 * through the first. Layout requests adopt too, then bring the tab order in line with the flow.
 * Navigation keys from a child's event filter or from keyPressEvent end in Navigate, and moveChild
 * changes the flow, stacking, Designer's lists and the tab order together before it reports the
 * move.
 */
#include "qtflow/flowwidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMetaEnum>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QVariant>

#include <cstdint>
#include <utility>
#include <vector>

#include "qtflow/flow_geometry.h"
#include "qtflow/flow_reorder.h"
#include "qtflow/flow_settings_qt.h"

namespace flow {

// State of the widget and the host its reorder helper calls back. Layout() adopts waiting children
// first, and MoveChild goes through the public moveChild, so a drag updates the same orders and
// emits the same signal as a call from the program. reorder comes last: the fields above it are
// built before it and destroyed after it.
struct FlowWidget::Private final : detail::ReorderHost {
  explicit Private(FlowWidget& owner) : q(owner), reorder(owner, *this) {}
  FlowLayout* Layout() const override { return q.flowLayout(); }
  std::unique_ptr<FlowPlacement> Places(detail::ScreenMap* map) const override {
    return q.Flow()->placedFlow(map);
  }
  bool MoveChild(QWidget* child, int to) override { return q.moveChild(child, to); }

  FlowWidget& q;
  bool navigation = true;
  bool tabFollows = true;
  bool userTabOrder = false;          // someone else set the tab order: it is left alone
  // Guarded pointers: a deleted child stays in the list as null, which is how SyncTabOrder notices
  // that one has gone.
  QList<QPointer<QWidget>> tabOrder;  // the order last set or found
  bool separators = false;
  // NoPen stands for the style's own separator line, not for an invisible one.
  QPen separatorPen{Qt::NoPen};
  detail::FlowReorder reorder;
};

FlowWidget::FlowWidget(QWidget* parent)
    : detail::FlowWidget(parent), d_(std::make_unique<Private>(*this)) {
  auto* l = new FlowLayout(this);
  connect(l, &FlowLayout::overflowChanged, this, &FlowWidget::overflowChanged);
  connect(l, &FlowLayout::overflowClicked, this, &FlowWidget::overflowClicked);
}

// Defined here because unique_ptr needs the complete Private to delete it, and the header only
// declares that type.
FlowWidget::~FlowWidget() = default;

// Asks the widget each time instead of keeping a pointer, so a deleted or replaced layout is
// noticed at once. It leaves pending_ alone, which lets painting and the settings getters use it
// without changing the flow.
FlowLayout* FlowWidget::Flow() const {
  return qobject_cast<FlowLayout*>(layout());
}

// The setters share this check: on null they return without effect, and the warning names the
// setter that was called.
FlowLayout* FlowWidget::FlowFor(const char* setter) const {
  FlowLayout* l = Flow();
  if (l == nullptr)
    qWarning(
        "flow::FlowWidget::%s: '%s' has no FlowLayout (its layout was deleted or is of "
        "another kind); nothing is set",
        setter, qPrintable(objectName()));
  return l;
}

// Adopting here lets a caller create a child and address it in the next statement. Without a
// FlowLayout the waiting children are dropped from pending_, so they do not join a layout set
// later.
FlowLayout* FlowWidget::flowLayout() const {
  AdoptChildren();
  return Flow();
}

namespace {
// Whether the widget is an item of a layout nested in this one, at any depth. Only the nested
// layouts are searched: the layout itself knows its own widgets at once.
bool InNestedLayout(const QLayout& layout, const QWidget* widget) {
  for (const QObject* child : layout.children())
    if (const auto* nested = qobject_cast<const QLayout*>(child))
      if (nested->indexOf(widget) >= 0 || InNestedLayout(*nested, widget)) return true;
  return false;
}

// Designer writes a container's children in the order of its "_q_widgetOrder" list (then the
// others in the order of children()) and their stacking from "_q_zOrder"; it adds a child at
// the end of both. Both are kept in flow order, so that a saved form has the flow's order.
constexpr const char* kDesignerOrders[] = {"_q_widgetOrder", "_q_zOrder"};

void SortDesignerOrders(QWidget& box, const FlowLayout& layout) {
  for (const char* name : kDesignerOrders) {
    const QVariant value = box.property(name);
    // An ordinary program has no such property, and none is created for it.
    if (!value.isValid()) continue;
    const QList<QWidget*> list = qvariant_cast<QList<QWidget*>>(value);
    QList<QWidget*> flowing;
    for (int i = 0; i < layout.count(); ++i)
      if (QWidget* w = layout.itemAt(i)->widget(); w != nullptr && list.contains(w))
        flowing.append(w);
    // The flowing ones take the places the list gives them, in flow order; the others stay.
    QList<QWidget*> sorted = list;
    // With the list A, X, C, B, the flow B, A, C and X outside the flow, the places of A, C and B
    // receive B, A and C in turn, and X keeps its own: B, X, A, C.
    for (qsizetype k = 0, f = 0; k < sorted.size() && f < flowing.size(); ++k)
      if (flowing.contains(sorted[k])) sorted[k] = flowing[f++];
    // Writing the property raises a DynamicPropertyChange event, which event() answers in Designer
    // mode by sorting again. That second pass finds the list already sorted and writes nothing, so
    // the recursion ends.
    if (sorted != list) box.setProperty(name, QVariant::fromValue(sorted));
  }
}

// The child stacked under the next child of the flow (or on top), so that children() lists
// them in flow order too.
void StackInFlowOrder(QWidget& box, const FlowLayout& layout, QWidget* child) {
  QWidget* next = nullptr;
  // For a child outside the layout indexOf is -1, i starts at 0 and the loop does not run. Items
  // without a widget, or with one of another parent, are passed over because stackUnder needs a
  // sibling.
  for (int i = layout.indexOf(child) + 1; i > 0 && i < layout.count() && next == nullptr; ++i)
    if (QWidget* w = layout.itemAt(i)->widget(); w != nullptr && w->parentWidget() == &box)
      next = w;
  // raise() puts the child at the end of the parent's children, the right place when no flowing
  // sibling follows it.
  next != nullptr ? child->stackUnder(next) : child->raise();
}

}  // namespace

// Moves the waiting children into the layout. It is const because flowLayout() is, hence the
// mutable pending_ and the casts below.
void FlowWidget::AdoptChildren() const {
  if (pending_.isEmpty()) return;
  // The list is emptied before the work starts: a call back into flowLayout() from here then finds
  // nothing to adopt, and children added meanwhile start a new list.
  const QList<QPointer<QWidget>> pending = std::exchange(pending_, {});
  // Children made while the widget has no FlowLayout join none.
  FlowLayout* l = Flow();
  if (l == nullptr) return;
  for (const QPointer<QWidget>& child : pending) {
    // Gone, moved elsewhere, a window of its own, or placed in a layout by hand already.
    if (child.isNull() || child->parentWidget() != this || child->isWindow()) continue;
    // The reorder helper's line and the overflow button can be children of this widget as well,
    // but they are not items of the flow.
    if (d_->reorder.IsLine(child.data()) || child.data() == l->overflowWidget()) continue;
    if (l->indexOf(child.data()) >= 0 || InNestedLayout(*l, child.data())) continue;
    // Designer drops a new child where the user let go of it.
    const bool dropped = d_->reorder.designer && isVisible() && child->testAttribute(Qt::WA_Moved);
    // Outside a Designer drop the child goes to the end, which gives creation order because
    // pending_ is in the order of the events.
    l->insertWidget(dropped ? d_->reorder.DropIndex(child->geometry().center()) : l->count(),
                    child.data());
    // Looked up afterwards instead of assumed; a child the layout does not hold gets neither
    // filter nor settings.
    const int index = l->indexOf(child.data());
    if (index < 0) continue;
    child->installEventFilter(const_cast<FlowWidget*>(this));
    // Properties set before the filter was installed have not been seen by it, so they are read
    // once here. Later changes arrive through eventFilter.
    ApplyChildProperties(*l, index, child.data());
    if (dropped) StackInFlowOrder(*const_cast<FlowWidget*>(this), *l, child.data());
  }
  if (d_->reorder.designer) SortDesignerOrders(*const_cast<FlowWidget*>(this), *l);
  // The tab order follows at the layout request the new children post: once for all of them.
}

namespace {
constexpr char kWrapProperty[] = "flowWrapAfter";
constexpr char kStretchProperty[] = "flowStretch";
constexpr char kAlwaysShownProperty[] = "flowAlwaysShown";
}  // namespace

// Carries a child's dynamic properties over to the layout. A property that is not set is skipped
// and a bad one warned about; in both cases the layout keeps the value it has.
void FlowWidget::ApplyChildProperties(FlowLayout& layout, int index, QWidget* child) const {
  const QVariant wrap = child->property(kWrapProperty);
  if (wrap.isValid()) {
    const QMetaEnum rules = QMetaEnum::fromType<FlowLayout::WrapRule>();
    bool ok = false;
    int rule = wrap.toInt(&ok);
    // A number, or a string such as "1", has passed toInt already; a name such as "WrapForce"
    // fails there and is looked up as an enum key. A number still has to match a key of the enum,
    // which the valueToKey test checks.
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
    // The range is tested before the layout is asked: -1, 65536 or a word gives the warning
    // without a call to setStretch, while 0 and 65535 are passed on.
    if (!ok || factor < 0 || factor > UINT16_MAX || !layout.setStretch(index, factor))
      qWarning("flow::FlowWidget: %s of child '%s' is '%s', not a stretch factor 0..65535",
               kStretchProperty, qPrintable(child->objectName()), qPrintable(stretch.toString()));
  }
  // By QVariant's rules the strings "false" and "0" convert to false, so a property typed as text
  // works too.
  if (const QVariant shown = child->property(kAlwaysShownProperty); shown.isValid())
    layout.setAlwaysShown(child, shown.toBool());
}

namespace {

using Key = detail::FlowGeometry::Key;

// The move of a navigation key without modifiers: the arrows, Home and End.
std::optional<Key> KeyOf(int key) {
  switch (key) {
    case Qt::Key_Left:
      return Key::kLeft;
    case Qt::Key_Right:
      return Key::kRight;
    case Qt::Key_Up:
      return Key::kUp;
    case Qt::Key_Down:
      return Key::kDown;
    case Qt::Key_Home:
      return Key::kHome;
    case Qt::Key_End:
      return Key::kEnd;
    default:
      return std::nullopt;
  }
}

bool IsNavigationKey(const QKeyEvent* e) {
  // The keypad modifier is masked out because arrow keys can carry it, on the numeric pad for
  // instance. With Shift, Ctrl or Alt held the key is left to the child.
  return (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && KeyOf(e->key());
}

// A button outside a group moves focus in tab order on Left and Right itself; the flow takes
// those keys first.
bool MovesFocusItself(QObject* o) {
  auto* b = qobject_cast<QAbstractButton*>(o);
  return b != nullptr && !b->autoExclusive() && b->group() == nullptr;
}

// Setting focus on a widget with a focus proxy passes it to the proxy, so the state of the last
// proxy in the chain decides.
bool Focusable(const QWidget* w) {
  while (w->focusProxy() != nullptr) w = w->focusProxy();
  return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0;
}

}  // namespace

// Sees events of the adopted children and of the overflow button before they do; returning true
// keeps the event from them.
bool FlowWidget::eventFilter(QObject* watched, QEvent* event) {
  // The overflow button: the navigation keys only, as a child's.
  if (const FlowLayout* l = Flow(); l != nullptr && watched == l->overflowWidget()) {
    if (event->type() == QEvent::KeyPress && watched->parent() == this && d_->navigation) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (IsNavigationKey(key) && Navigate(static_cast<QWidget*>(watched), key->key())) return true;
    }
    return QWidget::eventFilter(watched, event);
  }
  // The parent is tested for each event because a filter stays installed when a child is moved to
  // another parent.
  if (watched->parent() == this && watched->isWidgetType()) {
    auto* child = static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::DynamicPropertyChange: {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
        if (name == kWrapProperty || name == kStretchProperty || name == kAlwaysShownProperty) {
          FlowLayout* l = Flow();
          // Each of the three properties that is set gets applied again, not just the changed one,
          // so a property replaces a value given through a setter since.
          if (const int index = l != nullptr ? l->indexOf(child) : -1; index >= 0)
            ApplyChildProperties(*l, index, child);
        }
        break;
      }
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // The reorder helper is asked before navigation, so that a drag under way can take the
        // key.
        if (d_->reorder.ChildEvent(child, event)) return true;
        // Such a button would go on in tab order (out of the flow at its ends).
        if (d_->navigation && IsNavigationKey(key) && MovesFocusItself(child)) {
          const bool moved = Navigate(child, key->key());
          // Right on the last button finds no target, yet the event is taken, or the button would
          // carry focus on in tab order. Home and End are not keys the button moves focus by, so
          // unused ones go on to it.
          if (moved || (key->key() != Qt::Key_Home && key->key() != Qt::Key_End)) return true;
        }
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease:
        if (d_->reorder.ChildEvent(child, event)) return true;
        break;
      case QEvent::Move:
        // Moves the layout makes itself while placing its items are left out; without that test
        // they would look like a child moved on the form.
        if (const FlowLayout* l = Flow(); d_->reorder.designer && l != nullptr && !l->placing())
          d_->reorder.ChildMoved(child);
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}
// Gets the keys a focused child did not use, since Qt passes an ignored key event on to the
// parent.
void FlowWidget::keyPressEvent(QKeyEvent* event) {
  if (d_->navigation && IsNavigationKey(event)) {
    // Focus may sit deep inside a child, such as the editor of a spin box, so the loop climbs to
    // the direct child, which is what the flow knows. When this widget itself has focus the climb
    // ends at null and the key takes the default path.
    QWidget* child = focusWidget();
    while (child != nullptr && child->parentWidget() != this) child = child->parentWidget();
    if (child != nullptr && Navigate(child, event->key())) {
      event->accept();
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

// Works on the places of the moment: the geometry is built from placedFlow() for each key, and its
// positions are item indexes of the layout. False means focus was not moved, which lets each
// caller decide what becomes of the key.
bool FlowWidget::Navigate(QWidget* child, int qtKey) {
  FlowLayout* layout = flowLayout();
  const std::optional<Key> key = KeyOf(qtKey);
  if (layout == nullptr || !key) return false;
  detail::ScreenMap map;
  const std::unique_ptr<FlowPlacement> placed = layout->placedFlow(&map);
  const detail::FlowGeometry geometry(*placed, map);
  const auto widgetAt = [&](size_t k) { return layout->itemAt(static_cast<int>(k))->widget(); };
  const detail::FlowGeometry::Usable focusable = [&](size_t k) {
    // An item may be a spacer or a nested layout, without a widget of its own. The focus lambda
    // below uses widgetAt(k) unchecked and relies on this predicate having chosen k.
    const QWidget* w = widgetAt(k);
    return w != nullptr && w->parentWidget() == this && Focusable(w);
  };
  const auto focus = [&](std::optional<size_t> k) {
    if (!k) return false;
    // The Tab reason makes children react as they do to the Tab key; a line edit selects its text,
    // for example.
    widgetAt(*k)->setFocus(Qt::TabFocusReason);
    return true;
  };
  // The overflow button stands after the last focusable child: End and the key onward from
  // that child reach it; from it, every other key moves as from that child, the key back to
  // that child itself.
  QWidget* more = layout->overflowWidget();
  if (more == nullptr || more->parentWidget() != this || !Focusable(more)) more = nullptr;
  const std::optional<size_t> last = more != nullptr ? geometry.Last(focusable) : std::nullopt;
  if (more != nullptr && child == more) {
    // Onward() and Back() supply the keys for the flow's direction, so no arrow is named here.
    if (!last || *key == geometry.Onward() || *key == Key::kEnd) return false;
    if (*key == geometry.Back()) return focus(last);
    const auto to = geometry.Move(*last, *key, focusable);
    return to != last && focus(to);
  }
  const int from = layout->indexOf(child);
  // A child without a row has no place to move from.
  if (from < 0 || placed->RowOf(static_cast<size_t>(from)) < 0) return false;
  // With children 0 to 3 of which 3 cannot take focus, last is 2: the onward key reaches the
  // button from 2, while from 1 it goes to Move like other keys. With no focusable child last is
  // empty and equals no index.
  if (more != nullptr &&
      (*key == Key::kEnd || (*key == geometry.Onward() && last == static_cast<size_t>(from)))) {
    more->setFocus(Qt::TabFocusReason);
    return true;
  }
  const auto to = geometry.Move(static_cast<size_t>(from), *key, focusable);
  // A result equal to the start counts as no move.
  return to != static_cast<size_t>(from) && focus(to);
}

// Compares three orders: the flow's, the one this widget last recorded and the one the focus chain
// holds. A chain that differs from the record was set by someone else and is left alone unless
// force is given.
void FlowWidget::SyncTabOrder(bool force) {
  const FlowLayout* layout = Flow();
  if (!d_->tabFollows || d_->userTabOrder || layout == nullptr) return;
  QList<QWidget*> flow;
  for (int i = 0; i < layout->count(); ++i) {
    QWidget* w = layout->itemAt(i)->widget();
    // The focus policy alone counts here, unlike in Focusable: a hidden or disabled child keeps
    // its place in the order for when it returns.
    if (w != nullptr && w->parentWidget() == this && (w->focusPolicy() & Qt::TabFocus) != 0)
      flow.append(w);
  }
  QList<QWidget*> last;
  for (const QPointer<QWidget>& w : d_->tabOrder)
    if (!w.isNull()) last.append(w.data());
  // The sizes catch a deletion: with three recorded and one deleted, last and flow can both hold
  // the same two children, but 2 differs from 3 and the record is renewed.
  if (!force && flow == last && flow.size() == d_->tabOrder.size()) return;
  // The order the chain holds now, against the one this widget left (at first the children's
  // creation order): a difference is someone else's order.
  const QSet<QWidget*> members(flow.cbegin(), flow.cend());
  QList<QWidget*> expected;
  if (d_->tabOrder.isEmpty()) {
    for (QObject* o : children())
      if (o->isWidgetType() && members.contains(static_cast<QWidget*>(o)))
        expected.append(static_cast<QWidget*>(o));
  } else {
    // Children that joined since are not in the record and so not in expected. With A, B, C
    // recorded, B gone and D new in front, expected is A, C; D in the chain is skipped below, and
    // its arrival is not taken for a foreign order.
    for (QWidget* w : last)
      if (members.contains(w)) expected.append(w);
  }
  const QSet<QWidget*> known(expected.cbegin(), expected.cend());
  // The chain is a ring (through the window and whatever else it holds): read from the
  // first of ours.
  QList<QWidget*> present;
  if (!expected.isEmpty()) {
    QWidget* w = expected.front();
    do {
      if (known.contains(w)) present.append(w);
      // Coming back to the first widget ends the walk round the ring.
      w = w->nextInFocusChain();
    } while (w != nullptr && w != expected.front());
  }
  if (!force && present != expected) {
    // The flag stays set, so later layout requests return early; setTabOrderFollowsFlow(true)
    // clears it.
    d_->userTabOrder = true;
    return;
  }
  if (force || flow != present) {
    // setTabOrder puts its second widget right after the first, so the pairs must run front to
    // back: for A, B, C first A-B, then B-C. Fewer than two children need no call.
    for (qsizetype i = 1; i < flow.size(); ++i) QWidget::setTabOrder(flow[i - 1], flow[i]);
    // After the pairs, because they may have moved the children the button has to follow.
    if (FlowLayout* l = Flow()) l->placeOverflowInFocusChain();
  }
  // Recorded even when the chain was right already, so that the next call can stop at the early
  // comparison.
  d_->tabOrder.clear();
  for (QWidget* w : flow) d_->tabOrder.append(w);
}

bool FlowWidget::moveChild(QWidget* child, int to) {
  FlowLayout* l = flowLayout();
  const int from = child != nullptr && l != nullptr ? l->indexOf(child) : -1;
  // A null child, a missing layout and a widget outside the flow all arrive here as from = -1.
  if (from < 0 || to < 0 || to >= l->count()) return false;
  // Already in place counts as success, but without a childMoved signal.
  if (from == to) return true;
  l->moveItem(from, to);
  // The children's order follows, so that a form saved from it keeps the flow's order.
  StackInFlowOrder(*this, *l, child);
  SortDesignerOrders(*this, *l);
  SyncTabOrder();
  // Emitted last, so that a slot finds the flow, the stacking and the tab order already updated.
  emit childMoved(from, to);
  return true;
}

void FlowWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A style sheet's background and border for the container, as Qt's own widgets draw them.
  QStyleOption option;
  option.initFrom(this);
  // A plain QWidget subclass with its own paintEvent has to draw PE_Widget itself, or a style
  // sheet's background would not appear.
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
  if (d_->separators) {
    const FlowLayout* layout = Flow();
    if (layout == nullptr) return;
    detail::ScreenMap map;
    const std::unique_ptr<FlowPlacement> placed = layout->placedFlow(&map);
    const detail::FlowGeometry geometry(*placed, map);
    const bool rows = geometry.Rows();
    painter.setPen(d_->separatorPen);
    for (size_t row = 0; row < placed->RowCount(); ++row) {
      const auto band = geometry.RowBand(row);
      // The band runs across the row and its end is exclusive: for 10 to 30 the line is drawn from
      // 10 to 29, since drawLine includes both ends, and the style's rectangle is 20 long.
      const int lo = static_cast<int>(band.first), hi = static_cast<int>(band.second);
      for (const auto& [gapFrom, gapTo] : geometry.Gaps(row)) {
        const int start = static_cast<int>(gapFrom), end = static_cast<int>(gapTo);
        const int middle = (start + end) / 2;
        if (d_->separatorPen.style() != Qt::NoPen) {
          rows ? painter.drawLine(middle, lo, middle, hi - 1)
               : painter.drawLine(lo, middle, hi - 1, middle);
          continue;
        }
        QStyleOption line;
        line.initFrom(this);
        // A gap from 40 to 46 gives middle 43 and width 6, so the rectangle starts at 40 and fills
        // the gap. With no gap at 50 the minimum of 2 leaves a strip starting at 49 for the style
        // to draw in.
        const int width = std::max(2, end - start);
        line.rect = rows ? QRect(middle - width / 2, lo, width, hi - lo)
                         : QRect(lo, middle - width / 2, hi - lo, width);
        // A horizontal toolbar's separator is a vertical line.
        line.state = rows ? (line.state | QStyle::State_Horizontal)
                          : (line.state & ~QStyle::State_Horizontal);
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &line, &painter, this);
      }
    }
  }
}

// Does the flow's own work first and then hands the event to QWidget, whatever its type.
bool FlowWidget::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ChildAdded:
      if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType()) {
        // The first waiting child posts one call for the whole batch. If a polish, a layout
        // request or flowLayout() adopts them earlier, the call finds the list empty and does
        // nothing.
        if (pending_.isEmpty())
          QMetaObject::invokeMethod(
              this, [this] { AdoptChildren(); }, Qt::QueuedConnection);
        pending_.append(static_cast<QWidget*>(child));
      }
      break;
    case QEvent::DynamicPropertyChange:
      // Designer adding a child to its lists (or an undo setting them back).
      if (const FlowLayout* l = Flow(); d_->reorder.designer && l != nullptr) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
        for (const char* order : kDesignerOrders)
          if (name == order) SortDesignerOrders(*this, *l);
      }
      break;
    case QEvent::ChildRemoved:
      // pending_ needs no cleaning here: a deleted child turns null in it, and one with a new
      // parent is skipped on adoption.
      d_->reorder.ChildRemoved(static_cast<QChildEvent*>(event)->child());
      break;
    case QEvent::ChildPolished:
    case QEvent::Polish:
      AdoptChildren();
      break;
    case QEvent::LayoutRequest:
      // Adoption comes before SyncTabOrder, which reads the layout's items and would miss waiting
      // children. Installing the button's filter at each request is harmless, as Qt does not keep
      // the same filter twice.
      AdoptChildren();
      // The overflow button moves focus by the arrow keys as the children do.
      if (const FlowLayout* l = Flow(); l != nullptr && l->overflowWidget() != nullptr &&
                                        l->overflowWidget()->parentWidget() == this)
        l->overflowWidget()->installEventFilter(this);
      SyncTabOrder();
      // The gaps may have moved with the children, and the lines are painted by this widget.
      if (d_->separators) update();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

// Without a FlowLayout, the getters return a new layout's settings.
const detail::FlowSettingsQt& FlowWidget::Settings() const {
  // Built at the first call and shared by the widgets that have no FlowLayout. As a static it
  // outlives the call, which allows the reference to be returned.
  static const detail::FlowSettingsQt defaults("flow::FlowLayout", -1);
  const FlowLayout* l = Flow();
  return l != nullptr ? l->settings() : defaults;
}

FlowLayout::Style FlowWidget::flowStyle() const {
  return Settings().flowStyle();
}
void FlowWidget::setFlowStyle(FlowLayout::Style style) {
  if (FlowLayout* l = FlowFor("setFlowStyle")) l->setFlowStyle(style);
}
FlowLayout::RowAlignment FlowWidget::rowAlignment() const {
  return Settings().rowAlignment();
}
void FlowWidget::setRowAlignment(FlowLayout::RowAlignment alignment) {
  if (FlowLayout* l = FlowFor("setRowAlignment")) l->setRowAlignment(alignment);
}
FlowLayout::Justify FlowWidget::justify() const {
  return Settings().justify();
}
void FlowWidget::setJustify(FlowLayout::Justify justify) {
  if (FlowLayout* l = FlowFor("setJustify")) l->setJustify(justify);
}
FlowLayout::RowDistribution FlowWidget::rowDistribution() const {
  return Settings().rowDistribution();
}
void FlowWidget::setRowDistribution(FlowLayout::RowDistribution distribution) {
  if (FlowLayout* l = FlowFor("setRowDistribution")) l->setRowDistribution(distribution);
}
int FlowWidget::controlGap() const {
  return Settings().controlGap();
}
void FlowWidget::setControlGap(int gap) {
  if (FlowLayout* l = FlowFor("setControlGap")) l->setControlGap(gap);
}
int FlowWidget::rowGap() const {
  return Settings().rowGap();
}
void FlowWidget::setRowGap(int gap) {
  if (FlowLayout* l = FlowFor("setRowGap")) l->setRowGap(gap);
}
int FlowWidget::horizontalSpacing() const {
  const FlowLayout* l = Flow();
  // Without a layout the default settings are resolved for this widget.
  return l != nullptr ? l->horizontalSpacing() : Settings().Effective(this).Horizontal(true);
}
void FlowWidget::setHorizontalSpacing(int spacing) {
  if (FlowLayout* l = FlowFor("setHorizontalSpacing")) l->setHorizontalSpacing(spacing);
}
int FlowWidget::verticalSpacing() const {
  const FlowLayout* l = Flow();
  return l != nullptr ? l->verticalSpacing() : Settings().Effective(this).Vertical(true);
}
void FlowWidget::setVerticalSpacing(int spacing) {
  if (FlowLayout* l = FlowFor("setVerticalSpacing")) l->setVerticalSpacing(spacing);
}
int FlowWidget::maxPerRow() const {
  return Settings().maxPerRow();
}
void FlowWidget::setMaxPerRow(int count) {
  if (FlowLayout* l = FlowFor("setMaxPerRow")) l->setMaxPerRow(count);
}
bool FlowWidget::balancedRows() const {
  return Settings().balancedRows();
}
void FlowWidget::setBalancedRows(bool balanced) {
  if (FlowLayout* l = FlowFor("setBalancedRows")) l->setBalancedRows(balanced);
}
bool FlowWidget::autoWrap() const {
  return Settings().autoWrap();
}
void FlowWidget::setAutoWrap(bool wrap) {
  if (FlowLayout* l = FlowFor("setAutoWrap")) l->setAutoWrap(wrap);
}

bool FlowWidget::setWrapAfter(QWidget* child, FlowLayout::WrapRule rule) {
  // The calls about a single child adopt first, so one created just before is found. Without a
  // FlowLayout they fail or give the default silently, where the setters of the whole flow warn.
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

int FlowWidget::stretch(QWidget* child) const {
  const FlowLayout* l = flowLayout();
  return l != nullptr ? l->stretch(child) : 0;
}

bool FlowWidget::setAlwaysShown(QWidget* child, bool on) {
  FlowLayout* l = flowLayout();
  return l != nullptr && l->setAlwaysShown(child, on);
}
bool FlowWidget::isAlwaysShown(QWidget* child) const {
  const FlowLayout* l = flowLayout();
  return l != nullptr && l->isAlwaysShown(child);
}

FlowLayout::LastRow FlowWidget::lastRow() const {
  return Settings().lastRow();
}
void FlowWidget::setLastRow(FlowLayout::LastRow policy) {
  if (FlowLayout* l = FlowFor("setLastRow")) l->setLastRow(policy);
}
int FlowWidget::minPerRow() const {
  return Settings().minPerRow();
}
void FlowWidget::setMinPerRow(int count) {
  if (FlowLayout* l = FlowFor("setMinPerRow")) l->setMinPerRow(count);
}
bool FlowWidget::uniformCells() const {
  return Settings().uniformCells();
}
void FlowWidget::setUniformCells(bool uniform) {
  if (FlowLayout* l = FlowFor("setUniformCells")) l->setUniformCells(uniform);
}
QSize FlowWidget::cellSize() const {
  return Settings().cellSize();
}
void FlowWidget::setCellSize(const QSize& size) {
  if (FlowLayout* l = FlowFor("setCellSize")) l->setCellSize(size);
}
int FlowWidget::maxRows() const {
  return Settings().maxRows();
}
void FlowWidget::setMaxRows(int rows) {
  FlowLayout* l = FlowFor("setMaxRows");
  if (l == nullptr) return;
  // A limit of 0 makes no button, and an overflow widget already there, the program's own or an
  // earlier button, is kept.
  if (rows > 0 && l->overflowWidget() == nullptr) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("qt_flow_overflow"));
    button->setAutoRaise(true);
    button->setToolTip(tr("Items that do not fit"));
    // Creating the button also put it in pending_. Known to the layout as its overflow widget from
    // here on, it is passed over by AdoptChildren instead of becoming an item of the flow.
    l->setOverflowWidget(button);
  }
  l->setMaxRows(rows);
}
int FlowWidget::overflowCount() const {
  const FlowLayout* l = Flow();
  return l != nullptr ? l->overflowCount() : 0;
}

bool FlowWidget::keyboardNavigation() const {
  return d_->navigation;
}
void FlowWidget::setKeyboardNavigation(bool on) {
  // The key handlers read the flag at each key, so nothing has to be installed or removed.
  d_->navigation = on;
}
bool FlowWidget::tabOrderFollowsFlow() const {
  return d_->tabFollows;
}
void FlowWidget::setTabOrderFollowsFlow(bool on) {
  d_->tabFollows = on;
  // Turned on, the flow's order replaces whatever order there is.
  if (on) {
    d_->userTabOrder = false;
    // Called for its effect: waiting children join first, because SyncTabOrder uses Flow(), which
    // does not adopt them.
    flowLayout();
    SyncTabOrder(true);
  }
}

bool FlowWidget::separators() const {
  return d_->separators;
}
void FlowWidget::setSeparators(bool on) {
  d_->separators = on;
  update();
}
QPen FlowWidget::separatorPen() const {
  return d_->separatorPen;
}
void FlowWidget::setSeparatorPen(const QPen& pen) {
  d_->separatorPen = pen;
  update();
}

bool FlowWidget::dragReorder() const {
  return d_->reorder.enabled;
}
void FlowWidget::setDragReorder(bool on) {
  // A drag under way is cancelled before the switch goes off.
  if (!on) d_->reorder.Cancel();
  d_->reorder.enabled = on;
}

int FlowWidget::animationDuration() const {
  const FlowLayout* l = Flow();
  return l != nullptr ? l->animationDuration() : 0;
}
void FlowWidget::setAnimationDuration(int ms) {
  if (FlowLayout* l = FlowFor("setAnimationDuration")) l->setAnimationDuration(ms);
}
QEasingCurve FlowWidget::animationEasing() const {
  const FlowLayout* l = Flow();
  return l != nullptr ? l->animationEasing() : QEasingCurve();
}
void FlowWidget::setAnimationEasing(const QEasingCurve& easing) {
  if (FlowLayout* l = FlowFor("setAnimationEasing")) l->setAnimationEasing(easing);
}

namespace detail {
// The mode makes adoption honour the drop position, keeps Designer's two lists sorted and reports
// outside moves of children to the reorder helper.
void SetDesignerMode(flow::FlowWidget* widget, bool on) {
  if (widget != nullptr) widget->d_->reorder.designer = on;
}
bool DesignerChildEvent(flow::FlowWidget* widget, QWidget* child, QEvent* event) {
  if (widget == nullptr || child == nullptr || !widget->d_->reorder.designer) return false;
  // Adopts waiting children, so one just dropped on the form can be dragged at once.
  const FlowLayout* l = widget->flowLayout();
  if (l == nullptr || l->indexOf(child) < 0) return false;
  // A press with a modifier is Designer's (adding to the selection, a copy).
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->modifiers() != Qt::NoModifier) {
    // Cancelled first, so that an earlier press does not go on as a drag under Designer's own
    // action.
    widget->d_->reorder.Cancel();
    return false;
  }
  return widget->d_->reorder.ChildEvent(child, event, true);
}
}  // namespace detail

}  // namespace flow
