// A container in Designer's hands: children dropped at places, dragged inside it, and the form
// written as Designer writes a container (by its "_q_widgetOrder" list, then children()) and
// loaded again through the plugin: the order shown is the order saved and loaded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QUiLoader>
#include <QtDesigner/QFormBuilder>

#include <algorithm>
#include <memory>
#include <ostream>

#include "qtflow/flowwidget.h"
#include "tests/qtflow/qt_messages.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList& names, std::ostream* os) {
  *os << names.join(' ').toStdString();
}
QT_END_NAMESPACE

namespace flow {
namespace {

constexpr bool kSharedLibrary = FLOW_SHARED_QT_LIBRARY;

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The names of the list's widgets.
QStringList Names(const QList<QWidget*>& widgets) {
  QStringList names;
  for (const QWidget* w : widgets) names.append(w->objectName());
  return names;
}

// The direct children as they stand on screen: row by row from the top, left to right.
QStringList Shown(const QWidget& box) {
  QList<QWidget*> children = box.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  children.removeIf([](const QWidget* w) { return w->isHidden(); });
  std::sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
    return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
  });
  return Names(children);
}

QStringList FlowOrder(FlowWidget& box) {
  QList<QWidget*> widgets;
  for (int i = 0; i < box.flowLayout()->count(); ++i)
    widgets.append(box.flowLayout()->itemAt(i)->widget());
  return Names(widgets);
}

// Designer writes only the widgets and layouts it made (the drop line and the container's own
// layout are not written): the children are written as the container's.
class DesignersWriter : public QFormBuilder {
 public:
  explicit DesignersWriter(const QSet<QWidget*>& managed) : managed_(managed) {}

 protected:
  DomWidget* createDom(QWidget* widget, DomWidget* parent, bool recursive) override {
    if (parent != nullptr && !managed_.contains(widget)) return nullptr;
    return QFormBuilder::createDom(widget, parent, recursive);
  }
  DomLayout* createDom(QLayout*, DomLayout*, DomWidget*) override { return nullptr; }
  using QFormBuilder::createDom;

 private:
  const QSet<QWidget*>& managed_;
};

// A container of 300 x 100, gaps of 10 and no margins, in Designer's hands: three buttons of
// 80 x 20 a row.
struct DesignerForm {
  DesignerForm() {
    detail::SetDesignerMode(&box, true);
    box.setControlGap(10);
    box.setRowGap(10);
    box.flowLayout()->setContentsMargins(0, 0, 0, 0);
    box.resize(300, 100);
    box.show();
    Settle();
  }
  // A button from the widget box let go with its top left at at, as Designer inserts it: its
  // geometry set, added at the end of the container's lists, then shown.
  QPushButton* Drop(const QString& name, QPoint at) {
    auto* b = new QPushButton(name, &box);
    b->setObjectName(name);
    b->setFixedSize(80, 20);
    b->setGeometry(QRect(at, b->size()));
    managed.insert(b);
    for (const char* list : {"_q_widgetOrder", "_q_zOrder"}) {
      QList<QWidget*> widgets = qvariant_cast<QList<QWidget*>>(box.property(list));
      widgets.append(b);
      box.setProperty(list, QVariant::fromValue(widgets));
    }
    b->show();
    Settle();
    return b;
  }
  // Designer's drag of a child with the left button, the events as its form has them first.
  bool Drag(QWidget* child, QPoint from, QPoint to) {
    bool taken = false;
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
      const QPoint global = box.mapToGlobal(at);
      QMouseEvent e(type, QPointF(child->mapFromGlobal(global)), QPointF(global),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                    Qt::NoModifier);
      taken = detail::DesignerChildEvent(&box, child, &e) || taken;
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    Settle();
    return taken;
  }
  // The form written as Designer writes a plain container: the buttons' names in file order.
  QStringList Saved() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
      const WarningLog unwritable;  // properties of types the writer does not know
      DesignersWriter(managed).save(&buffer, &box);
    }
    saved = buffer.data();
    QStringList names;
    const QRegularExpression button(
        QStringLiteral("<widget class=\"QPushButton\" name=\"(\\w+)\""));
    for (const auto& m : button.globalMatch(QString::fromUtf8(saved))) names.append(m.captured(1));
    return names;
  }
  FlowWidget box;
  QSet<QWidget*> managed;
  QByteArray saved;
};

TEST(DesignerOrder, DropsAndDragsAreSavedAndLoadedInTheOrderShown) {
  DesignerForm f;
  // Let go with the middle before the first, after the last and in a gap.
  f.Drop("one", {100, 0});
  f.Drop("two", {-30, 0});
  f.Drop("three", {250, 50});
  f.Drop("four", {50, 2});
  f.Drop("five", {-30, 0});
  f.Drop("six", {50, 30});
  const QStringList shown{"five", "two", "four", "one", "six", "three"};
  EXPECT_EQ(Shown(f.box), shown);
  EXPECT_EQ(FlowOrder(f.box), shown);
  EXPECT_EQ(f.Saved(), shown);
  EXPECT_FALSE(f.saved.contains("<zorder>")) << "the stacking is the flow order too";
  // A drag inside the container: "five" from the start into the gap after "one".
  QWidget* five = f.box.findChild<QWidget*>("five");
  QWidget* one = f.box.findChild<QWidget*>("one");
  EXPECT_TRUE(f.Drag(five, five->geometry().center(),
                     QPoint(one->geometry().right() + 5, one->geometry().center().y())));
  const QStringList dragged{"two", "four", "one", "five", "six", "three"};
  EXPECT_EQ(Shown(f.box), dragged);
  EXPECT_EQ(f.Saved(), dragged);
  // A short move is Designer's press (selecting the child), no drag.
  QWidget* six = f.box.findChild<QWidget*>("six");
  EXPECT_FALSE(f.Drag(six, six->geometry().center(), six->geometry().center() + QPoint(1, 0)));
  EXPECT_EQ(FlowOrder(f.box), dragged);

  // Loaded back through the plugin, the flow has the order shown in Designer.
  QUiLoader loader;
  loader.addPluginPath(QFileInfo(QStringLiteral(FLOW_DESIGNER_PLUGIN)).absolutePath());
  QBuffer buffer(&f.saved);
  buffer.open(QIODevice::ReadOnly);
  std::unique_ptr<QWidget> form(loader.load(&buffer));
  ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
  if (kSharedLibrary) {
    auto* loaded = qobject_cast<FlowWidget*>(form.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(FlowOrder(*loaded), dragged);
  }
  form->resize(300, 100);
  form->show();
  Settle();
  EXPECT_EQ(Shown(*form), dragged);
}

}  // namespace
}  // namespace flow
