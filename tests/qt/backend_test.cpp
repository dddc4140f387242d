// The Qt backend against forms built in code: widgets follow the model (bounds, visibility,
// text, enabled state, children coming and going), native events reach it, panels paint their
// frame, and an error in a handler ends the event loop and reaches the caller of Run.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

#include "flowpanel/flow_panel.h"
#include "qt_support.h"
#include "toolkit/controls/application.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"
#include "toolkit/controls/panel.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/qt/form_peer.h"

namespace {

using qt_test::ModelRect;
using qt_test::Settle;

using qt_test::CodeForm;

// The form is made but not shown, so a test can still set what has to be in place before its
// window appears.
class QtBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<tk::TApplication>(nullptr);
    app->CreateForm(form);
    form->SetCaption("Built");
    form->SetBounds(100, 80, 320, 200);
  }
  void TearDown() override { app.reset(); }

  tk::TButton* AddButton(tk::TWinControl* parent, const char* caption) {
    // The form is passed to the constructor whatever the parent is; the parent only decides where
    // the button stands and may change later.
    auto* b = new tk::TButton(form);
    b->SetCaption(caption);
    b->SetParent(parent);
    return b;
  }

  // Asks the peer anew on each call instead of keeping a pointer. The form must have a Qt peer by
  // then.
  tk::qt::FormWindow& Window() const {
    return static_cast<tk::qt::FormPeer*>(form->Peer())->Window();
  }

  void ShowForm() {
    form->Show();
    // A failure here ends only this helper, not the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    Settle();
  }

  std::unique_ptr<tk::TApplication> app;
  CodeForm* form = nullptr;
};

TEST_F(QtBackend, WidgetsFollowTheModel) {
  tk::TButton* b = AddButton(form, "One");
  b->SetBounds(10, 20, 80, 30);
  ShowForm();
  // Fetched once and used for all the checks below, so they also show that changes update the same
  // widget instead of replacing it.
  auto* w = static_cast<QPushButton*>(tk::qt::WidgetOf(*b));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->parentWidget(), Window().Viewport());
  EXPECT_EQ(w->geometry(), QRect(10, 20, 80, 30));
  EXPECT_EQ(Window().windowTitle(), "Built");
  EXPECT_EQ(Window().pos(), QPoint(100, 80));

  b->SetBounds(40, 5, 60, 22);
  // Changes to a child must reach its widget at once. The form's own bounds, further down, are
  // checked only after Settle, since the window system takes part.
  EXPECT_EQ(w->geometry(), ModelRect(*b));
  b->SetCaption("Two");
  EXPECT_EQ(w->text(), "Two");
  b->SetEnabled(false);
  EXPECT_FALSE(w->isEnabled());
  b->SetVisible(false);
  EXPECT_TRUE(w->isHidden());
  form->SetCaption("Renamed");
  EXPECT_EQ(Window().windowTitle(), "Renamed");

  // The program resizes and moves its form: the window follows.
  form->SetBounds(130, 90, 250, 120);
  Settle();
  EXPECT_EQ(Window().size(), QSize(250, 120));
  EXPECT_EQ(Window().pos(), QPoint(130, 90));
}

TEST_F(QtBackend, ChildrenThatLeaveTakeTheirWidgets) {
  auto* panel = new tk::TPanel(form);
  panel->SetParent(form);
  tk::TButton* b = AddButton(panel, "In");
  ShowForm();
  QPointer<QWidget> first = tk::qt::WidgetOf(*b);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first->parentWidget(), tk::qt::WidgetOf(*panel));
  // A new parent means a new widget: the old one is destroyed during the call, and the guarded
  // pointer turns null.
  b->SetParent(form);
  EXPECT_TRUE(first.isNull());
  ASSERT_NE(tk::qt::WidgetOf(*b), nullptr);
  EXPECT_EQ(tk::qt::WidgetOf(*b)->parentWidget(), Window().Viewport());
  // Without a parent the control lives on but has no widget.
  b->SetParent(nullptr);
  EXPECT_EQ(tk::qt::WidgetOf(*b), nullptr);
  QPointer<QWidget> panelWidget = tk::qt::WidgetOf(*panel);
  delete panel;
  EXPECT_TRUE(panelWidget.isNull());
}

// A widget deleted behind the model's back (here directly; Qt does so with a parent widget's
// children) leaves its control with no widget: the control still moves, shows and hides.
TEST_F(QtBackend, AControlWhoseWidgetWasDeletedStillMoves) {
  tk::TButton* b = AddButton(form, "Gone");
  b->SetBounds(10, 10, 75, 25);
  ShowForm();
  QPointer<QWidget> widget = tk::qt::WidgetOf(*b);
  ASSERT_FALSE(widget.isNull());
  delete widget.data();
  EXPECT_EQ(tk::qt::WidgetOf(*b), nullptr);
  b->SetBounds(40, 30, 90, 30);
  b->SetVisible(false);
  b->SetVisible(true);
  Settle();
  EXPECT_EQ(ModelRect(*b), QRect(40, 30, 90, 30));
}

TEST_F(QtBackend, UserResizeAndMoveReachTheModel) {
  auto* panel = new flow::TFlowPanel(form);
  panel->SetAlign(tk::alClient);
  panel->SetParent(form);
  ShowForm();
  // One native resize has to pass through the whole chain: window, form, the client-aligned
  // panel's bounds, and back out to the panel's widget.
  qt_test::ResizeNatively(Window(), 180, 90);
  EXPECT_EQ(form->Width(), 180);
  EXPECT_EQ(form->Height(), 90);
  EXPECT_EQ(panel->BoundsRect(), (tk::TRect{0, 0, 180, 90}));
  EXPECT_EQ(tk::qt::WidgetOf(*panel)->geometry(), QRect(0, 0, 180, 90));
  // The model's Left and Top are the window's outer corner, frame included.
  Window().windowHandle()->setFramePosition(QPoint(50, 60));
  Settle();
  EXPECT_EQ(form->Left(), 50);
  EXPECT_EQ(form->Top(), 60);
}

// Buttons added to a shown form in one turn of Qt's event loop are laid out once, by the
// re-layout posted to that loop; their widgets come on screen after it placed them. A query
// before the loop's turn answers the placed geometry.
TEST_F(QtBackend, ButtonsAddedInOneTurnAreLaidOutOnceAndShownPlaced) {
  auto* panel = new flow::TFlowPanel(form);
  panel->SetBevelOuter(tk::bvNone);
  panel->SetAlign(tk::alClient);
  panel->SetParent(form);
  ShowForm();
  const uint64_t passes = panel->LayoutPassCount();
  std::vector<tk::TButton*> buttons;
  for (int i = 0; i < 40; ++i) {
    tk::TButton* b = AddButton(panel, "B");
    b->SetBounds(0, 0, 75, 25);
    buttons.push_back(b);
  }
  EXPECT_TRUE(panel->RelayoutPosted());
  QWidget* last = tk::qt::WidgetOf(*buttons.back());
  ASSERT_NE(last, nullptr);
  EXPECT_FALSE(last->isVisible()) << "shown once placed";
  Settle();
  EXPECT_FALSE(panel->RelayoutPosted());
  EXPECT_EQ(panel->LayoutPassCount(), passes + 1);
  for (tk::TButton* b : buttons) {
    QWidget* w = tk::qt::WidgetOf(*b);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry(), ModelRect(*b));
  }
  buttons.front()->SetWidth(90);
  EXPECT_EQ(buttons[1]->Left(), 90) << "the query ran the posted re-layout";
  EXPECT_EQ(panel->LayoutPassCount(), passes + 2);
}

// A container's widget leaves the screen before its children's widgets are deleted: each
// child deleted from a shown parent would make Qt walk the siblings (quadratic tear-down).
TEST_F(QtBackend, AContainerLeavesTheScreenBeforeItsChildrenGo) {
  auto* panel = new tk::TPanel(form);
  panel->SetParent(form);
  for (int i = 0; i < 5; ++i) AddButton(panel, "B");
  ShowForm();
  QWidget* host = tk::qt::WidgetOf(*panel);
  std::vector<bool> hostShown;
  for (tk::TControl* c : panel->Children())
    QObject::connect(tk::qt::WidgetOf(*c), &QObject::destroyed,
                     [&hostShown, host] { hostShown.push_back(host->isVisible()); });
  panel->SetParent(nullptr);
  EXPECT_EQ(hostShown, std::vector<bool>(5, false));
  delete panel;
}

TEST_F(QtBackend, ClickReachesTheHandlerUnlessDisabled) {
  tk::TButton* b = AddButton(form, "Click");
  int clicks = 0;
  b->OnClick = [&](tk::TControl&) { ++clicks; };
  ShowForm();
  QTest::mouseClick(tk::qt::WidgetOf(*b), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  b->SetEnabled(false);
  // Qt gives no mouse events to a disabled widget, so the count stays at 1.
  QTest::mouseClick(tk::qt::WidgetOf(*b), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(QtBackend, ErrorInAHandlerEndsTheLoopAndReachesTheCaller) {
  tk::TButton* b = AddButton(form, "Fail");
  b->OnClick = [](tk::TControl&) { throw tk::EInvalidOperation("no way"); };
  ShowForm();
  // The click is queued so that the handler throws while Run is handling events; the error then
  // has to come out of Run.
  QTimer::singleShot(0, &Window(),
                     [b] { QTest::mouseClick(tk::qt::WidgetOf(*b), Qt::LeftButton); });
  EXPECT_THROW(app->Run(), tk::EInvalidOperation);
  // The loop can run again afterwards.
  QTimer::singleShot(0, &Window(), [this] { Window().close(); });
  // The first error must not be left over, or this second run would throw again instead of
  // returning 0.
  EXPECT_EQ(app->Run(), 0);
}

TEST_F(QtBackend, ScreenCentredFormsStandInTheMiddle) {
  // Overrides the 100, 80 from SetUp; the size of 320 x 200 stays. In a work area of 800 x 600 the
  // window would stand 240 right of and 200 below its corner.
  form->SetPosition(tk::poScreenCenter);
  ShowForm();
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(Window().pos(),
            work.topLeft() + QPoint((work.width() - 320) / 2, (work.height() - 200) / 2));
  EXPECT_EQ(form->Left(), Window().pos().x());
}

TEST_F(QtBackend, DialogFormsKeepTheirSize) {
  form->SetBorderStyle(tk::bsDialog);
  ShowForm();
  // Equal minimum and maximum sizes are what stops the user from resizing the window.
  EXPECT_EQ(Window().minimumSize(), QSize(320, 200));
  EXPECT_EQ(Window().maximumSize(), QSize(320, 200));
  EXPECT_FALSE(Window().windowFlags() & Qt::WindowMaximizeButtonHint);
}

struct FrameCase {
  tk::TBevelCut outer, inner;
  int border;
  // Expected colour at offsets from the top-left and bottom-right corners: 'L' light, 'D' dark,
  // 'B' background.
  const char* topLeft;      // offsets 0..7 along the diagonal
  // Must be at least as long as topLeft, whose end stops the loop that reads both.
  const char* bottomRight;  // offsets 0..7 from the far corner
};

class PanelFrame : public QtBackend, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(PanelFrame, PaintsBevelsAndBorder) {
  const FrameCase& c = GetParam();
  auto* panel = new tk::TPanel(form);
  panel->SetBevelOuter(c.outer);
  panel->SetBevelInner(c.inner);
  panel->SetBevelWidth(2);
  panel->SetBorderWidth(c.border);
  panel->SetBounds(10, 10, 60, 40);
  panel->SetParent(form);
  ShowForm();
  QWidget* w = tk::qt::WidgetOf(*panel);
  // Renders the widget into an image, so the check does not depend on what covers the window on
  // screen.
  const QImage image = w->grab().toImage();
  if (image.devicePixelRatio() != 1.0) GTEST_SKIP() << "pixels checked at scale 1 only";
  const QPalette& pal = w->palette();
  // Any letter other than 'L' and 'D' means the background. Colours are compared by name so that a
  // failure prints readable values.
  auto expected = [&](char kind) {
    const QPalette::ColorRole role = kind == 'L'   ? QPalette::Light
                                     : kind == 'D' ? QPalette::Dark
                                                   : QPalette::Window;
    return pal.color(role).name().toStdString();
  };
  auto at = [&](int x, int y) { return image.pixelColor(x, y).name().toStdString(); };
  for (int i = 0; c.topLeft[i] != '\0'; ++i) {
    EXPECT_EQ(at(i, i), expected(c.topLeft[i])) << "top-left offset " << i;
    // The panel is 60 x 40, so its far corner is pixel (59, 39), and the offset runs inward from
    // there.
    EXPECT_EQ(at(59 - i, 39 - i), expected(c.bottomRight[i])) << "bottom-right offset " << i;
  }
}

// With a bevel width of 2, a raised bevel is light at offsets 0 and 1 from the top left and dark
// at the far corner; a lowered one is the reverse. bvSpace takes its two pixels but shows
// background, so the raised inner bevel after it appears at offsets 2 and 3: BBLLB.
INSTANTIATE_TEST_SUITE_P(
    Bevels, PanelFrame,
    ::testing::Values(FrameCase{tk::bvRaised, tk::bvNone, 0, "LLBB", "DDBB"},
                      FrameCase{tk::bvLowered, tk::bvNone, 0, "DDBB", "LLBB"},
                      FrameCase{tk::bvNone, tk::bvNone, 0, "BBBB", "BBBB"},
                      FrameCase{tk::bvSpace, tk::bvRaised, 0, "BBLLB", "BBDDB"},
                      // Outer raised, a border of 2, inner lowered: 2 + 2 + 2 from each edge.
                      FrameCase{tk::bvRaised, tk::bvLowered, 2, "LLBBDDB", "DDBBLLB"}));

}  // namespace
