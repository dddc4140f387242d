// Fuzzes the Qt flow layout with a byte-coded run of operations on a shown window (Qt's
// offscreen platform): widgets added, inserted, taken, hidden, shown, replaced and deleted;
// every setting set to any value; flows and boxes nested and deleted; geometries set; heights
// for widths asked; calls Qt's layouts refuse; widgets whose resize edits the layout while it
// places. After every placing, no two items of a flow overlap, each item that fits lies
// inside the area along the flow, and a flow of rows ends where its height for width says.
//
// Every input starts from the same stage, rather than from a window of its own: one window
// (shown once, then hidden) and a pool of its child widgets, each put back as a new one
// would be.
#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "fuzz/step_bytes.h"
#include "qtflow/flowlayout.h"

namespace {

using flow::FlowLayout;

[[noreturn]] void Broken(const char* what, int index = -1) {
  std::fprintf(stderr, "flow layout invariant broken: %s (item %d)\n", what, index);
  std::abort();
}

// The steps' bytes; values mostly small, and live objects picked from a list.
class Bytes : public StepBytes {
 public:
  using StepBytes::StepBytes;
  int Value() { return StepBytes::Value(64, 4, 37); }
  template <class T>
  T* Pick(const std::vector<QPointer<T>>& from) {
    const auto live = static_cast<size_t>(
        std::count_if(from.begin(), from.end(), [](const QPointer<T>& p) { return !p.isNull(); }));
    if (live == 0) return nullptr;
    size_t k = Byte() % live;
    for (const QPointer<T>& p : from)
      if (!p.isNull() && k-- == 0) return p.data();
    return nullptr;
  }
};

// A widget that may run an action the next time it is resized, and may have a height for
// its width.
class Widget : public QWidget {
 public:
  using QWidget::QWidget;
  static inline int fired = 0;  // actions run so far
  std::function<void(Widget*)> onResize;
  int area = 0;  // with a height for width: height = area / width

  bool hasHeightForWidth() const override { return area > 0; }
  int heightForWidth(int width) const override {
    return area > 0 ? std::clamp(area / std::max(1, width), 1, 2000) : -1;
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (auto f = std::exchange(onResize, nullptr)) {
      ++fired;
      f(this);
    }
  }
};

// The window and its child widgets, kept from input to input. The pool is in the window's
// child order, and each input takes its widgets from the front: the n-th widget an input
// makes is the n-th child, as it would be were every widget new.
struct Stage {
  QWidget* window = nullptr;
  std::vector<QPointer<Widget>> pool;
  size_t used = 0;   // the pool's widgets handed out to this input
  size_t high = 64;  // so that most inputs make no widget of their own

  void Start() {
    window = new QWidget;  // lives for the whole process
    // Never painted: a backing store as large as a huge window would be is not the point here.
    window->setUpdatesEnabled(false);
    window->resize(300, 200);
    // Away from the pointer: no enter and leave events, whose points Qt keeps to the next.
    window->move(20000, 20000);
    // Its platform window made once, so that the first input sees what every later one does.
    window->show();
    window->hide();
    TopUp();
  }
  Widget* Take() {
    if (used == pool.size()) pool.push_back(Spare());
    Widget* w = pool[used++];
    // As a widget just made: hidden, but not by hand (the window's show shows it).
    w->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    return w;
  }
  // A widget of the window, hidden by hand until an input takes it: the window's show
  // passes it by.
  Widget* Spare() {
    auto* w = new Widget(window);
    w->hide();
    Restore(w);
    // The accessible interface Qt makes on a widget's first show, and keeps while it lives,
    // made now: in the input that deleted the widget this one replaces.
    QAccessible::queryAccessibleInterface(w);
    return w;
  }
  // A widget's settings as made.
  static void Restore(Widget* w) {
    w->onResize = nullptr;
    w->area = 0;
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
    w->setGeometry(0, 0, 100, 30);  // a child widget's first geometry
    // Not placed by anyone yet; moved and resized when next shown.
    for (Qt::WidgetAttribute a : {Qt::WA_Resized, Qt::WA_Moved, Qt::WA_LaidOut})
      w->setAttribute(a, false);
    w->setAttribute(Qt::WA_PendingMoveEvent);
    w->setAttribute(Qt::WA_PendingResizeEvent);
  }
  // Back to as many widgets as any input has taken.
  void TopUp() {
    high = std::max(high, pool.size());
    while (pool.size() < high) pool.push_back(Spare());
  }
  // The state an input found, back: the window hidden at its first size without a layout;
  // each widget the input took as it was made, hidden by hand; nothing left posted. A widget
  // the input deleted is made anew here, so that the input's frees match its allocations
  // (unmatched ones make libFuzzer look for a leak).
  void Reset() {
    window->hide();
    delete window->layout();  // with every flow and box nested in it
    const auto gone = [](const QPointer<Widget>& p) { return p.isNull(); };
    used -= static_cast<size_t>(std::count_if(pool.begin(), pool.begin() + used, gone));
    pool.erase(std::remove_if(pool.begin(), pool.end(), gone), pool.end());
    for (size_t i = 0; i < used; ++i) {
      pool[i]->hide();
      Restore(pool[i]);
    }
    used = 0;
    window->setLayoutDirection(Qt::LeftToRight);
    window->setAttribute(Qt::WA_SetLayoutDirection, false);
    window->resize(300, 200);
    TopUp();
    // Queued shows and layout requests of this input, the platform's notices of the hidden
    // window, and the polish requests of the widgets just made (delivered in the next input,
    // their frees would not match its allocations); the widgets are hidden by hand, the window
    // has no layout: they change nothing.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

Stage* stage = nullptr;

struct Run {
  QWidget* window = stage->window;
  std::vector<QPointer<Widget>> widgets;
  std::vector<QPointer<QLayout>> layouts;  // the root first; boxes too

  FlowLayout* Root() {
    auto* root = qobject_cast<FlowLayout*>(window->layout());
    if (root == nullptr && window->layout() == nullptr) {
      root = new FlowLayout(window);
      // The window's size stays the run's: a layout's minimum may be any size.
      root->setSizeConstraint(QLayout::SetNoConstraint);
      layouts.insert(layouts.begin(), root);
    }
    return root;
  }
  QLayout* AnyLayout(Bytes& in) {
    QLayout* l = in.Pick(layouts);
    return l != nullptr ? l : Root();
  }
  FlowLayout* AnyFlow(Bytes& in) {
    auto* f = qobject_cast<FlowLayout*>(AnyLayout(in));
    return f != nullptr ? f : Root();
  }
  Widget* NewWidget(Bytes& in) {
    Widget* w = stage->Take();
    const uint8_t kind = in.Byte();
    const int width = in.Byte() % 90 + 1, height = in.Byte() % 50 + 1;
    if (kind % 4 == 0) {
      w->setFixedSize(width, height);
    } else {
      w->setMinimumSize(width / 2, height / 2);
      w->setMaximumSize(kind % 4 == 1 ? QSize(width * 3, height * 2)
                                      : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
      if (kind % 4 == 3) {
        w->area = width * height;
        QSizePolicy p = w->sizePolicy();
        p.setHeightForWidth(true);
        w->setSizePolicy(p);
      }
    }
    if (kind & 0x10) w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    widgets.push_back(w);
    return w;
  }
  static void AddTo(QLayout* l, QWidget* w, int index) {
    if (auto* f = qobject_cast<FlowLayout*>(l))
      f->insertWidget(index, w);
    else  // a box takes no index past its end, which moving a widget out of it may shorten
      static_cast<QHBoxLayout*>(l)->insertWidget(index < l->count() - 1 ? index : -1, w);
  }
  void Nest(QLayout* parent, QLayout* child) {
    if (auto* f = qobject_cast<FlowLayout*>(parent))
      f->addLayout(child);
    else
      static_cast<QHBoxLayout*>(parent)->addLayout(child);
    layouts.push_back(child);
  }
};

// An item taken out of a layout: a layout goes with its items, a widget's item alone.
void DeleteTaken(QLayoutItem* item) {
  if (item == nullptr) return;
  if (QLayout* l = item->layout())
    delete l;
  else
    delete item;
}

// Whether a box holds the widget, at any depth: Qt's boxes do not survive a layout changed
// while they place, so a widget in one makes no change.
bool InABox(const Run& run, const QWidget* w) {
  for (const QPointer<QLayout>& p : run.layouts) {
    if (p.isNull() || p->indexOf(w) < 0) continue;
    for (const QObject* o = p.data(); o != nullptr; o = o->parent())
      if (qobject_cast<const QBoxLayout*>(o) != nullptr) return true;
  }
  return false;
}

// One of the changes a widget may make while the layout places it.
void ReentrantChange(Run& run, Bytes& in, uint8_t action, Widget* self) {
  if (InABox(run, self)) return;
  switch (action % 6) {
    case 0:
      for (int i = action / 6 % 8 + 1; i > 0; --i) run.AnyFlow(in)->addWidget(run.NewWidget(in));
      break;
    case 1:
      if (Widget* w = in.Pick(run.widgets); w != nullptr && w != self) delete w;
      break;
    case 2:
      DeleteTaken(run.AnyLayout(in)->takeAt(0));
      break;
    case 3:
      run.AnyFlow(in)->setGeometry(QRect(0, 0, in.Byte() * 3, in.Byte() * 3));
      break;
    case 4:
      run.AnyFlow(in)->setFlowStyle(static_cast<FlowLayout::Style>(action / 6 % 8));
      break;
    case 5:
      if (QLayout* l = in.Pick(run.layouts); l != nullptr && l != run.window->layout()) delete l;
      break;
  }
}

void SetSetting(Run& run, Bytes& in) {
  FlowLayout* f = run.AnyFlow(in);
  const uint8_t which = in.Byte();
  const int v = in.Value();
  switch (which % 14) {
    case 0:
      f->setFlowStyle(static_cast<FlowLayout::Style>(v));
      break;
    case 1:
      f->setRowAlignment(static_cast<FlowLayout::RowAlignment>(v));
      break;
    case 2:
      f->setJustify(static_cast<FlowLayout::Justify>(v));
      break;
    case 3:
      f->setRowDistribution(static_cast<FlowLayout::RowDistribution>(v));
      break;
    case 4:
      f->setControlGap(v);
      break;
    case 5:
      f->setRowGap(v);
      break;
    case 6:
      f->setMaxPerRow(v);
      break;
    case 7:
      f->setBalancedRows(v & 1);
      break;
    case 8:
      f->setAutoWrap(v & 1);
      break;
    case 9:
      f->setSpacing(v);
      break;
    case 10:
      f->setContentsMargins(v, in.Value(), in.Value(), in.Value());
      break;
    case 11:
      f->setWrapAfter(in.Byte() % (f->count() + 1), static_cast<FlowLayout::WrapRule>(v));
      break;
    case 12:
      f->setStretch(in.Byte() % (f->count() + 1), v);
      break;
    case 13:
      run.window->setLayoutDirection(v & 1 ? Qt::RightToLeft : Qt::LeftToRight);
      break;
  }
}

// Far from the edges of int: what the pass saturated is moved back into range, where it may
// overlap.
bool Moderate(const QRect& r) {
  constexpr int kFar = 1 << 30;
  return r.left() > -kFar && r.top() > -kFar && r.right() < kFar && r.bottom() < kFar;
}

// What a broken invariant is about.
void Describe(const FlowLayout& f) {
  const QRect r = f.geometry();
  const QMargins m = f.contentsMargins();
  std::fprintf(stderr,
               "flow at %d,%d %dx%d, margins %d %d %d %d, style %d, gaps %d/%d, wrap %d, "
               "justify %d, rows %d, limit %d, balanced %d\n",
               r.x(), r.y(), r.width(), r.height(), m.left(), m.top(), m.right(), m.bottom(),
               f.flowStyle(), f.effectiveControlGap(), f.effectiveRowGap(), f.autoWrap(),
               f.justify(), f.rowDistribution(), f.maxPerRow(), f.balancedRows());
  for (int i = 0; i < f.count(); ++i) {
    QLayoutItem* item = f.itemAt(i);
    const QRect g = item->geometry();
    const QSize h = item->sizeHint(), min = item->minimumSize(), max = item->maximumSize();
    std::fprintf(stderr,
                 "  %d: %s%s at %d,%d %dx%d; hint %dx%d min %dx%d max %dx%d, rule %d, "
                 "stretch %d%s\n",
                 i, item->layout() != nullptr ? "layout" : "widget",
                 item->isEmpty() ? " (empty)" : "", g.x(), g.y(), g.width(), g.height(), h.width(),
                 h.height(), min.width(), min.height(), max.width(), max.height(), f.wrapAfter(i),
                 f.stretch(i), item->hasHeightForWidth() ? ", hfw" : "");
  }
}

// The invariants of a flow placed at its present geometry.
void Check(FlowLayout& f) {
  const auto broken = [&f](const char* what, int index = -1) {
    Describe(f);
    Broken(what, index);
  };
  const QRect rect = f.geometry();
  if (rect.isEmpty()) return;
  const QMargins m = f.contentsMargins();
  const int64_t left = int64_t{rect.left()} + m.left(), top = int64_t{rect.top()} + m.top();
  const int64_t right = int64_t{rect.right()} + 1 - m.right();
  const int64_t bottom = int64_t{rect.bottom()} + 1 - m.bottom();
  const bool rows = f.flowStyle() < FlowLayout::TopBottomLeftRight;
  const int64_t start = rows ? left : top, end = rows ? right : bottom;
  // Qt's widget items move what would stand left of or above the parent's origin: a flow whose
  // content may reach there is not checked.
  const QSize hint = f.sizeHint(), min = f.minimumSize();
  const int64_t slackX = std::max(hint.width(), min.width());
  // QRect::width() overflows for a rectangle wider than an int holds.
  const int width =
      static_cast<int>(std::min<int64_t>(INT_MAX, int64_t{rect.right()} - rect.left() + 1));
  const int64_t slackY =
      std::max({hint.height(), min.height(), rows ? f.heightForWidth(width) : 0});
  // A hint at Qt's largest size tells no extent: such content may reach anywhere.
  if (slackX >= QWIDGETSIZE_MAX || slackY >= QWIDGETSIZE_MAX) return;
  if (rect.left() - slackX < 0 || rect.top() - slackY < 0) return;
  bool chained = !f.autoWrap();
  for (int i = 0; i < f.count(); ++i) chained |= f.wrapAfter(i) == FlowLayout::WrapForbid;

  std::vector<QRect> placed;
  int64_t lowest = top;
  for (int i = 0; i < f.count(); ++i) {
    QLayoutItem* item = f.itemAt(i);
    if (item->isEmpty()) continue;
    const QRect g = item->geometry();
    if (!Moderate(g)) return;
    // A row of items without height is a row still.
    lowest = std::max<int64_t>(lowest, int64_t{g.y()} + g.height());
    // A row of items without thickness counts as empty and is never broken: what follows one
    // may overflow.
    if (g.isEmpty()) {
      chained = true;
      continue;
    }
    for (const QRect& other : placed)
      if (g.intersects(other)) broken("two items overlap", i);
    placed.push_back(g);
    const int64_t from = rows ? g.left() : g.top(), size = rows ? g.width() : g.height();
    if (!chained && size <= end - start && (from < start || from + size > end))
      broken("an item that fits leaves the area", i);
  }
  // Rows that start at the top end where the measure says, margin included.
  if (lowest > top && rows && f.flowStyle() <= FlowLayout::RightLeftTopBottom &&
      f.rowDistribution() == FlowLayout::RowsStart && Moderate(rect) && right > left &&
      m.bottom() < (1 << 20) && m.top() < (1 << 20)) {
    const int measured = f.heightForWidth(rect.width());
    if (measured < QWIDGETSIZE_MAX && lowest + m.bottom() - rect.top() != measured)
      broken("the placed rows end elsewhere than the height for width");
  }
}

void CheckAll(Run& run) {
  for (const QPointer<QLayout>& l : run.layouts)
    if (auto* f = qobject_cast<FlowLayout*>(l.data())) Check(*f);
}

void CheckHints(FlowLayout& f, Bytes& in) {
  const int width = in.Value();
  const int h = f.heightForWidth(width);
  if (f.hasHeightForWidth() ? h < 0 || h > QWIDGETSIZE_MAX : h != -1)
    Broken("a height for width out of range");
  for (const QSize& s : {f.sizeHint(), f.minimumSize()})
    if (s.width() < 0 || s.height() < 0 || s.width() > QWIDGETSIZE_MAX ||
        s.height() > QWIDGETSIZE_MAX)
      Broken("a size hint out of range");
}

void Quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  // Qt's own event loop rather than glib's, which wakes itself with a write for every event
  // posted (a queued show is one).
  qputenv("QT_NO_GLIB", QByteArray("1"));
  qInstallMessageHandler(Quiet);
  static int argc = 1;
  static char name[] = "fuzz_flow_layout";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives for the whole process
  stage = new Stage;
  stage->Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // FLOW_FUZZ_TRACE=1 lists the operations, to follow an input that broke something.
  static const bool trace = qEnvironmentVariableIsSet("FLOW_FUZZ_TRACE");
  Bytes in(data, size);
  Run run;
  run.Root();
  for (int steps = 0; in.More() && steps < 400; ++steps) {
    const uint8_t op = in.Byte();
    if (trace) std::fprintf(stderr, "step %d: operation %d\n", steps, op % 20);
    switch (op % 20) {
      case 0:
      case 1:
        Run::AddTo(run.AnyLayout(in), run.NewWidget(in), -1);
        break;
      case 2:
        Run::AddTo(run.AnyLayout(in), run.NewWidget(in), in.Byte() % 12 - 2);
        break;
      case 3:  // an existing widget, moving from wherever it is
        if (Widget* w = in.Pick(run.widgets)) Run::AddTo(run.AnyLayout(in), w, in.Byte() % 12 - 2);
        break;
      case 4:
        DeleteTaken(run.AnyLayout(in)->takeAt(in.Byte() % 12 - 2));
        break;
      case 5:
        if (Widget* w = in.Pick(run.widgets)) w->hide();
        break;
      case 6:
        if (Widget* w = in.Pick(run.widgets)) w->show();
        break;
      case 7:
      case 8:
        SetSetting(run, in);
        break;
      case 9: {
        QLayout* parent = run.AnyLayout(in);
        QLayout* child = in.Byte() % 4 == 0 ? static_cast<QLayout*>(new QHBoxLayout)
                                            : static_cast<QLayout*>(new FlowLayout);
        run.Nest(parent, child);
        break;
      }
      case 10: {  // a placing, then the invariants of every flow placed fresh
        FlowLayout* root = run.Root();
        if (root == nullptr) break;
        const int w = in.Byte() % 2 == 0 ? run.window->width() : in.Byte() * 3;
        const QRect rect(2000 + in.Byte(), 2000 + in.Byte(), w, in.Byte() * 2);
        // A layout changed under its placing tries again a few times, then leaves the rest to
        // the layout request the change posted; a nested layout changed is asked afresh only
        // once the top one is activated (as in Qt). So: activated and placed again until no
        // action runs, it holds.
        QPointer<FlowLayout> placing(root);
        for (int i = 0; i < 50 && !placing.isNull(); ++i) {
          const int fired = Widget::fired;
          placing->invalidate();
          placing->activate();
          if (placing.isNull()) break;
          placing->setGeometry(rect);
          if (Widget::fired == fired) break;
        }
        if (run.Root() != placing) break;
        CheckAll(run);
        break;
      }
      case 11:  // halved, so that the rectangle's far corner is an int
        run.AnyFlow(in)->setGeometry(
            QRect(in.Value() / 2, in.Value() / 2, in.Value() & 0xffff, in.Value() & 0xffff));
        break;
      case 12:
        run.window->resize(in.Byte() * 3 + 1, in.Byte() * 3 + 1);
        break;
      case 13:
        CheckHints(*run.AnyFlow(in), in);
        break;
      case 14:
        if (Widget* w = in.Pick(run.widgets)) delete w;
        break;
      case 15:
        if (QLayout* l = in.Pick(run.layouts)) delete l;
        break;
      case 16:
        if (!run.window->isVisible()) run.window->show();
        QApplication::processEvents();
        break;
      case 17:
        if (Widget* from = in.Pick(run.widgets)) {
          QWidget* to = in.Byte() % 2 ? run.NewWidget(in) : in.Pick(run.widgets);
          delete run.AnyLayout(in)->replaceWidget(from, to);
        }
        break;
      case 18: {  // what Qt's layouts refuse
        FlowLayout* f = run.AnyFlow(in);
        const int before = f->count();
        switch (in.Byte() % 5) {
          case 0:
            f->addWidget(nullptr);
            break;
          case 1:
            f->insertWidget(0, run.window);
            break;
          case 2:
            f->addLayout(f);
            break;
          case 3:
            if (QLayout* other = in.Pick(run.layouts)) f->addLayout(other);
            break;
          case 4:
            if (QLayout* other = in.Pick(run.layouts)) f->addItem(other);
            break;
        }
        if (f->count() != before) Broken("a refused call changed the layout");
        break;
      }
      case 19:
        if (Widget* w = in.Pick(run.widgets)) {
          const uint8_t action = in.Byte();
          const uint64_t seed = in.Byte();
          // The action reads its choices from a fixed copy: the run's bytes move on.
          w->onResize = [&run, action, seed](Widget* self) {
            const uint8_t choices[8] = {uint8_t(seed),
                                        uint8_t(seed * 7),
                                        uint8_t(seed * 13),
                                        uint8_t(seed * 29),
                                        3,
                                        1,
                                        4,
                                        1};
            Bytes fixed(choices, sizeof choices);
            ReentrantChange(run, fixed, action, self);
          };
        }
        break;
    }
  }
  stage->Reset();
  return 0;
}
