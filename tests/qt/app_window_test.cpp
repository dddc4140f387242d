// The program's main window on real widgets: Form1 read from the embedded definition, shown,
// resized as the window system resizes it, scrolled, tabbed through, clicked and closed.
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <map>
#include <memory>
#include <vector>

#include "app/Unit1.h"
#include "flowpanel/flow_registration.h"
#include "qt_support.h"
#include "toolkit/controls/application.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/persistence/resources.h"
#include "toolkit/qt/form_peer.h"

namespace {

using qt_test::ModelRect;
using qt_test::RectInWindow;
using qt_test::ResizeNatively;
using qt_test::Settle;

// Each test gets a fresh application and a shown Form1. Form1 is a global, so the tests cannot
// share it between two live applications.
class AppWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes before CreateForm, which reads a definition that holds a flow panel.
    flow::RegisterFlowPanelClasses();
    app = std::make_unique<tk::TApplication>(nullptr);
    tk::RequireDerivedFormResource = true;
    app->SetScaled(true);
    app->Initialize();
    app->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    Form1->Show();
    // Borrowed from the form's peer, so the pointer is good only while the form lives. The cast is
    // unchecked and relies on the form running on the Qt backend.
    window = &static_cast<tk::qt::FormPeer*>(Form1->Peer())->Window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    Settle();
  }

  // Destroying the application frees the form, so the global pointer is cleared after it. The
  // reset does nothing if a test has already done it, and the resource flag goes back to false for
  // later tests in the process.
  void TearDown() override {
    app.reset();
    Form1 = nullptr;
    tk::RequireDerivedFormResource = false;
  }

  std::vector<tk::TButton*> Buttons() const {
    return {Form1->Button1, Form1->Button2, Form1->Button3, Form1->Button4,
            Form1->Button5, Form1->Button6, Form1->Button7, Form1->Button8};
  }

  // Buttons per row, from the model.
  std::vector<int> Rows() const {
    // The map sorts by Top, so the counts come out from the uppermost row down: tops 0, 0, 0, 25,
    // 25, 25, 50, 50 give {3, 3, 2}. Buttons of one row must share the same Top.
    std::map<int32_t, int> byTop;
    for (const tk::TButton* b : Buttons()) ++byTop[b->Top()];
    std::vector<int> rows;
    for (const auto& [top, count] : byTop) rows.push_back(count);
    return rows;
  }

  // Every widget stands where the model puts it, in its parent and in the window.
  void ExpectWidgetsFollowTheModel() const {
    const QWidget* panel = tk::qt::WidgetOf(*Form1->FlowPanel1);
    // A fatal assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry(), ModelRect(*Form1->FlowPanel1));
    for (const tk::TButton* b : Buttons()) {
      const QWidget* w = tk::qt::WidgetOf(*b);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->parentWidget(), panel) << b->Name();
      EXPECT_EQ(w->geometry(), ModelRect(*b)) << b->Name();
      // The sum has no scroll term, so after scrolling the panel's own Top has to carry the
      // offset.
      const QRect inWindow(Form1->FlowPanel1->Left() + b->Left(),
                           Form1->FlowPanel1->Top() + b->Top(), b->Width(), b->Height());
      EXPECT_EQ(RectInWindow(*w), inWindow) << b->Name();
    }
  }

  QWidget* FocusedWidget() const { return QApplication::focusWidget(); }

  std::unique_ptr<tk::TApplication> app;
  tk::qt::FormWindow* window = nullptr;
};

TEST_F(AppWindow, OpensAsStored) {
  EXPECT_EQ(window->windowTitle(), "Form1");
  EXPECT_EQ(window->size(), QSize(302, 150));
  EXPECT_EQ(window->pos(), QPoint(389, 232));
  EXPECT_EQ(Form1->Width(), 302) << "device-independent pixels: the model is not rescaled";
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_NE(window->minimumSize(), window->maximumSize()) << "resizable";
  // Four buttons of 75 take 300 of the 302 pixels, so eight fill two rows.
  EXPECT_EQ(Rows(), (std::vector<int>{4, 4}));
  for (tk::TButton* b : Buttons())
    EXPECT_EQ(static_cast<QPushButton*>(tk::qt::WidgetOf(*b))->text().toStdString(), b->Name());
  ExpectWidgetsFollowTheModel();
}

TEST_F(AppWindow, ScaleFactorKeepsTheRows) {
  // Also run with QT_SCALE_FACTOR=1.25: Qt scales, the model and the rows stay.
  const double scale = qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")
                           ? 1.0
                           : qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
  // The expected ratio is the factor alone, which presumes a screen whose own ratio is 1. An unset
  // and an empty variable both count as 1.0.
  EXPECT_DOUBLE_EQ(window->devicePixelRatio(), scale);
  EXPECT_EQ(Form1->Width(), 302);
  EXPECT_EQ(Form1->Button8->Width(), 75);
  EXPECT_EQ(Rows(), (std::vector<int>{4, 4}));
}

struct ResizeCase {
  int width;
  std::vector<int> rows;
  bool scrollBar;
};

TEST_F(AppWindow, ResizeReflowsOnceAndWidgetsFollow) {
  // An exact fit wraps. At 300 the fourth button would end on the edge, so three stand in a row;
  // at 150 the second would, so each row holds one, and 8 x 25 = 200 exceeds the height of 150 and
  // needs the bar. The window opens at 302, so that width comes last: each step must change the
  // width to bring its one layout pass.
  const ResizeCase cases[] = {{300, {3, 3, 2}, false},
                              {150, {1, 1, 1, 1, 1, 1, 1, 1}, true},
                              {100, {1, 1, 1, 1, 1, 1, 1, 1}, true},
                              {302, {4, 4}, false}};
  for (const ResizeCase& c : cases) {
    // Names the width in failures, including those raised inside the helper.
    SCOPED_TRACE(c.width);
    const uint64_t passes = Form1->FlowPanel1->LayoutPassCount();
    ResizeNatively(*window, c.width, 150);
    ASSERT_EQ(window->size(), QSize(c.width, 150));
    EXPECT_EQ(Form1->ClientWidth(), c.width);
    EXPECT_EQ(Form1->FlowPanel1->LayoutPassCount(), passes + 1);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(window->VertBar()->isVisible(), c.scrollBar);
    EXPECT_FALSE(window->HorzBar()->isVisible());
    // The viewport is the model's client area; the bar stands beside it.
    const tk::TRect client = Form1->ClientRect();
    EXPECT_EQ(window->Viewport()->geometry(), QRect(0, 0, client.right, client.bottom));
    if (c.scrollBar) {
      EXPECT_EQ(window->VertBar()->geometry().left(), client.right);
    }
    ExpectWidgetsFollowTheModel();
  }
}

TEST_F(AppWindow, ScrollingReachesButton8) {
  ResizeNatively(*window, 100, 150);
  QScrollBar* bar = window->VertBar();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->maximum(), 50) << "eight rows of 25 in a client area 150 high";
  EXPECT_EQ(bar->pageStep(), 150);
  QWidget* viewport = window->Viewport();
  QWidget* button8 = tk::qt::WidgetOf(*Form1->Button8);
  // Unscrolled, Button8 spans 175 to 200 and lies below the 150 high viewport; at position 50 it
  // spans 125 to 150 and just fits.
  const auto visible = [&] {
    return viewport->rect().contains(
        QRect(button8->mapTo(viewport, QPoint(0, 0)), button8->size()));
  };
  EXPECT_FALSE(visible());
  bar->setValue(bar->maximum());
  Settle();
  EXPECT_EQ(Form1->VertScrollBar().position, 50);
  EXPECT_TRUE(visible());
  ExpectWidgetsFollowTheModel();

  // A wheel turn over the content, which Qt hands up to the window, scrolls it.
  bar->setValue(0);
  // An angle delta of -120 is one notch downward. The event goes straight to the window, as it
  // would arrive after the widgets below had passed it on.
  QWheelEvent down(QPointF(10, 10), window->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(window, &down);
  Settle();
  EXPECT_GT(Form1->VertScrollBar().position, 0);
  EXPECT_EQ(bar->value(), Form1->VertScrollBar().position);
}

TEST_F(AppWindow, TabAndShiftTabWalkTheButtonsInOrder) {
  // Without an active window the application has no focus widget, and the keys below would have no
  // target.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  const std::vector<tk::TButton*> buttons = Buttons();
  ASSERT_EQ(FocusedWidget(), tk::qt::WidgetOf(*buttons[0])) << "the first tab stop has focus";
  for (size_t i = 1; i <= buttons.size(); ++i) {
    QTest::keyClick(FocusedWidget(), Qt::Key_Tab);
    // The remainder wraps the walk: the eighth Tab expects index 0, Button1.
    const tk::TButton* expected = buttons[i % buttons.size()];
    EXPECT_EQ(FocusedWidget(), tk::qt::WidgetOf(*expected)) << "Tab to " << expected->Name();
    EXPECT_EQ(Form1->ActiveControl(), expected);
  }
  // Back from Button1: Button8, Button7, ... Button1.
  for (size_t i = 1; i <= buttons.size(); ++i) {
    QTest::keyClick(FocusedWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    // Starting again from Button1, the first step expects index 7 and the eighth index 0.
    const tk::TButton* expected = buttons[buttons.size() - i];
    EXPECT_EQ(FocusedWidget(), tk::qt::WidgetOf(*expected)) << "Shift+Tab to " << expected->Name();
  }
}

TEST_F(AppWindow, TabScrollsTheFocusedButtonIntoView) {
  ResizeNatively(*window, 100, 150);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  // One button stands in each row at this width, so seven Tabs lead from Button1 to Button8, whose
  // bottom at 200 needs position 50 in a view 150 high.
  for (int i = 0; i < 7; ++i) QTest::keyClick(FocusedWidget(), Qt::Key_Tab);
  ASSERT_EQ(FocusedWidget(), tk::qt::WidgetOf(*Form1->Button8));
  EXPECT_EQ(Form1->VertScrollBar().position, 50);
  EXPECT_EQ(window->VertBar()->value(), 50);
  QTest::keyClick(FocusedWidget(), Qt::Key_Tab);
  EXPECT_EQ(Form1->VertScrollBar().position, 0) << "back to Button1 at the top";
}

TEST_F(AppWindow, ClickingPressesAndDoesNothingElse) {
  auto* button = static_cast<QPushButton*>(tk::qt::WidgetOf(*Form1->Button3));
  const uint64_t passes = Form1->FlowPanel1->LayoutPassCount();
  // Press and release are sent apart so that the pressed state can be seen between them.
  QTest::mousePress(button, Qt::LeftButton);
  EXPECT_TRUE(button->isDown()) << "pressed visually";
  QTest::mouseRelease(button, Qt::LeftButton);
  EXPECT_FALSE(button->isDown());
  Settle();
  EXPECT_EQ(Form1->FlowPanel1->LayoutPassCount(), passes);
  EXPECT_EQ(Rows(), (std::vector<int>{4, 4}));
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(app->Terminated());
}

TEST_F(AppWindow, ClosingEndsTheEventLoopWithZeroAndFreesEverything) {
  // The watcher has to outlive the objects it counts, so this test resets the application itself
  // instead of leaving that to TearDown.
  qt_test::Watcher watcher;
  watcher.Watch(Form1);
  watcher.Watch(Form1->FlowPanel1);
  for (tk::TButton* b : Buttons()) watcher.Watch(b);
  QPointer<QWidget> windowAlive = window;
  QPointer<QWidget> buttonAlive = tk::qt::WidgetOf(*Form1->Button8);

  // Queued with no delay, the close runs once Run is handling events, and it is dropped if the
  // window goes first.
  QTimer::singleShot(0, window, [this] { window->close(); });
  EXPECT_EQ(app->Run(), 0);
  EXPECT_TRUE(app->Terminated());
  // Closing only hides the window; the object must still exist here and goes with the application
  // below.
  EXPECT_FALSE(window->isVisible());

  app.reset();
  EXPECT_EQ(watcher.freed, watcher.watched);
  EXPECT_TRUE(windowAlive.isNull());
  EXPECT_TRUE(buttonAlive.isNull());
}

// Works without the fixture, whose SetUp would need the definition that is removed here.
TEST(AppWindowDefinition, MissingDefinitionFailsWithEResNotFound) {
  flow::RegisterFlowPanelClasses();
  // Kept so that the definition can be registered again at the end; other tests in the process
  // need it. The check that follows runs before anything is changed.
  const auto stored = tk::LookupResource("TFORM1");
  ASSERT_TRUE(stored.has_value()) << "the test carries the program's definition";
  tk::UnregisterResource("TFORM1");
  tk::TApplication app(nullptr);
  tk::RequireDerivedFormResource = true;
  try {
    app.CreateForm(Form1);
    ADD_FAILURE() << "no error";
  } catch (const tk::EResNotFound& e) {
    EXPECT_STREQ(
        e.what(),
        "Form resource TForm1 not found. For resourceless forms CreateNew constructor must be "
        "used. See the global variable RequireDerivedFormResource.");
  }
  // A failed load must leave nothing behind: no form pointer, no main form and no component in the
  // application.
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(app.MainForm(), nullptr);
  EXPECT_EQ(app.ComponentCount(), 0);
  tk::RegisterResource("TFORM1", *stored);
  tk::RequireDerivedFormResource = false;
}

}  // namespace
