// The Qt flow gallery: a page for each thing FlowLayout and FlowWidget do beyond wrapping
// (alignment and exact fit, stretch, the last row, uniform cells, a maximum of rows, separators,
// keyboard navigation, animated re-flow, dragging to reorder), in tabs.
//
//   qt_flow_gallery [--page NAME]   one page alone (for screenshots): conventions, stretch,
//                                   lastrow, uniform, overflow, separators, keyboard,
//                                   animation, reorder
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <vector>

#include "qtflow/flowwidget.h"

namespace {

using L = flow::FlowLayout;

// Twelve entries here and in the heights; Box takes the index modulo 12, so both tables must keep
// that length.
constexpr int kWidths[] = {46, 30, 62, 38, 54, 30, 46, 70, 38, 58, 34, 50};
constexpr int kHeights[] = {22, 30, 22, 26, 22, 34, 22, 26, 22, 28, 22, 24};

// Makes one numbered box as a child of parent; for a FlowWidget that is enough to put it in the
// flow, and no addWidget follows. Without a size, which leaves the default QSize invalid, the
// tables give one.
QLabel* Box(int i, QWidget* parent, QSize size = {}) {
  auto* box = new QLabel(QString::number(i + 1), parent);
  box->setAlignment(Qt::AlignCenter);
  box->setMinimumSize(size.isValid() ? size : QSize(kWidths[i % 12], kHeights[i % 12]));
  // A minimum and a generous maximum instead of a fixed size, so that the stretching pages can
  // enlarge the boxes.
  box->setMaximumSize(400, 400);
  box->setStyleSheet(
      QString("background: hsl(%1, 60%, 75%); border: 1px solid #555;").arg(i * 37 % 360));
  return box;
}

// A framed flow of n numbered boxes under a caption.
flow::FlowWidget* Flow(QVBoxLayout* page, const QString& caption, int n, int height = 0,
                       QSize size = {}) {
  page->addWidget(new QLabel(caption));
  // The variable hides the namespace of the same name, but a lookup before :: ignores variables,
  // so the class is still found.
  auto* flow = new flow::FlowWidget;
  flow->setObjectName("flow");
  flow->setStyleSheet("FlowWidget#flow { background: #fafafa; border: 1px solid #999; }");
  flow->flowLayout()->setContentsMargins(4, 4, 4, 4);
  flow->setControlGap(4);
  flow->setRowGap(4);
  for (int i = 0; i < n; ++i) Box(i, flow, size);
  // A height of 0 leaves the flow's height to the page's layout. Pages that share out free height
  // or flow in columns pass one.
  if (height > 0) flow->setFixedHeight(height);
  page->addWidget(flow);
  return flow;
}

// Calls fill at once, then adds the stretch, which must come last to keep the page's contents at
// the top.
QWidget* Page(const std::function<void(QVBoxLayout*)>& fill) {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  fill(column);
  column->addStretch(1);
  return page;
}

QWidget* Conventions() {
  return Page([](QVBoxLayout* p) {
    auto* a = Flow(p, "Items' own alignment: 2 at the bottom, 4 centred (setAlignment)", 9);
    // findChildren lists the boxes in the order they were made, so index 1 is box 2. The caption
    // is not among them: it is a child of the page, not of the flow.
    a->flowLayout()->setAlignment(a->findChildren<QLabel*>()[1], Qt::AlignBottom);
    a->flowLayout()->setAlignment(a->findChildren<QLabel*>()[3], Qt::AlignVCenter);
    auto* c = Flow(p, "The layout's alignment: Qt::AlignHCenter centres every row", 9);
    c->flowLayout()->setAlignment(Qt::AlignHCenter);
    p->addWidget(new QLabel("Exact fit: four of 75 and three gaps of 4 in 312 make one row"));
    auto* exact = new flow::FlowWidget;
    exact->flowLayout()->setContentsMargins(0, 0, 0, 0);
    exact->setControlGap(4);
    // Box allows growth up to 400, so the maximum is brought back to 75 x 24. The sum 4 * 75 + 3 *
    // 4 = 312 then equals the fixed width, which holds only with the margins at 0.
    for (int i = 0; i < 4; ++i) Box(i, exact, QSize(75, 24))->setMaximumSize(75, 24);
    exact->setFixedWidth(312);
    exact->setStyleSheet("FlowWidget { background: #fafafa; }");
    p->addWidget(exact);
  });
}

QWidget* Stretch() {
  return Page([](QVBoxLayout* p) {
    Flow(p, "RowStretch: every item as thick as its row", 9)->setRowAlignment(L::RowStretch);
    auto* rows = Flow(p, "RowsStretch: the rows share the free height", 9, 120);
    rows->setRowDistribution(L::RowsStretch);
    rows->setRowAlignment(L::RowStretch);
  });
}

// Builds the same flow once for each policy. Eleven boxes of 44 with ten gaps of 4 need 524
// pixels, more than the 460 that main asks for, so at that width there is a last row to compare.
QWidget* LastRow() {
  return Page([](QVBoxLayout* p) {
    for (const auto policy : {L::LastRowJustified, L::LastRowAligned}) {
      auto* f = Flow(p,
                     policy == L::LastRowJustified ? "JustifySpaceBetween, LastRowJustified"
                                                   : "JustifySpaceBetween, LastRowAligned",
                     11, 0, QSize(44, 24));
      f->setJustify(L::JustifySpaceBetween);
      f->setLastRow(policy);
    }
  });
}

QWidget* Uniform() {
  return Page([](QVBoxLayout* p) {
    Flow(p, "uniformCells: every item takes the largest hint", 9)->setUniformCells(true);
    Flow(p, "cellSize 60 x 0: the widths set, the heights their own", 9)->setCellSize(QSize(60, 0));
    auto* m = Flow(p, "minPerRow 4 in 170: four a row, where fewer fit (they overhang)", 8);
    m->setMinPerRow(4);
    // Between the margins 162 pixels remain, while the first four boxes need 46 + 30 + 62 + 38 and
    // three gaps, 188 in all.
    m->setFixedWidth(170);
  });
}

QWidget* Overflow() {
  return Page([](QVBoxLayout* p) {
    auto* f = Flow(p, "maxRows 2: the rest behind a +N button (overflowChanged)", 12);
    f->setMaxRows(2);
    // Narrow enough to overflow: the twelve boxes and their gaps add up to 600 pixels, and two
    // rows of 232 hold at most 464.
    f->setFixedWidth(240);
    auto* count = new QLabel;
    // The label is the connection's context, so the lambda is not called once the label is gone.
    // It stays empty until the first signal.
    QObject::connect(f, &flow::FlowWidget::overflowChanged, count,
                     [count](int n) { count->setText(QString("hidden: %1").arg(n)); });
    p->addWidget(count);
  });
}

QWidget* Separators() {
  return Page([](QVBoxLayout* p) {
    auto* f = Flow(p, "separators: the style's line between a row's neighbours", 9);
    f->setSeparators(true);
    f->setControlGap(9);
    // The fixed height is what ends a column: of the 102 pixels between the margins, the first
    // three boxes and two gaps of 7 take 88, and the fourth would need 33 more.
    auto* g = Flow(p, "separatorPen: a dashed pen, columns", 9, 110);
    g->setFlowStyle(L::TopBottomLeftRight);
    g->setSeparators(true);
    g->setSeparatorPen(QPen(QColor("#c03"), 1, Qt::DashLine));
    g->setControlGap(7);
  });
}

QWidget* Keyboard() {
  return Page([](QVBoxLayout* p) {
    p->addWidget(new QLabel("Arrow keys move focus by place; Home and End; Tab in flow order"));
    auto* f = new flow::FlowWidget;
    f->setObjectName("keys");
    for (int i = 0; i < 11; ++i) {
      auto* b = new QPushButton(QString("Item %1").arg(i + 1), f);
      b->setFocusPolicy(Qt::StrongFocus);
      // Items 3, 7 and 11 are wider, so the buttons of neighbouring rows do not line up and moving
      // by place has something to decide.
      if (i % 4 == 2) b->setMinimumWidth(110);
    }
    new QLineEdit("text keeps Left and Right", f);
    p->addWidget(f);
    // Put off until the event loop runs, by which time main has shown the window.
    QTimer::singleShot(0, f, [f] { f->findChildren<QPushButton*>().front()->setFocus(); });
  });
}

QWidget* Animation() {
  return Page([](QVBoxLayout* p) {
    auto* f = Flow(p, "animationDuration 4000, linear: the boxes glide after 1 is hidden", 12);
    // Slow and linear, so that a picture can be taken on the way: the change comes at about 800
    // ms, and two seconds later the boxes are halfway.
    f->setAnimationDuration(4000);
    f->setAnimationEasing(QEasingCurve::Linear);
    auto* toggle = new QCheckBox("hide the first box");
    p->addWidget(toggle);
    QObject::connect(toggle, &QCheckBox::toggled, f,
                     [f](bool on) { f->findChildren<QLabel*>().front()->setVisible(!on); });
    // For the screenshot: the change comes by itself a moment after the start.
    QTimer::singleShot(800, toggle, [toggle] { toggle->setChecked(true); });
  });
}

QWidget* Reorder() {
  return Page([](QVBoxLayout* p) {
    auto* f = Flow(p, "dragReorder: drag a box; the line shows where it goes", 9);
    f->setDragReorder(true);
    auto* moved = new QLabel("no move yet");
    QObject::connect(f, &flow::FlowWidget::childMoved, moved, [moved](int from, int to) {
      moved->setText(QString("childMoved(%1, %2)").arg(from).arg(to));
    });
    p->addWidget(moved);
  });
}

// A page's --page name, its tab title and its builder. The builder is a plain function, so a page
// costs nothing until it is called.
struct Entry {
  const char* name;
  const char* title;
  QWidget* (*make)();
};
// The one list behind the tabs, the --page lookup and the usage text; its order is the order of
// the tabs.
const Entry kPages[] = {
    {"conventions", "Alignment and exact fit", Conventions},
    {"stretch", "Stretch", Stretch},
    {"lastrow", "Last row", LastRow},
    {"uniform", "Uniform cells", Uniform},
    {"overflow", "Max rows", Overflow},
    {"separators", "Separators", Separators},
    {"keyboard", "Keyboard", Keyboard},
    {"animation", "Animation", Animation},
    {"reorder", "Drag to reorder", Reorder},
};

void Usage(std::FILE* to) {
  std::fputs("usage: qt_flow_gallery [--page NAME]\n\n"
             "A page for each feature of FlowLayout and FlowWidget, in tabs.\n\n"
             "  --page NAME  one page alone, one of:",
             to);
  for (const Entry& e : kPages) std::fprintf(to, " %s", e.name);
  std::fputs("\n  -h, --help   print this and exit\n", to);
}

}  // namespace

int main(int argc, char* argv[]) {
  // The arguments before the application, which needs a display: --help answers without one.
  QString only;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == "-h" || arg == "--help") {
      Usage(stdout);
      return 0;
    }
    // A --page without a name after it falls through to the unknown argument message. Given twice,
    // the last name counts.
    if (arg == "--page" && i + 1 < argc) {
      only = QString::fromLocal8Bit(argv[++i]);
    } else {
      std::fprintf(stderr, "qt_flow_gallery: unknown argument '%s' (see 'qt_flow_gallery --help')\n",
                   argv[i]);
      return 2;
    }
  }
  QApplication app(argc, argv);
  QWidget* window = nullptr;
  if (only.isEmpty()) {
    auto* tabs = new QTabWidget;
    for (const Entry& e : kPages) tabs->addTab(e.make(), e.title);
    window = tabs;
  } else {
    // The match is exact, and only the named page is built, so the timers of the others never
    // start.
    for (const Entry& e : kPages)
      if (only == e.name) window = e.make();
    if (window == nullptr) {
      std::fprintf(stderr, "qt_flow_gallery: no page '%s'\n", qPrintable(only));
      return 2;
    }
  }
  window->setWindowTitle("Qt flow gallery");
  window->resize(460, 330);
  window->show();
  return app.exec();
}
