// The row limit, its overflow widget and the glide used as a hostile but fair program would: a
// hidden child deleted, an overflow widget that is an ancestor or moved to another window, a
// gliding child whose move edits or deletes the layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMoveEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "qtflow/flowlayout.h"
#include "tests/qtflow/qt_messages.h"
#include "tests/qtflow/qt_widgets.h"

namespace flow {
namespace {

// A window whose flow shows one row of three 30 x 20 widgets (gaps 10) and hides the rest.
struct OneRow {
  explicit OneRow(int n) {
    layout = new FlowLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    for (int i = 0; i < n; ++i) {
      widgets.push_back(FixedWidget());
      layout->addWidget(widgets.back());
    }
    layout->setMaxRows(1);
    window.resize(110, 100);
    window.show();
    Settle();
  }
  QWidget window;
  FlowLayout* layout;
  std::vector<QPointer<QWidget>> widgets;
};

TEST(HostileRowLimit, AHiddenChildDeletedLeavesTheLayout) {
  OneRow f(6);
  ASSERT_EQ(f.layout->overflowCount(), 3);
  ASSERT_TRUE(f.widgets[4]->isHidden());
  // Qt takes the item out from the child's destructor: nothing of the child is touched then.
  delete f.widgets[4].data();
  EXPECT_EQ(f.layout->count(), 5);
  Settle();
  EXPECT_EQ(f.layout->overflowCount(), 2);
  // Taken out by hand, a hidden child leaves visible, as it came.
  QLayoutItem* item = f.layout->takeAt(f.layout->indexOf(f.widgets[5]));
  delete item;
  EXPECT_FALSE(f.widgets[5]->isHidden());
}

TEST(HostileRowLimit, AnOverflowWidgetTheLayoutCannotHoldIsRefused) {
  QWidget window;
  auto* inner = new QWidget(&window);
  auto* l = new FlowLayout(inner);
  l->addWidget(FixedWidget());
  for (QWidget* bad : {inner, &window}) {
    WarningLog log;
    l->setOverflowWidget(bad);
    EXPECT_TRUE(log.Contains("setOverflowWidget")) << log.Messages().join('\n').toStdString();
    EXPECT_EQ(l->overflowWidget(), nullptr);
  }
  EXPECT_EQ(inner->parentWidget(), &window);
  EXPECT_EQ(window.parentWidget(), nullptr);
  l->setMaxRows(1);
  window.resize(200, 100);
  window.show();
  Settle();
  EXPECT_TRUE(inner->isVisible());
}

TEST(HostileRowLimit, AnOverflowWidgetMovedToAnotherWindowIsLeftAlone) {
  OneRow f(6);
  auto* more = new QPushButton(QStringLiteral("more"));
  more->setFixedSize(20, 20);
  f.layout->setOverflowWidget(more);
  Settle();
  ASSERT_TRUE(more->isVisible());
  ASSERT_EQ(f.layout->overflowCount(), 4) << "room kept for the button";

  QWidget other;
  more->setParent(&other);
  more->setGeometry(1, 2, 20, 20);
  other.show();
  more->hide();
  f.window.resize(115, 100);
  Settle();
  f.window.resize(110, 100);
  Settle();
  EXPECT_TRUE(more->isHidden()) << "shown by the layout in another window";
  EXPECT_EQ(more->geometry(), QRect(1, 2, 20, 20));
  EXPECT_EQ(f.layout->overflowCount(), 3) << "room kept for a widget elsewhere";
  // Back in the layout's widget, it serves again.
  more->setParent(&f.window);
  f.layout->invalidate();
  Settle();
  EXPECT_TRUE(more->isVisible());
  EXPECT_EQ(f.layout->overflowCount(), 4);
}

// ---- a gliding child that edits the layout as it moves

// A widget that runs a callback, once, the next time it moves.
class MoveHook : public QWidget {
 public:
  std::function<void()> onMove;

 protected:
  void moveEvent(QMoveEvent* e) override {
    QWidget::moveEvent(e);
    if (auto f = std::exchange(onMove, nullptr)) f();
  }
};

struct GlideCase {
  std::string name;
  std::function<void(QPointer<FlowLayout>&, std::vector<QPointer<QWidget>>&, MoveHook&)> change;
};

std::vector<GlideCase> GlideCases() {
  return {
      {"deletesTheLayout", [](QPointer<FlowLayout>& l, std::vector<QPointer<QWidget>>&,
                              MoveHook&) { delete l.data(); }},
      {"deletesTheOtherWidgets",
       [](QPointer<FlowLayout>&, std::vector<QPointer<QWidget>>& w, MoveHook& hook) {
         for (QPointer<QWidget>& p : w)
           if (p.data() != &hook) delete p.data();
       }},
      {"takesItselfOut", [](QPointer<FlowLayout>& l, std::vector<QPointer<QWidget>>&,
                            MoveHook& hook) { l->removeWidget(&hook); }},
      {"endsTheGlides", [](QPointer<FlowLayout>& l, std::vector<QPointer<QWidget>>&,
                           MoveHook&) { l->setAnimationDuration(0); }},
      {"addsWidgets",
       [](QPointer<FlowLayout>& l, std::vector<QPointer<QWidget>>&, MoveHook&) {
         for (int i = 0; i < 8; ++i) l->insertWidget(0, FixedWidget());
         l->activate();
       }},
  };
}

class HostileGlide : public ::testing::TestWithParam<GlideCase> {};

TEST_P(HostileGlide, TheAnimationSurvivesAChildThatChangesTheLayout) {
  QWidget window;
  QPointer<FlowLayout> l = new FlowLayout(&window);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(10);
  l->setSizeConstraint(QLayout::SetNoConstraint);
  l->setAnimationDuration(150);
  std::vector<QPointer<QWidget>> widgets;
  auto* hook = new MoveHook;
  hook->setFixedSize(30, 20);
  for (int i = 0; i < 8; ++i) {
    QWidget* w = i == 5 ? hook : FixedWidget();
    l->addWidget(w);
    widgets.emplace_back(w);
  }
  window.resize(300, 200);
  window.show();
  Settle();

  window.resize(110, 200);  // the rows break elsewhere: the widgets glide
  hook->onMove = [&] { GetParam().change(l, widgets, *hook); };
  QElapsedTimer clock;
  clock.start();
  while (hook->onMove && clock.elapsed() < 5000) QApplication::processEvents();
  EXPECT_FALSE(hook->onMove) << "the hook ran";
  clock.restart();
  while (clock.elapsed() < 300) QApplication::processEvents();  // every glide ends
  if (!l.isNull()) {
    l->activate();
    for (int i = 0; i < l->count(); ++i) {
      if (QWidget* w = l->itemAt(i)->widget()) {
        EXPECT_EQ(w->geometry(), l->placedGeometry(i)) << GetParam().name << ", item " << i;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, HostileGlide, ::testing::ValuesIn(GlideCases()),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace flow
