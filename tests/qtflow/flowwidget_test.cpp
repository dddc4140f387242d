// The container: children join its layout as they are created, its settings are properties
// (by name, from .ui files and style sheets), QUiLoader builds it from a .ui file through the
// Designer plugin, and a mixed form is saved as a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPluginLoader>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QUiLoader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <memory>

#include "qtflow/flowwidget.h"
#include "tests/qtflow/qt_print.h"

namespace flow {
namespace {

// Built on the shared library, the Designer plugin makes the class this program links.
constexpr bool kSharedLibrary = FLOW_SHARED_QT_LIBRARY;

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

TEST(FlowWidget, AdoptsChildrenInCreationOrder) {
  FlowWidget box;
  box.setControlGap(2);
  box.setRowGap(0);
  box.flowLayout()->setContentsMargins(0, 0, 0, 0);
  auto* a = new QWidget(&box);
  auto* b = new QWidget(&box);
  auto* c = new QWidget(&box);
  for (QWidget* w : {a, b, c}) w->setFixedSize(40, 20);
  // Asked for, the layout holds every child made so far.
  EXPECT_EQ(box.flowLayout()->count(), 3);
  EXPECT_EQ(box.flowLayout()->indexOf(c), 2);
  EXPECT_TRUE(box.setWrapAfter(a, FlowLayout::WrapForce));
  box.resize(200, 100);
  box.show();
  Settle();
  EXPECT_EQ(a->geometry(), QRect(0, 0, 40, 20));
  EXPECT_EQ(b->geometry(), QRect(0, 20, 40, 20));
  EXPECT_EQ(c->geometry(), QRect(42, 20, 40, 20));

  // A child made while shown joins after a turn of the event loop; a window does not.
  auto* d = new QWidget(&box);
  d->setFixedSize(40, 20);
  d->show();
  auto* dialog = new QWidget(&box, Qt::Window);
  Settle();
  EXPECT_EQ(box.flowLayout()->count(), 4);
  EXPECT_EQ(box.flowLayout()->indexOf(dialog), -1);
  EXPECT_EQ(d->geometry(), QRect(84, 20, 40, 20));
  // A child deleted leaves the layout.
  delete b;
  Settle();
  EXPECT_EQ(box.flowLayout()->count(), 3);
  EXPECT_EQ(c->geometry(), QRect(0, 20, 40, 20));
  delete dialog;
}

TEST(FlowWidget, ChildPropertiesSetTheirRules) {
  FlowWidget box;
  box.setControlGap(0);
  box.setRowGap(0);
  box.flowLayout()->setContentsMargins(0, 0, 0, 0);
  auto* a = new QWidget(&box);
  a->setProperty("flowWrapAfter", QStringLiteral("WrapForce"));
  auto* b = new QWidget(&box);
  b->setProperty("flowStretch", 2);
  auto* c = new QWidget(&box);
  c->setProperty("flowWrapAfter", QStringLiteral("Sideways"));
  c->setProperty("flowStretch", -4);
  for (QWidget* w : {a, b, c}) w->setMinimumSize(40, 20);
  FlowLayout* l = box.flowLayout();
  EXPECT_EQ(l->wrapAfter(a), FlowLayout::WrapForce);
  EXPECT_EQ(l->stretch(1), 2);
  EXPECT_EQ(l->wrapAfter(c), FlowLayout::WrapAuto) << "a bad name is refused";
  EXPECT_EQ(l->stretch(2), 0) << "a bad factor is refused";
  // Changed later, they apply again.
  a->setProperty("flowWrapAfter", static_cast<int>(FlowLayout::WrapForbid));
  EXPECT_EQ(l->wrapAfter(a), FlowLayout::WrapForbid);
  b->setProperty("flowStretch", 0);
  EXPECT_EQ(l->stretch(1), 0);
}

TEST(FlowWidget, SettingsAreProperties) {
  FlowWidget box;
  EXPECT_TRUE(box.setProperty("flowStyle", QStringLiteral("TopBottomRightLeft")));
  EXPECT_EQ(box.flowStyle(), FlowLayout::TopBottomRightLeft);
  EXPECT_TRUE(box.setProperty("justify", QStringLiteral("JustifySpaceEvenly")));
  EXPECT_TRUE(box.setProperty("rowDistribution", QStringLiteral("RowsCenter")));
  EXPECT_TRUE(box.setProperty("rowAlignment", QStringLiteral("RowBottom")));
  EXPECT_TRUE(box.setProperty("maxPerRow", 4));
  EXPECT_TRUE(box.setProperty("balancedRows", true));
  EXPECT_TRUE(box.setProperty("autoWrap", false));
  EXPECT_EQ(box.justify(), FlowLayout::JustifySpaceEvenly);
  EXPECT_EQ(box.rowDistribution(), FlowLayout::RowsCenter);
  EXPECT_EQ(box.rowAlignment(), FlowLayout::RowBottom);
  EXPECT_EQ(box.maxPerRow(), 4);
  EXPECT_TRUE(box.balancedRows());
  EXPECT_FALSE(box.autoWrap());
  EXPECT_EQ(box.property("flowStyle").value<FlowLayout::Style>(), FlowLayout::TopBottomRightLeft);

  // Style sheets set properties when the widget is polished.
  FlowWidget styled;
  styled.setObjectName("styled");
  styled.setStyleSheet(
      "#styled { qproperty-flowStyle: BottomTopLeftRight; qproperty-controlGap: 7; "
      "qproperty-justify: JustifyCenter; }");
  styled.ensurePolished();
  EXPECT_EQ(styled.flowStyle(), FlowLayout::BottomTopLeftRight);
  EXPECT_EQ(styled.controlGap(), 7);
  EXPECT_EQ(styled.justify(), FlowLayout::JustifyCenter);
}

TEST(FlowWidget, DesignerPluginReportsTheContainer) {
  QPluginLoader loader(QStringLiteral(FLOW_DESIGNER_PLUGIN));
  ASSERT_TRUE(loader.load()) << loader.errorString().toStdString();
  auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->name(), QStringLiteral("flow::FlowWidget"));
  EXPECT_TRUE(plugin->isContainer());
  EXPECT_EQ(plugin->includeFile(), QStringLiteral("qtflow/flowwidget.h"));
  EXPECT_TRUE(plugin->domXml().contains(QStringLiteral("class=\"flow::FlowWidget\"")));
  std::unique_ptr<QWidget> made(plugin->createWidget(nullptr));
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->metaObject()->className(), "flow::FlowWidget");
  // The plugin and this program share the library, so the class is the very same one.
  if (kSharedLibrary) {
    EXPECT_NE(qobject_cast<FlowWidget*>(made.get()), nullptr);
    EXPECT_EQ(made->metaObject(), &FlowWidget::staticMetaObject);
  }
}

// A loader that makes the container itself, as a program linking the layout does without the
// Designer plugin.
class OwnLoader : public QUiLoader {
 public:
  QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
    if (className != QStringLiteral("flow::FlowWidget"))
      return QUiLoader::createWidget(className, parent, name);
    auto* w = new FlowWidget(parent);
    w->setObjectName(name);
    return w;
  }
};

// throughPlugin: the loader makes the container with the Designer plugin, whose class is this
// program's own when both use the shared library: qobject_cast and findChild<FlowWidget*> find
// it, as they do for a container the program made itself.
void CheckLoadedForm(QUiLoader& loader, bool throughPlugin) {
  QFile file(QStringLiteral(FLOW_TEST_FORM));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  std::unique_ptr<QWidget> form(loader.load(&file));
  ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
  auto* box = form->findChild<QWidget*>(QStringLiteral("flow"));
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->metaObject()->className(), "flow::FlowWidget");
  if (kSharedLibrary || !throughPlugin) {
    EXPECT_EQ(form->findChild<FlowWidget*>(QStringLiteral("flow")), box);
    ASSERT_NE(qobject_cast<FlowWidget*>(box), nullptr);
    EXPECT_EQ(qobject_cast<FlowWidget*>(box)->controlGap(), 5);
    EXPECT_NE(qobject_cast<FlowLayout*>(box->layout()), nullptr);
  }
  EXPECT_EQ(box->property("flowStyle").toInt(), FlowLayout::RightLeftTopBottom);
  EXPECT_EQ(box->property("controlGap").toInt(), 5);
  EXPECT_EQ(box->property("rowGap").toInt(), 3);
  form->resize(240, 160);
  form->show();
  Settle();
  ASSERT_NE(box->layout(), nullptr);
  EXPECT_EQ(box->layout()->count(), 3);
  const QMargins m = box->layout()->contentsMargins();
  const int right = box->width() - m.right();
  // Right to left from the top right: One alone (its flowWrapAfter forces a break), then Two
  // and Three, which stretches to its maximum of 120.
  EXPECT_EQ(box->width(), 240);
  EXPECT_EQ(form->findChild<QWidget*>("one")->geometry(), QRect(right - 100, m.top(), 100, 30));
  EXPECT_EQ(form->findChild<QWidget*>("two")->geometry(), QRect(right - 80, m.top() + 33, 80, 30));
  EXPECT_EQ(form->findChild<QWidget*>("three")->geometry(),
            QRect(right - 80 - 5 - 120, m.top() + 33, 120, 24));
}

TEST(FlowWidget, LoadsFromAUiFileThroughTheDesignerPlugin) {
  QUiLoader loader;
  loader.addPluginPath(QFileInfo(QStringLiteral(FLOW_DESIGNER_PLUGIN)).absolutePath());
  ASSERT_TRUE(loader.availableWidgets().contains(QStringLiteral("flow::FlowWidget")));
  CheckLoadedForm(loader, true);
}

TEST(FlowWidget, LoadsFromAUiFileWithALoaderThatMakesIt) {
  OwnLoader loader;
  CheckLoadedForm(loader, false);
}

// A form of mixed widgets in a scroll area, saved for a look.
TEST(FlowWidget, MixedFormScreenshot) {
  QScrollArea area;
  area.setWidgetResizable(true);
  auto* box = new FlowWidget;
  box->setJustify(FlowLayout::JustifySpaceBetween);
  box->setRowAlignment(FlowLayout::RowCenter);
  new QLabel(QStringLiteral("Name:"), box);
  auto* name = new QLineEdit(box);
  name->setPlaceholderText(QStringLiteral("Your name"));
  new QCheckBox(QStringLiteral("Subscribe"), box);
  new QRadioButton(QStringLiteral("Daily"), box);
  new QRadioButton(QStringLiteral("Weekly"), box);
  auto* combo = new QComboBox(box);
  combo->addItems({QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")});
  new QSpinBox(box);
  new QSlider(Qt::Horizontal, box);
  auto* pair = new QWidget(box);
  auto* pairLayout = new QHBoxLayout(pair);
  pairLayout->setContentsMargins(0, 0, 0, 0);
  pairLayout->addWidget(new QPushButton(QStringLiteral("OK")));
  pairLayout->addWidget(new QPushButton(QStringLiteral("Cancel")));
  for (int i = 0; i < 6; ++i) new QPushButton(QStringLiteral("Button %1").arg(i + 1), box);
  box->setWrapAfter(box->findChild<QSlider*>(), FlowLayout::WrapForce);
  EXPECT_TRUE(box->setStretchFactor(name, 1));
  area.setWidget(box);
  area.resize(420, 200);
  area.show();
  Settle();
  // Every child placed, none outside the container's width.
  for (QWidget* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    EXPECT_GE(w->x(), 0);
    EXPECT_LE(w->x() + w->width(), box->width());
  }
  QDir().mkpath(QStringLiteral(FLOW_SCREENSHOT_DIR));
  EXPECT_TRUE(area.grab().save(QStringLiteral(FLOW_SCREENSHOT_DIR "/qtflow-mixed-form.png")));
  area.setLayoutDirection(Qt::RightToLeft);
  area.resize(300, 260);
  Settle();
  EXPECT_TRUE(area.grab().save(QStringLiteral(FLOW_SCREENSHOT_DIR "/qtflow-mixed-form-rtl.png")));
}

}  // namespace
}  // namespace flow
