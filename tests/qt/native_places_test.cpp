// Native places through the Qt backend: on a scrolling form of many buttons, widgets far from
// the viewport keep their place while the model moves them, and every widget that can be seen
// stands where the model says, after random resizes of the window and drags of the scroll bar,
// when a control is scrolled into view, and when Tab takes the focus to a control out of view.
// Runs on the offscreen platform, and on Xvfb with an X window for every widget, whose place
// is read from the X server.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "flowpanel/flow_panel.h"
#include "qt_support.h"
#include "tests/core/scrolling_flow.h"
#include "tests/model/random.h"
#include "toolkit/controls/application.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"
#include "toolkit/qt/form_peer.h"

#ifdef QT_TESTS_HAVE_XCB
#include <xcb/xcb.h>
#include <QGuiApplication>
#endif

namespace {

using qt_test::ModelRect;
using qt_test::Settle;

using qt_test::CodeForm;

// 300 tab-stop buttons in a frameless flow panel aligned to the top of a form that scrolls:
// about 2,500 pixels of content, inside the 16-bit range of X window coordinates.
class QtNativePlaces : public ::testing::Test {
 protected:
  static constexpr int kButtons = 300;

  void SetUp() override {
    app = std::make_unique<tk::TApplication>(nullptr);
    app->CreateForm(form);
    form->SetCaption("Places");
    form->SetBounds(40, 40, 320, 200);
    auto content = test_support::FillScrollingForm(*form, kButtons);
    panel = content.panel;
    buttons = content.buttons;
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    Settle();
  }
  void TearDown() override { app.reset(); }

  tk::qt::FormWindow& Window() const {
    return static_cast<tk::qt::FormPeer*>(form->Peer())->Window();
  }

  // The widget's place as the window system has it: on X, the X server's geometry of the
  // widget's own window, when it has one.
  static QRect NativeRect(const QWidget& w) {
#ifdef QT_TESTS_HAVE_XCB
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        x11 != nullptr && w.internalWinId() != 0) {
      xcb_connection_t* c = x11->connection();
      const auto window = static_cast<xcb_window_t>(w.internalWinId());
      if (xcb_get_geometry_reply_t* g =
              xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr)) {
        const QRect r(g->x, g->y, g->width, g->height);
        std::free(g);
        return r;
      }
    }
#endif
    if (w.internalWinId() != 0 && w.windowHandle() != nullptr) return w.windowHandle()->geometry();
    return w.geometry();
  }

  // Every button whose widget, or whose model rectangle, meets the viewport stands natively
  // where the model says; returns how many widgets stand elsewhere.
  int CheckSeenInPlace(const std::string& what) {
    Settle();
    QWidget* viewport = Window().Viewport();
    const QRect view = viewport->rect();
    QWidget* panelWidget = tk::qt::WidgetOf(*panel);
    EXPECT_EQ(NativeRect(*panelWidget), ModelRect(*panel)) << what << ": the panel";
    int elsewhere = 0;
    for (tk::TButton* b : buttons) {
      QWidget* w = tk::qt::WidgetOf(*b);
      const QRect native = NativeRect(*w);
      const QRect model = ModelRect(*b);
      if (native != model) ++elsewhere;
      const QRect shown(w->mapTo(viewport, QPoint(0, 0)), w->size());
      const QRect wanted = model.translated(panelWidget->pos());
      if (!shown.intersects(view) && !wanted.intersects(view)) continue;
      EXPECT_EQ(native, model) << what << ": " << b->Name();
    }
    return elsewhere;
  }

  std::unique_ptr<tk::TApplication> app;
  CodeForm* form = nullptr;
  flow::TFlowPanel* panel = nullptr;
  std::vector<tk::TButton*> buttons;
};

TEST_F(QtNativePlaces, SeenWidgetsFollowRandomResizesAndScrolls) {
  model::Random rnd(7);
  int elsewhere = 0;
  for (int step = 0; step < 40; ++step) {
    std::string what = "step " + std::to_string(step);
    if (rnd.Chance(50)) {
      const auto w = static_cast<int>(rnd.Between(120, 600));
      const auto h = static_cast<int>(rnd.Between(80, 400));
      what += ": resized to " + std::to_string(w) + "x" + std::to_string(h);
      qt_test::ResizeNatively(Window(), w, h);
    } else {
      QScrollBar* bar = Window().VertBar();
      if (!bar->isVisible()) continue;
      const auto v = static_cast<int>(rnd.Between(0, bar->maximum()));
      what += ": scrolled to " + std::to_string(v);
      bar->setValue(v);
    }
    ASSERT_EQ(Window().size(), QSize(form->Width(), form->Height())) << what;
    elsewhere += CheckSeenInPlace(what);
  }
  EXPECT_GT(elsewhere, 0) << "no widget was ever left behind";
}

TEST_F(QtNativePlaces, ScrollingToAnyButtonShowsItInPlace) {
  // Three buttons a row, then five: most move far outside the viewport.
  qt_test::ResizeNatively(Window(), 250, 150);
  qt_test::ResizeNatively(Window(), 420, 150);
  ASSERT_GT(CheckSeenInPlace("re-flowed"), 0);
  for (int i : {kButtons - 1, 0, kButtons / 2, kButtons - 2, 1}) {
    tk::TButton* b = buttons[static_cast<size_t>(i)];
    form->ScrollInView(*b);
    QWidget* w = tk::qt::WidgetOf(*b);
    EXPECT_EQ(NativeRect(*w), ModelRect(*b)) << "scrolled to " << i;
    const QRect shown(w->mapTo(Window().Viewport(), QPoint(0, 0)), w->size());
    EXPECT_TRUE(Window().Viewport()->rect().contains(shown)) << "scrolled to " << i;
    CheckSeenInPlace("scrolled to " + std::to_string(i));
  }
}

TEST_F(QtNativePlaces, TabToAButtonOutOfViewBringsItIntoViewInPlace) {
  qt_test::ResizeNatively(Window(), 250, 150);
  qt_test::ResizeNatively(Window(), 420, 150);
  Window().activateWindow();
  tk::qt::WidgetOf(*buttons[0])->setFocus(Qt::TabFocusReason);
  Settle();
  // Shift+Tab from the first goes round to the last, far below.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  Settle();
  QWidget* last = tk::qt::WidgetOf(*buttons.back());
  ASSERT_EQ(QApplication::focusWidget(), last);
  EXPECT_EQ(form->ActiveControl(), buttons.back());
  EXPECT_EQ(NativeRect(*last), ModelRect(*buttons.back()));
  const QRect shown(last->mapTo(Window().Viewport(), QPoint(0, 0)), last->size());
  EXPECT_TRUE(Window().Viewport()->rect().contains(shown));
  CheckSeenInPlace("back-tabbed to the last");
  // Tab on from the last comes back to the first, at the top.
  QTest::keyClick(last, Qt::Key_Tab);
  Settle();
  EXPECT_EQ(QApplication::focusWidget(), tk::qt::WidgetOf(*buttons[0]));
  EXPECT_EQ(form->VertScrollBar().position, 0);
  CheckSeenInPlace("tabbed to the first");
}

}  // namespace
