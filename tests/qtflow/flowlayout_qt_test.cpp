// FlowLayout against Qt's own layouts and widgets: spacers as QHBoxLayout takes them, the
// layout's own alignment, a window that takes the height its flow needs (as one with a
// word-wrapped QLabel), and the row limit's overflow button and always-shown items.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <string>
#include <vector>

#include "qtflow/flowlayout.h"
#include "qtflow/flowwidget.h"
#include "tests/qtflow/qt_print.h"
#include "tests/qtflow/qt_widgets.h"

namespace flow {
namespace {

// ---- spacers: a row is measured and placed as QHBoxLayout lays out the same items

struct SpacerCase {
  std::string items;  // w: a 30 x 20 widget, s: a fixed 10 x 10 spacer
  int spacing;
};

class SpacersAsBoxLayout : public ::testing::TestWithParam<SpacerCase> {};

TEST_P(SpacersAsBoxLayout, SizeHintAndPlaces) {
  const SpacerCase& c = GetParam();
  QWidget flowWindow, boxWindow;
  auto* flowLayout = new FlowLayout(&flowWindow);
  auto* box = new QHBoxLayout(&boxWindow);
  std::vector<std::vector<QWidget*>> widgets(2);
  int k = 0;
  for (QLayout* l : {static_cast<QLayout*>(flowLayout), static_cast<QLayout*>(box)}) {
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(c.spacing);
    for (const char item : c.items) {
      if (item == 's') {
        l->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));
      } else {
        widgets[k].push_back(FixedWidget());
        l->addWidget(widgets[k].back());
      }
    }
    ++k;
  }
  const std::string what = c.items + " spacing " + std::to_string(c.spacing);
  EXPECT_EQ(flowLayout->sizeHint().width(), box->sizeHint().width()) << what;
  const QRect rect(0, 0, box->sizeHint().width(), 20);
  flowLayout->setGeometry(rect);
  box->setGeometry(rect);
  for (size_t i = 0; i < widgets[0].size(); ++i)
    EXPECT_EQ(widgets[0][i]->x(), widgets[1][i]->x()) << what << ", widget " << i;
  EXPECT_EQ(flowLayout->rowCount(), 1) << what;
}

INSTANTIATE_TEST_SUITE_P(Rows, SpacersAsBoxLayout,
                         ::testing::Values(SpacerCase{"ssss", 10}, SpacerCase{"ssss", 1},
                                           SpacerCase{"ss", 6}, SpacerCase{"s", 6},
                                           SpacerCase{"wssw", 10}, SpacerCase{"ssw", 10},
                                           SpacerCase{"wss", 10}, SpacerCase{"swsws", 4}),
                         [](const auto& test) {
                           return test.param.items + "_" + std::to_string(test.param.spacing);
                         });

// ---- the layout's own alignment places the block of rows in its rectangle

struct AlignCase {
  const char* name;
  Qt::Alignment alignment;
  FlowLayout::Style style;
  // Where the rows' block stands across: its top (rows) in a 200 x 200 rectangle.
  int top;
  int firstX;  // the first item's left
};

class LayoutAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(LayoutAlignment, PlacesTheBlockOfRows) {
  const AlignCase& c = GetParam();
  QWidget window;
  auto* l = new FlowLayout(&window);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(10);
  l->setFlowStyle(c.style);
  std::vector<QWidget*> w;
  for (int i = 0; i < 7; ++i) {  // four a row of 30 x 20 (150) in 160: two rows, 50 tall
    w.push_back(FixedWidget());
    l->addWidget(w.back());
  }
  l->setAlignment(c.alignment);
  l->setGeometry(QRect(0, 0, 160, 200));
  int top = 200, bottom = 0;
  for (QWidget* x : w) {
    top = std::min(top, x->y());
    bottom = std::max(bottom, x->geometry().bottom() + 1);
  }
  EXPECT_EQ(top, c.top) << c.name;
  EXPECT_EQ(bottom - top, 50) << c.name;
  EXPECT_EQ(w[0]->x(), c.firstX) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Flags, LayoutAlignment,
    ::testing::Values(
        AlignCase{"top", Qt::AlignTop, FlowLayout::LeftRightTopBottom, 0, 0},
        AlignCase{"bottom", Qt::AlignBottom, FlowLayout::LeftRightTopBottom, 150, 0},
        AlignCase{"rightBottom", Qt::AlignRight | Qt::AlignBottom, FlowLayout::LeftRightTopBottom,
                  150, 10},
        AlignCase{"vcenter", Qt::AlignVCenter, FlowLayout::LeftRightTopBottom, 75, 0},
        AlignCase{"centre", Qt::AlignCenter, FlowLayout::LeftRightTopBottom, 75, 5},
        AlignCase{"topOfUpwardRows", Qt::AlignTop, FlowLayout::LeftRightBottomTop, 0, 0},
        AlignCase{"bottomOfUpwardRows", Qt::AlignBottom, FlowLayout::LeftRightBottomTop, 150, 0}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- a window takes the height its flow needs

// Whether every widget lies inside the window (none clipped by its edge).
std::string Clipped(const QWidget& window, const std::vector<QWidget*>& widgets) {
  std::string out;
  for (QWidget* w : widgets) {
    const QRect r(w->mapTo(&window, QPoint(0, 0)), w->size());
    if (!window.rect().contains(r))
      out += w->objectName().toStdString() + " at " + ::testing::PrintToString(r) + " ";
  }
  return out;
}

TEST(FlowWindow, OpensAndResizesWithEveryRowInside) {
  // The peer: a word-wrapped label in a box layout opens at a shape that shows all its text.
  {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("word ").repeated(200));
    label->setWordWrap(true);
    column->addWidget(label);
    window.show();
    Settle();
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
  }
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* box = new FlowWidget;
  column->addWidget(box);
  std::vector<QWidget*> buttons;
  for (int i = 0; i < 30; ++i) {
    auto* b = new QPushButton(QStringLiteral("Button %1").arg(i), box);
    b->setObjectName(b->text());
    buttons.push_back(b);
  }
  window.show();
  Settle();
  EXPECT_EQ(Clipped(window, buttons), "")
      << "opened at " << ::testing::PrintToString(window.size());
  EXPECT_GE(box->height(), box->heightForWidth(box->width()));
  // Not one row as wide as all the buttons: about as wide as 80 characters, as the label.
  EXPECT_LT(window.width(), 900);
  EXPECT_GT(box->flowLayout()->rowCount(), 2);

  for (const QSize size : {QSize(400, 120), QSize(250, 100), QSize(700, 50)}) {
    window.resize(size);
    Settle();
    EXPECT_EQ(window.width(), size.width());
    EXPECT_EQ(Clipped(window, buttons), "") << "resized to " << ::testing::PrintToString(size)
                                            << ", is " << ::testing::PrintToString(window.size());
  }
}

TEST(FlowWindow, AFlowLayoutOfTheWindowItselfTakesItsHeight) {
  QWidget window;
  auto* l = new FlowLayout(&window);
  std::vector<QWidget*> widgets;
  for (int i = 0; i < 40; ++i) {
    widgets.push_back(FixedWidget(60, 25));
    widgets.back()->setObjectName(QString::number(i));
    l->addWidget(widgets.back());
  }
  window.show();
  Settle();
  EXPECT_EQ(Clipped(window, widgets), "")
      << "opened at " << ::testing::PrintToString(window.size());
  window.resize(300, 100);
  Settle();
  EXPECT_EQ(Clipped(window, widgets), "")
      << "resized to " << ::testing::PrintToString(window.size());
}

// ---- the overflow button and items that stay shown

// A window with a flow bar of tags and an entry box at its end, one row of them at most.
struct TagBar {
  // fixedButton: the button 30 x 20; else as its text "+N" makes it.
  explicit TagBar(bool fixedButton = true) {
    bar = new FlowWidget(&window);
    bar->setMaxRows(1);  // before the children: the button is the bar's first child
    bar->setControlGap(10);
    bar->setRowGap(10);
    bar->flowLayout()->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 8; ++i) {
      auto* tag = new QPushButton(QStringLiteral("t%1").arg(i), bar);
      tag->setFixedSize(40, 20);
      tag->setFocusPolicy(Qt::StrongFocus);
      tags.push_back(tag);
    }
    entry = new QLineEdit(bar);
    entry->setFixedSize(60, 20);
    more = qobject_cast<QToolButton*>(bar->flowLayout()->overflowWidget());
    if (fixedButton) more->setFixedSize(30, 20);
    bar->setGeometry(0, 0, 250, 20);
    window.resize(250, 20);
  }
  void Show() {
    window.show();
    Settle();
  }
  QWidget window;
  FlowWidget* bar;
  std::vector<QPushButton*> tags;
  QLineEdit* entry;
  QToolButton* more;
};

TEST(FlowOverflow, SignalsOnceAndGivesHiddenItemsNoPlace) {
  TagBar t;
  ASSERT_NE(t.more, nullptr);
  QSignalSpy changed(t.bar, &FlowWidget::overflowChanged);
  QSignalSpy layoutChanged(t.bar->flowLayout(), &FlowLayout::overflowChanged);
  t.Show();
  // 250 wide: four tags (190) and the button (40); four tags and the entry hidden.
  EXPECT_EQ(t.bar->overflowCount(), 5);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(layoutChanged.count(), 1);
  FlowLayout* l = t.bar->flowLayout();
  for (int i = 0; i < l->count(); ++i) {
    QWidget* w = l->itemAt(i)->widget();
    EXPECT_EQ(l->placedGeometry(i).isEmpty(), w->isHidden()) << "item " << i;
  }
  // A button that grows with its text "+N": once too.
  TagBar grown(false);
  QSignalSpy grownChanged(grown.bar, &FlowWidget::overflowChanged);
  grown.Show();
  EXPECT_EQ(grownChanged.count(), 1);
  EXPECT_EQ(grown.more->text(), QStringLiteral("+%1").arg(grown.bar->overflowCount()));
  // A window of its own shown with no size set is placed at Qt's first size and again at its
  // hint's: one signal still, with the count it shows.
  QWidget window;
  auto* own = new FlowLayout(&window);
  for (int i = 0; i < 30; ++i) own->addWidget(new QPushButton(QStringLiteral("Button %1").arg(i)));
  own->setMaxRows(1);
  QSignalSpy ownChanged(own, &FlowLayout::overflowChanged);
  window.show();
  Settle();
  ASSERT_EQ(ownChanged.count(), 1);
  EXPECT_EQ(ownChanged[0][0].toInt(), own->overflowCount());
  // Shown again, a hidden item is placed again.
  t.window.resize(1000, 20);
  t.bar->resize(1000, 20);
  Settle();
  EXPECT_EQ(t.bar->overflowCount(), 0);
  for (int i = 0; i < l->count(); ++i) EXPECT_FALSE(l->placedGeometry(i).isEmpty()) << i;
  EXPECT_EQ(changed.count(), 2);
}

TEST(FlowOverflow, TheButtonSignalsAClickAndTakesItsPlaceInTheFocusOrder) {
  TagBar t;
  QSignalSpy clicked(t.bar, &FlowWidget::overflowClicked);
  QSignalSpy layoutClicked(t.bar->flowLayout(), &FlowLayout::overflowClicked);
  t.Show();
  t.window.activateWindow();
  Settle();
  EXPECT_NE(t.window.focusWidget(), t.more) << "the button took the focus at the start";
  // In the chain: the shown tags, then the button.
  EXPECT_EQ(t.more->previousInFocusChain(), t.tags[3]);
  t.more->click();
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_EQ(layoutClicked.count(), 1);

  // End goes to the button, Home back to the first tag; the arrow keys pass to it and back.
  t.tags[1]->setFocus();
  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
  QApplication::sendEvent(t.tags[1], &end);
  EXPECT_EQ(t.window.focusWidget(), t.more);
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QApplication::sendEvent(t.more, &left);
  EXPECT_EQ(t.window.focusWidget(), t.tags[3]);
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(t.tags[3], &right);
  EXPECT_EQ(t.window.focusWidget(), t.more);
  QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
  QApplication::sendEvent(t.more, &home);
  EXPECT_EQ(t.window.focusWidget(), t.tags[0]);
}

TEST(FlowOverflow, AnItemAlwaysShownStaysInTheLastRow) {
  TagBar t;
  EXPECT_FALSE(t.bar->isAlwaysShown(t.entry));
  EXPECT_TRUE(t.bar->setAlwaysShown(t.entry, true));
  EXPECT_TRUE(t.bar->isAlwaysShown(t.entry));
  EXPECT_TRUE(t.bar->flowLayout()->isAlwaysShown(t.entry));
  EXPECT_FALSE(t.bar->setAlwaysShown(&t.window, true)) << "not one of the items";
  t.Show();
  // 250 wide: three tags (140), the entry (70) and the button (40); five tags hidden.
  EXPECT_TRUE(t.entry->isVisible());
  EXPECT_EQ(t.bar->overflowCount(), 5);
  EXPECT_TRUE(t.tags[2]->isVisible());
  EXPECT_TRUE(t.tags[3]->isHidden());
  EXPECT_EQ(t.entry->geometry(), QRect(150, 0, 60, 20));
  EXPECT_EQ(t.more->geometry(), QRect(220, 0, 30, 20));
  EXPECT_EQ(t.more->previousInFocusChain(), t.entry);
  const int entryIndex = t.bar->flowLayout()->indexOf(t.entry);
  EXPECT_EQ(t.bar->flowLayout()->placedGeometry(entryIndex), QRect(150, 0, 60, 20));
  // Room for all: the entry at its own place again.
  t.window.resize(1000, 20);
  t.bar->resize(1000, 20);
  Settle();
  EXPECT_EQ(t.bar->overflowCount(), 0);
  EXPECT_EQ(t.entry->x(), 400);
  // Past a forced wrap with nothing else hidden: in the last row, and nothing to count.
  {
    QWidget window;
    auto* l = new FlowLayout(&window);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    QWidget* first = FixedWidget();
    QWidget* kept = FixedWidget();
    l->addWidget(first, 0, FlowLayout::WrapForce);
    l->addWidget(kept);
    l->setAlwaysShown(kept, true);
    l->setMaxRows(1);
    window.resize(200, 50);
    window.show();
    Settle();
    EXPECT_EQ(l->overflowCount(), 0);
    EXPECT_TRUE(kept->isVisible());
    EXPECT_EQ(kept->geometry(), QRect(40, 0, 30, 20));
  }
  // Off again: hidden with the rest.
  t.window.resize(250, 20);
  t.bar->resize(250, 20);
  t.bar->setAlwaysShown(t.entry, false);
  Settle();
  EXPECT_TRUE(t.entry->isHidden());
  EXPECT_EQ(t.bar->overflowCount(), 5);
}

}  // namespace
}  // namespace flow
