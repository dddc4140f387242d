// What FlowWidget adds to placing: arrow keys by places in every style and direction, tab
// order in flow order, separators, dragging a child to another place (and Designer's drag),
// animated re-flow, and the Qt spellings of the layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>
#include <vector>

#include "qtflow/flow_animator.h"
#include "qtflow/flowwidget.h"
#include "tests/qtflow/qt_print.h"

namespace flow {
namespace {

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A shown FlowWidget of n buttons of 40 x 20, gaps of 10, no margins: three a row (or column)
// in 141 x 81.
struct Buttons {
  explicit Buttons(int n, FlowLayout::Style style = FlowLayout::LeftRightTopBottom,
                   Qt::LayoutDirection direction = Qt::LeftToRight) {
    box.setFlowStyle(style);
    box.setLayoutDirection(direction);
    box.setControlGap(10);
    box.setRowGap(10);
    box.flowLayout()->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < n; ++i) {
      auto* b = new QPushButton(QString::number(i), &box);
      b->setFocusPolicy(Qt::StrongFocus);
      b->setFixedSize(40, 20);
      buttons.push_back(b);
    }
    const bool rows = style <= FlowLayout::RightLeftBottomTop;
    box.resize(rows ? QSize(141, 81) : QSize(160, 81));
    box.show();
    Settle();
  }
  void Spacing(int gap) {
    box.setControlGap(gap);
    box.setRowGap(gap);
  }
  int Focused() const {
    for (size_t i = 0; i < buttons.size(); ++i)
      if (box.focusWidget() == buttons[i]) return static_cast<int>(i);
    return -1;
  }
  void Press(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(box.focusWidget(), &press);
  }
  FlowWidget box;
  std::vector<QPushButton*> buttons;
};

// The button whose middle lies dx, dy steps (one item and a gap) from button from's.
int ScreenNeighbour(const Buttons& f, int from, int dx, int dy) {
  const QPoint c = f.buttons[from]->geometry().center();
  for (size_t i = 0; i < f.buttons.size(); ++i) {
    const QPoint d = f.buttons[i]->geometry().center() - c;
    const bool sameColumn = std::abs(d.x()) < 5, sameRow = std::abs(d.y()) < 5;
    if ((dx == 0 ? sameColumn : sameRow) &&
        (dx > 0   ? d.x() > 30 && d.x() < 70
         : dx < 0 ? d.x() < -30 && d.x() > -70
                  : true) &&
        (dy > 0   ? d.y() > 15 && d.y() < 45
         : dy < 0 ? d.y() < -15 && d.y() > -45
                  : true))
      return static_cast<int>(i);
  }
  return -1;
}

class ArrowKeys : public testing::TestWithParam<std::tuple<int, Qt::LayoutDirection>> {};

TEST_P(ArrowKeys, MoveToTheNeighbourOnScreen) {
  const auto [style, direction] = GetParam();
  Buttons f(9, static_cast<FlowLayout::Style>(style), direction);
  struct Step {
    int key, dx, dy;
  };
  // From the middle of the 3 x 3 block every arrow has a neighbour on screen.
  for (const Step s : {Step{Qt::Key_Right, 1, 0}, Step{Qt::Key_Left, -1, 0},
                       Step{Qt::Key_Down, 0, 1}, Step{Qt::Key_Up, 0, -1}}) {
    f.buttons[4]->setFocus(Qt::OtherFocusReason);
    f.Press(s.key);
    EXPECT_EQ(f.Focused(), ScreenNeighbour(f, 4, s.dx, s.dy)) << "key " << s.key;
  }
  f.Press(Qt::Key_Home);
  EXPECT_EQ(f.Focused(), 0);
  f.Press(Qt::Key_End);
  EXPECT_EQ(f.Focused(), 8);
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, ArrowKeys,
                         testing::Combine(testing::Range(0, 8),
                                          testing::Values(Qt::LeftToRight, Qt::RightToLeft)));

TEST(FlowWidgetKeys, RowEndsContinueInFlowOrderAndSkipWhatTakesNoFocus) {
  Buttons f(7);
  // Button 4 takes no focus: Right from 3 goes to 5, Down from 1 to the nearest of row 2.
  f.buttons[4]->setFocusPolicy(Qt::NoFocus);
  f.buttons[2]->setFocus();
  f.Press(Qt::Key_Right);
  EXPECT_EQ(f.Focused(), 3) << "past the end of a row into the next";
  f.Press(Qt::Key_Right);
  EXPECT_EQ(f.Focused(), 5);
  f.Press(Qt::Key_Left);
  f.Press(Qt::Key_Left);
  EXPECT_EQ(f.Focused(), 2);
  f.buttons[1]->setFocus();
  f.Press(Qt::Key_Down);
  EXPECT_TRUE(f.Focused() == 3 || f.Focused() == 5) << f.Focused();
  // The last row holds only 6: Down from 5 goes there; further down stays.
  f.buttons[5]->setFocus();
  f.Press(Qt::Key_Down);
  EXPECT_EQ(f.Focused(), 6);
  f.Press(Qt::Key_Down);
  EXPECT_EQ(f.Focused(), 6);
  // A line edit keeps Left and Right for its text; Up and Down still move.
  auto* edit = new QLineEdit(&f.box);
  edit->setFixedSize(40, 20);
  Settle();
  edit->setFocus();
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QApplication::sendEvent(edit, &left);
  EXPECT_EQ(f.box.focusWidget(), edit);
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(edit, &up);
  EXPECT_NE(f.box.focusWidget(), edit);
  // Off, the keys do what the children do by themselves (a button goes on in tab order).
  f.box.setKeyboardNavigation(false);
  f.buttons[1]->setFocus();
  f.Press(Qt::Key_Down);
  EXPECT_EQ(f.Focused(), 2);
}

std::vector<QWidget*> TabChain(QWidget* first, size_t n) {
  std::vector<QWidget*> chain{first};
  for (QWidget* w = first->nextInFocusChain(); chain.size() < n; w = w->nextInFocusChain())
    if (w->parentWidget() == first->parentWidget()) chain.push_back(w);
  return chain;
}

TEST(FlowWidgetKeys, TabOrderFollowsTheFlowUntilSetOtherwise) {
  Buttons f(3);
  auto& b = f.buttons;
  // Moved to the front by the layout, a button is first in the tab order too.
  auto* front = new QPushButton("front", &f.box);
  front->setFocusPolicy(Qt::StrongFocus);
  Settle();
  f.box.flowLayout()->moveItem(3, 0);
  Settle();
  EXPECT_EQ(TabChain(front, 4), (std::vector<QWidget*>{front, b[0], b[1], b[2]}));
  QSignalSpy moved(&f.box, &FlowWidget::childMoved);
  ASSERT_TRUE(f.box.moveChild(b[2], 1));
  ASSERT_EQ(moved.count(), 1);
  EXPECT_EQ(moved[0][0].toInt(), 3);
  EXPECT_EQ(moved[0][1].toInt(), 1);
  EXPECT_EQ(TabChain(front, 4), (std::vector<QWidget*>{front, b[2], b[0], b[1]}));
  // The children's order follows the flow's.
  EXPECT_EQ(f.box.children().indexOf(b[2]) < f.box.children().indexOf(b[0]), true);
  // An order the program sets stays.
  QWidget::setTabOrder(b[1], front);
  f.box.moveChild(front, 3);
  Settle();
  EXPECT_EQ(b[1]->nextInFocusChain(), front);
  EXPECT_FALSE(f.box.moveChild(b[0], 4)) << "outside the flow";
  EXPECT_FALSE(f.box.moveChild(nullptr, 0));
}

QImage Grab(QWidget& w) {
  return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(FlowWidgetSeparators, BetweenNeighboursOfARowOnly) {
  for (const auto style : {FlowLayout::LeftRightTopBottom, FlowLayout::TopBottomLeftRight}) {
    Buttons f(5, style);
    f.box.setStyleSheet("flow--FlowWidget { background: white; }");
    f.box.setSeparators(true);
    f.box.setSeparatorPen(QPen(Qt::red, 1));
    Settle();
    const QImage image = Grab(f.box);
    int between = 0, elsewhere = 0;
    const bool rows = style == FlowLayout::LeftRightTopBottom;
    for (int i = 0; i + 1 < 5; ++i) {
      const QRect a = f.buttons[i]->geometry(), b = f.buttons[i + 1]->geometry();
      // The middle of the gap after a: red within a row, not at the row break.
      const QPoint gap =
          rows ? QPoint(a.right() + 6, a.center().y()) : QPoint(a.center().x(), a.bottom() + 6);
      const bool sameRow = rows ? a.top() == b.top() : a.left() == b.left();
      (image.pixelColor(gap) == QColor(Qt::red) ? (sameRow ? between : elsewhere)
                                                : (sameRow ? elsewhere : between)) += 1;
    }
    EXPECT_EQ(between, 4) << "style " << style;
    EXPECT_EQ(elsewhere, 0);
    // After the last of the flow, none.
    const QRect last = f.buttons[4]->geometry();
    EXPECT_NE(image.pixelColor(rows ? QPoint(last.right() + 6, last.center().y())
                                    : QPoint(last.center().x(), last.bottom() + 6)),
              QColor(Qt::red));
  }
  // Without a pen the style draws its line: something other than the background in the gap.
  Buttons f(3);
  f.box.setStyleSheet("flow--FlowWidget { background: white; }");
  f.box.setSeparators(true);
  Settle();
  const QImage image = Grab(f.box);
  const QRect a = f.buttons[0]->geometry();
  bool drawn = false;
  for (int y = a.top(); y <= a.bottom(); ++y)
    for (int x = a.right() + 1; x < a.right() + 11; ++x)
      drawn = drawn || image.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_TRUE(drawn);
}

// Mouse events as the window system delivers them to a child (with its implicit grab).
void Mouse(QWidget* child, QEvent::Type type, QPoint inBox, Qt::MouseButtons buttons) {
  QWidget* box = child->parentWidget();
  const QPoint global = box->mapToGlobal(inBox);
  QMouseEvent e(type, QPointF(child->mapFromGlobal(global)), QPointF(global),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(child, &e);
}

TEST(FlowWidgetDrag, AChildDraggedGoesWhereTheLineShowed) {
  Buttons f(5);
  f.box.setDragReorder(true);
  auto& b = f.buttons;
  QSignalSpy moved(&f.box, &FlowWidget::childMoved);
  QSignalSpy clicked(b[0], &QPushButton::clicked);
  // Button 0 onto the right of button 2: past the row's end, before the row break.
  Mouse(b[0], QEvent::MouseButtonPress, b[0]->geometry().center(), Qt::LeftButton);
  Mouse(b[0], QEvent::MouseMove, b[1]->geometry().center(), Qt::LeftButton);
  const QPoint drop(b[2]->geometry().right() + 1, b[2]->geometry().center().y());
  Mouse(b[0], QEvent::MouseMove, drop, Qt::LeftButton);
  f.box.setStyleSheet("flow--FlowWidget { background: white; }");
  const QImage during = Grab(f.box);
  EXPECT_EQ(during.pixelColor(drop - QPoint(1, 0)), f.box.palette().highlight().color())
      << "the drop line stands after the row's last";
  Mouse(b[0], QEvent::MouseButtonRelease, drop, Qt::NoButton);
  Settle();
  ASSERT_EQ(moved.count(), 1);
  EXPECT_EQ(moved[0][0].toInt(), 0);
  EXPECT_EQ(moved[0][1].toInt(), 2);
  EXPECT_EQ(clicked.count(), 0) << "a drag is no click";
  EXPECT_EQ(f.box.flowLayout()->indexOf(b[0]), 2);
  EXPECT_EQ(b[0]->geometry().topLeft(), QPoint(100, 0));
  // Into the gap between 3 and 4 of the second row.
  Mouse(b[1], QEvent::MouseButtonPress, b[1]->geometry().center(), Qt::LeftButton);
  const QPoint gap(b[3]->geometry().right() + 5, b[3]->geometry().center().y());
  Mouse(b[1], QEvent::MouseMove, gap, Qt::LeftButton);
  Mouse(b[1], QEvent::MouseButtonRelease, gap, Qt::NoButton);
  EXPECT_EQ(f.box.flowLayout()->indexOf(b[1]), 3);
  EXPECT_EQ(moved.count(), 2);
  // Escape cancels; a short move is a click.
  Mouse(b[2], QEvent::MouseButtonPress, b[2]->geometry().center(), Qt::LeftButton);
  Mouse(b[2], QEvent::MouseMove, gap, Qt::LeftButton);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(b[2], &escape);
  Mouse(b[2], QEvent::MouseButtonRelease, gap, Qt::NoButton);
  EXPECT_EQ(moved.count(), 2);
  QSignalSpy clicked2(b[2], &QPushButton::clicked);
  Mouse(b[2], QEvent::MouseButtonPress, b[2]->geometry().center(), Qt::LeftButton);
  Mouse(b[2], QEvent::MouseButtonRelease, b[2]->geometry().center(), Qt::NoButton);
  EXPECT_EQ(clicked2.count(), 1);
  EXPECT_EQ(moved.count(), 2);
}

// The dragged child leaves the container mid-drag (deleted, or given to another parent) and the
// button comes up over the background: the drag is over, the cursor is the user's again and the
// next press on a child is a click or a drag of its own.
TEST(FlowWidgetDrag, AChildGoneMidDragEndsTheDrag) {
  for (const bool deleted : {true, false}) {
    Buttons f(4);
    f.box.setDragReorder(true);
    auto& b = f.buttons;
    QWidget elsewhere;
    Mouse(b[0], QEvent::MouseButtonPress, b[0]->geometry().center(), Qt::LeftButton);
    Mouse(b[0], QEvent::MouseMove, b[2]->geometry().center(), Qt::LeftButton);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr) << "the drag began";
    deleted ? delete b[0] : b[0]->setParent(&elsewhere);
    Settle();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "deleted " << deleted;
    // The release the window system gives the widget under the pointer: the container.
    const QPoint background(f.box.width() - 2, f.box.height() - 2);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(background),
                        QPointF(f.box.mapToGlobal(background)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&f.box, &release);
    QSignalSpy clicked(b[1], &QPushButton::clicked);
    Mouse(b[1], QEvent::MouseButtonPress, b[1]->geometry().center(), Qt::LeftButton);
    Mouse(b[1], QEvent::MouseButtonRelease, b[1]->geometry().center(), Qt::NoButton);
    EXPECT_EQ(clicked.count(), 1) << "deleted " << deleted;
    // A drag again moves its child.
    Mouse(b[3], QEvent::MouseButtonPress, b[3]->geometry().center(), Qt::LeftButton);
    Mouse(b[3], QEvent::MouseMove, b[1]->geometry().center() - QPoint(15, 0), Qt::LeftButton);
    Mouse(b[3], QEvent::MouseButtonRelease, b[1]->geometry().center() - QPoint(15, 0),
          Qt::NoButton);
    EXPECT_EQ(f.box.flowLayout()->indexOf(b[3]), 0) << "deleted " << deleted;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}

TEST(FlowWidgetDrag, DesignerMovesAreDrops) {
  Buttons f(4);
  detail::SetDesignerMode(&f.box, true);
  auto& b = f.buttons;
  f.box.setProperty("_q_zOrder", QVariant::fromValue(QList<QWidget*>{b[0], b[1], b[2], b[3]}));
  // Designer moves a dragged child to where it was let go: between 1 and 2.
  b[3]->move(b[1]->geometry().right() - 5, 0);
  Settle();
  EXPECT_EQ(f.box.flowLayout()->indexOf(b[3]), 2);
  EXPECT_EQ(qvariant_cast<QList<QWidget*>>(f.box.property("_q_zOrder")),
            (QList<QWidget*>{b[0], b[1], b[3], b[2]}));
  // Let go where it stood, it goes back to its place.
  b[0]->move(3, 1);
  Settle();
  EXPECT_EQ(f.box.flowLayout()->indexOf(b[0]), 0);
  EXPECT_EQ(b[0]->pos(), QPoint(0, 0));
  // A new child dropped at a place joins there, not at the end.
  auto* dropped = new QPushButton("new", &f.box);
  dropped->setFixedSize(40, 20);
  dropped->move(b[0]->geometry().right() - 10, 2);
  dropped->show();
  Settle();
  EXPECT_EQ(f.box.flowLayout()->indexOf(dropped), 1);
  // Outside Designer a move is only a move (the layout puts it back when it next places).
  FlowWidget plain;
  auto* a = new QPushButton("a", &plain);
  auto* c = new QPushButton("c", &plain);
  plain.show();
  Settle();
  a->move(c->geometry().right() + 5, c->y());
  Settle();
  EXPECT_EQ(plain.flowLayout()->indexOf(a), 0);
}

// A style that turns animations off.
class Still : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_Widget_Animation_Duration) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

TEST(FlowAnimation, GlidesRetargetsFromWhereItIsAndEnds) {
  QWidget w;
  w.setGeometry(0, 0, 10, 10);
  detail::FlowAnimator a;
  a.setGlideDuration(100);
  a.setEasing(QEasingCurve::Linear);
  a.MoveTo(&w, w.geometry(), QRect(100, 0, 10, 10), 0);
  a.Step(50);
  EXPECT_EQ(w.geometry(), QRect(50, 0, 10, 10));
  // A new place mid-way: from where it is, the whole duration again.
  a.MoveTo(&w, w.geometry(), QRect(50, 100, 20, 10), 50);
  a.Step(100);
  EXPECT_EQ(w.geometry(), QRect(50, 50, 15, 10));
  a.Step(150);
  EXPECT_EQ(w.geometry(), QRect(50, 100, 20, 10));
  EXPECT_FALSE(a.Moving());
  // A widget deleted while it glides is dropped.
  auto* gone = new QWidget;
  a.MoveTo(gone, QRect(0, 0, 5, 5), QRect(9, 9, 5, 5), 0);
  delete gone;
  a.Step(10);
  EXPECT_FALSE(a.Moving());
}

TEST(FlowAnimation, TheFlowGlidesOnChangesAndNotWhenOff) {
  Buttons f(4);
  f.box.setAnimationDuration(150);
  auto& b = f.buttons;
  // Hiding the first: the others glide to their new places, arriving within the duration.
  const QRect before = b[1]->geometry();
  b[0]->hide();
  Settle();
  const QRect target = f.box.flowLayout()->placedGeometry(1);
  EXPECT_EQ(target.topLeft(), QPoint(0, 0));
  EXPECT_NE(b[1]->geometry(), target) << "not there at once";
  EXPECT_EQ(b[1]->geometry().y(), before.y());
  QElapsedTimer t;
  t.start();
  while (b[1]->geometry() != target && t.elapsed() < 2000) QApplication::processEvents();
  EXPECT_EQ(b[1]->geometry(), target);
  EXPECT_GE(t.elapsed(), 50);
  EXPECT_EQ(b[3]->geometry(), f.box.flowLayout()->placedGeometry(3));
  // The style says no animations: the change is immediate.
  Still still;
  f.box.setStyle(&still);
  b[0]->show();
  Settle();
  EXPECT_EQ(b[1]->geometry(), f.box.flowLayout()->placedGeometry(1));
  EXPECT_EQ(b[1]->geometry().x(), 50);
  f.box.setStyle(nullptr);
  // Hidden, nothing glides: the first show is laid out at once.
  FlowWidget hidden;
  hidden.setAnimationDuration(150);
  auto* c = new QPushButton("c", &hidden);
  hidden.show();
  Settle();
  EXPECT_EQ(c->geometry(), hidden.flowLayout()->placedGeometry(0));
  EXPECT_EQ(FlowLayout().animationDuration(), 0) << "off by default";
}

TEST(FlowLayoutSpellings, QtNamesAndOneCallForms) {
  QWidget w;
  auto* l = new FlowLayout(&w);
  auto* a = new QWidget;
  auto* b = new QWidget;
  auto* inner = new QHBoxLayout;
  auto* first = new QHBoxLayout;
  l->addWidget(a, 2, FlowLayout::WrapForce);
  l->addWidget(b);
  l->addLayout(inner, 3, FlowLayout::WrapAvoid);
  l->insertLayout(0, first, 1);
  EXPECT_EQ(l->count(), 4);
  EXPECT_EQ(l->stretch(a), 2);
  EXPECT_EQ(l->wrapAfter(a), FlowLayout::WrapForce);
  EXPECT_EQ(l->stretch(inner), 3);
  EXPECT_EQ(l->wrapAfter(inner), FlowLayout::WrapAvoid);
  EXPECT_EQ(l->stretch(first), 1);
  EXPECT_EQ(l->indexOf(a), 1);
  // Moving keeps an item's rule and factor.
  ASSERT_TRUE(l->moveItem(1, 3));
  EXPECT_EQ(l->indexOf(a), 3);
  EXPECT_EQ(l->wrapAfter(3), FlowLayout::WrapForce);
  EXPECT_EQ(l->stretch(3), 2);
  EXPECT_EQ(l->wrapAfter(inner), FlowLayout::WrapAvoid);
  EXPECT_FALSE(l->moveItem(0, 4));
  // A layout added to itself is refused, as Qt's layouts refuse it.
  l->insertLayout(0, l);
  EXPECT_EQ(l->count(), 4);
  // Spacing by direction on screen.
  l->setControlGap(3);
  l->setRowGap(8);
  EXPECT_EQ(l->horizontalSpacing(), 3);
  EXPECT_EQ(l->verticalSpacing(), 8);
  l->setFlowStyle(FlowLayout::TopBottomLeftRight);
  EXPECT_EQ(l->horizontalSpacing(), 8);
  l->setVerticalSpacing(5);
  EXPECT_EQ(l->controlGap(), 5);
  // The start / end names and the older top / bottom ones.
  EXPECT_TRUE(l->setProperty("rowAlignment", QStringLiteral("RowEnd")));
  EXPECT_EQ(l->rowAlignment(), FlowLayout::RowBottom);
  EXPECT_TRUE(l->setProperty("rowAlignment", QStringLiteral("RowTop")));
  EXPECT_EQ(l->rowAlignment(), FlowLayout::RowStart);
}

TEST(FlowWidgetStyleSheet, SelectedByItsPlainName) {
  for (const char* selector : {"FlowWidget", "flow--FlowWidget"}) {
    QWidget window;
    window.setStyleSheet(
        QString("%1 { qproperty-controlGap: 9; background: rgb(0, 0, 255); }").arg(selector));
    auto* box = new FlowWidget(&window);
    box->resize(50, 50);
    window.resize(60, 60);
    window.show();
    Settle();
    EXPECT_EQ(box->controlGap(), 9) << selector;
    EXPECT_EQ(Grab(*box).pixelColor(25, 25), QColor(0, 0, 255)) << selector;
  }
  FlowWidget box;
  auto* child = new QWidget(&box);
  box.setStretchFactor(child, 4);
  EXPECT_EQ(box.stretch(child), 4);
}

}  // namespace
}  // namespace flow
