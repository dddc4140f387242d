// flow::FlowView against QListView in icon mode with wrapping (resize mode Adjust), on the same
// model (example::TileModel: sizes as Qt::SizeHintRole), the same sizes, the same delegate and
// the same 1000 x 700 window on Qt's offscreen platform: a re-flow after a width change, with
// and without the paint after it, a page scrolled, one row inserted in the middle (laid out; to
// the painted frame, with the pixels painted; and the event loop's turns after it), setModel to
// the first painted frame and to every varied item placed, uniform item sizes, and the heap
// each view takes per item (equal and varied sizes, and what stays after setModel(nullptr)).
// On an X server (QT_QPA_PLATFORM=xcb) a paint ends at the frame drawn: a round trip to the
// server after the repaint's flush; bench/gtk/gridview_bench times GtkGridView on the page
// scroll and the width change the same way, and scripts/bench.sh prints the ratios to it.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QListView>
#include <QPaintEvent>
#include <QScrollBar>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/recorder.h"
#include "bench/support/timed.h"
#include "examples/image_browser/tile_model.h"
#include "qtflow/flowview.h"

#ifdef FLOW_BENCH_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace bench {
namespace {

constexpr std::array<size_t, 4> kCounts = {1'000, 10'000, 100'000, 1'000'000};
constexpr int kWidth = 1000, kNarrow = 940, kHeight = 700;

enum class Kind { kOurs, kListView };

const char* Name(Kind k) {
  return k == Kind::kOurs ? "ours" : "listview";
}

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Waits, on an X server, until it has drawn what the last flush sent.
void Present() {
#ifdef FLOW_BENCH_XCB
  static xcb_connection_t* const c = [] {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
  }();
  if (c != nullptr) std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
#endif
}

// A synchronous repaint of the view's viewport, to the frame drawn.
void Repaint(QAbstractItemView& v) {
  v.viewport()->repaint();
  Present();
}

// The models, one per count: 75 x 25 tiles, or varied sizes.
example::TileModel& ModelFor(size_t n, bool varied) {
  static std::map<std::pair<size_t, bool>, std::unique_ptr<example::TileModel>> models;
  auto& m = models[{n, varied}];
  if (!m) {
    m = std::make_unique<example::TileModel>();
    m->generate(static_cast<int>(n), 17, varied);
  }
  return *m;
}

std::unique_ptr<QAbstractItemView> Make(Kind kind, bool uniform) {
  std::unique_ptr<QAbstractItemView> v;
  if (kind == Kind::kOurs) {
    auto f = std::make_unique<flow::FlowView>();
    f->setUniformItemSizes(uniform);
    v = std::move(f);
  } else {
    auto l = std::make_unique<QListView>();
    l->setViewMode(QListView::IconMode);
    l->setWrapping(true);
    l->setResizeMode(QListView::Adjust);
    l->setUniformItemSizes(uniform);
    l->setSpacing(0);
    v = std::move(l);
  }
  v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return v;
}

// A shown view of one kind over the model of n tiles; kept while the cases at n run.
struct Shown {
  std::unique_ptr<QAbstractItemView> view;
  Kind kind;
  size_t n;
  bool uniform, varied;
};
std::unique_ptr<Shown> g_shown;

QAbstractItemView& Shared(Kind kind, size_t n, bool uniform, bool varied = false) {
  if (!g_shown || g_shown->kind != kind || g_shown->n != n || g_shown->uniform != uniform ||
      g_shown->varied != varied) {
    g_shown.reset();
    Settle();
    auto v = Make(kind, uniform);
    v->setModel(&ModelFor(n, varied));
    v->resize(kWidth, kHeight);
    v->show();
    v->doItemsLayout();
    v->visualRect(v->model()->index(static_cast<int>(n) - 1, 0));  // every batch placed
    v->viewport()->repaint();
    Settle();
    g_shown = std::make_unique<Shown>(Shown{std::move(v), kind, n, uniform, varied});
  }
  return *g_shown->view;
}

void WidthChange(benchmark::State& state, Kind kind, size_t n, bool uniform, bool paint,
                 bool varied = false) {
  QAbstractItemView& v = Shared(kind, n, uniform, varied);
  bool narrow = false;
  for (auto _ : state) {
    narrow = !narrow;
    v.resize(narrow ? kNarrow : kWidth, kHeight);
    v.doItemsLayout();
    if (paint) Repaint(v);
  }
  Settle();
}

void ScrollPage(benchmark::State& state, Kind kind, size_t n) {
  QAbstractItemView& v = Shared(kind, n, false);
  QScrollBar* bar = v.verticalScrollBar();
  int value = 0;
  for (auto _ : state) {
    value += bar->pageStep();
    if (value > bar->maximum()) value = 0;
    bar->setValue(value);
    Repaint(v);
  }
  bar->setValue(0);
  Settle();
}

// One row inserted in the middle and laid out; removed again outside the timing. One insert
// before the timing lets the model's storage grow (a copy of every tile, the model's own cost).
void InsertMiddle(benchmark::State& state, Kind kind, size_t n) {
  QAbstractItemView& v = Shared(kind, n, false);
  example::TileModel& m = ModelFor(n, false);
  const int at = static_cast<int>(n / 2);
  m.insertRows(at, 1);
  v.doItemsLayout();
  m.removeRows(at, 1);
  v.doItemsLayout();
  for (auto _ : state) {
    m.insertRows(at, 1);
    v.doItemsLayout();
    state.PauseTiming();
    m.removeRows(at, 1);
    v.doItemsLayout();
    state.ResumeTiming();
  }
  Settle();
}

// Sums the area of the viewport's paint events.
class PaintArea : public QObject {
 public:
  int64_t pixels = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
        pixels += int64_t{r.width()} * r.height();
    return false;
  }
};

std::map<Kind, double> g_painted;  // pixels painted per insert, by the last run

// One row inserted in the middle, below the viewport, to the painted frame: the view's layout
// (what its delayed layout runs) and the paint the insert asked for; with deferred, the event
// loop's turns after it too (the batches that place the rest of the flow). Removed again
// outside the timing. Counts the pixels painted per insert.
void InsertToFrame(benchmark::State& state, Kind kind, size_t n, bool deferred) {
  QAbstractItemView& v = Shared(kind, n, false);
  example::TileModel& m = ModelFor(n, false);
  const int at = static_cast<int>(n / 2);
  m.insertRows(at, 1);
  Settle();
  m.removeRows(at, 1);
  Settle();
  PaintArea area;
  v.viewport()->installEventFilter(&area);
  for (auto _ : state) {
    m.insertRows(at, 1);
    if (deferred) {
      Settle();
    } else {
      v.doItemsLayout();
      QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    state.PauseTiming();
    v.viewport()->removeEventFilter(&area);
    m.removeRows(at, 1);
    Settle();
    v.viewport()->installEventFilter(&area);
    state.ResumeTiming();
  }
  v.viewport()->removeEventFilter(&area);
  const double px = static_cast<double>(area.pixels) / static_cast<double>(state.iterations());
  state.counters["px"] = px;
  if (!deferred) g_painted[kind] = px;
  Settle();
}

// The same insert into the model with no view on it: the model's own part of the figure above.
void InsertIntoModel(benchmark::State& state, size_t n) {
  g_shown.reset();
  Settle();
  example::TileModel& m = ModelFor(n, false);
  const int at = static_cast<int>(n / 2);
  m.insertRows(at, 1);
  m.removeRows(at, 1);
  for (auto _ : state) {
    m.insertRows(at, 1);
    state.PauseTiming();
    m.removeRows(at, 1);
    state.ResumeTiming();
  }
}

// Notes when a viewport's first paint event arrives.
class PaintWatch : public QObject {
 public:
  std::chrono::steady_clock::time_point at;
  bool seen = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen) {
      seen = true;
      at = std::chrono::steady_clock::now();
    }
    return false;
  }
};

// A shown view without a model is given one: the time until its viewport's first paint
// begins (the event loop runs the view's delayed layout first, as it does for a program), plus
// that paint's own time, measured as a repaint of the same frame (work the event loop does in
// the same turn after the paint, such as later batches, does not count).
void FirstFrame(benchmark::State& state, Kind kind, size_t n) {
  g_shown.reset();
  example::TileModel& m = ModelFor(n, false);
  auto v = Make(kind, false);
  v->resize(kWidth, kHeight);
  v->show();
  Settle();
  for (auto _ : state) {
    PaintWatch watch;
    v->viewport()->installEventFilter(&watch);
    const auto t0 = std::chrono::steady_clock::now();
    v->setModel(&m);
    while (!watch.seen) QApplication::processEvents();
    v->viewport()->removeEventFilter(&watch);
    const double paint = Timed([&] { v->viewport()->repaint(); });
    state.SetIterationTime(std::chrono::duration<double>(watch.at - t0).count() + paint * 1e-9);
    v->setModel(nullptr);
    Settle();
  }
}

// A shown view without a model is given n varied tiles: the whole work, to every item
// placed (the first frame and the deferred fill for ours, the one layout for QListView) and
// a painted frame.
void SetModelAll(benchmark::State& state, Kind kind, size_t n) {
  g_shown.reset();
  example::TileModel& m = ModelFor(n, true);
  auto v = Make(kind, false);
  v->resize(kWidth, kHeight);
  v->show();
  Settle();
  for (auto _ : state) {
    v->setModel(&m);
    v->doItemsLayout();
    v->visualRect(m.index(static_cast<int>(n) - 1, 0));
    v->viewport()->repaint();
    state.PauseTiming();
    v->setModel(nullptr);
    Settle();
    state.ResumeTiming();
  }
}

// Heap bytes a view over n tiles holds once laid out and painted, per tile; and, with
// afterNull, what it still holds once given no model.
double HeapPerItem(Kind kind, size_t n, bool uniform, bool varied = false,
                   double* afterNull = nullptr) {
  g_shown.reset();
  Settle();
  example::TileModel& m = ModelFor(n, varied);
  const size_t before = HeapBytesInUse();
  auto v = Make(kind, uniform);
  v->setModel(&m);
  v->resize(kWidth, kHeight);
  v->show();
  v->doItemsLayout();
  v->visualRect(m.index(static_cast<int>(n) - 1, 0));  // every batch placed
  v->viewport()->repaint();
  Settle();
  const size_t after = HeapBytesInUse();
  if (afterNull != nullptr) {
    v->setModel(nullptr);
    Settle();
    *afterNull = (static_cast<double>(HeapBytesInUse()) - static_cast<double>(before)) /
                 static_cast<double>(n);
  }
  v.reset();
  Settle();
  return (static_cast<double>(after) - static_cast<double>(before)) / static_cast<double>(n);
}

benchmark::IterationCount Iterations(size_t n) {
  return n <= 1'000 ? 200 : n <= 10'000 ? 60 : n <= 100'000 ? 12 : 5;
}

void Register() {
  for (Kind k : {Kind::kOurs, Kind::kListView}) {
    auto add = [k](const std::string& family, size_t n, auto fn, bool manual = false) {
      const std::string name = family + "/" + Name(k) + "/" + std::to_string(n);
      auto* b = benchmark::RegisterBenchmark(name.c_str(),
                                             [fn, k, n](benchmark::State& s) { fn(s, k, n); });
      b->Unit(benchmark::kMillisecond)->Iterations(Iterations(n));
      if (manual)
        b->UseManualTime();
      else
        b->UseRealTime();
      return b;
    };
    for (size_t n : kCounts) {
      add("reflow", n,
          [](benchmark::State& s, Kind kind, size_t c) { WidthChange(s, kind, c, false, false); });
      add("reflowpaint", n,
          [](benchmark::State& s, Kind kind, size_t c) { WidthChange(s, kind, c, false, true); });
      add("uniform", n,
          [](benchmark::State& s, Kind kind, size_t c) { WidthChange(s, kind, c, true, false); });
      add("uniformpaint", n,
          [](benchmark::State& s, Kind kind, size_t c) { WidthChange(s, kind, c, true, true); });
    }
    add("varied", 1'000'000, [](benchmark::State& s, Kind kind, size_t c) {
      WidthChange(s, kind, c, false, false, true);
    });
    for (size_t n : kCounts) add("scroll", n, ScrollPage);
    add("insert", 1'000'000, InsertMiddle)->Iterations(k == Kind::kOurs ? 50 : 5);
    add("insertframe", 1'000'000, [](benchmark::State& s, Kind kind, size_t c) {
      InsertToFrame(s, kind, c, false);
    })->Iterations(k == Kind::kOurs ? 50 : 5);
    add("insertsettled", 1'000'000, [](benchmark::State& s, Kind kind, size_t c) {
      InsertToFrame(s, kind, c, true);
    })->Iterations(k == Kind::kOurs ? 50 : 5);
    add("firstframe", 100'000, FirstFrame, true);
    add("setmodel", 1'000'000, SetModelAll)->Iterations(3);
  }
  benchmark::RegisterBenchmark("insertmodel/model/1000000",
                               [](benchmark::State& s) { InsertIntoModel(s, 1'000'000); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(20)
      ->UseRealTime();
}

std::string Label(size_t n) {
  return n == 1'000 ? "1e3" : n == 10'000 ? "1e4" : n == 100'000 ? "1e5" : "1e6";
}

struct Memory {
  double ours = 0, listview = 0, oursUniform = 0, listviewUniform = 0, engine = 0;
  double oursVaried = 0, listviewVaried = 0, oursNull = 0, listviewNull = 0;
};

void PrintTable(const Recorder& r, const Memory& mem) {
  std::vector<std::string> misses;
  const auto ms = [&r](const std::string& family, Kind k, size_t n) {
    const auto ns = r.NsPerIteration(family + "/" + Name(k), n);
    return ns ? std::optional<double>(*ns / 1e6) : std::nullopt;
  };
  auto row = [&](const char* what, const std::string& family, size_t n, double target,
                 const char* targetText) {
    const auto ours = ms(family, Kind::kOurs, n), theirs = ms(family, Kind::kListView, n);
    const auto ratio = Ratio(ours, theirs);
    std::printf("%-34s %-4s %s %s %s   %s\n", what, Label(n).c_str(), Cell(ours, 9, 3).c_str(),
                Cell(theirs, 9, 3).c_str(), Cell(ratio, 8, 3).c_str(), targetText);
    if (ratio && target > 0 && *ratio > target) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "%s at %s: %.3fx QListView (target <= %gx)", what,
                    Label(n).c_str(), *ratio, target);
      misses.push_back(buf);
    }
    return ours;
  };
  std::printf("\nFlowView against QListView (icon mode, wrapping), Qt platform %s, one run (ms)\n",
              qPrintable(QGuiApplication::platformName()));
  std::printf("%-34s %-4s %9s %9s %8s   %s\n", "case", "N", "ours", "QListView", "ratio", "target");
  for (size_t n : kCounts) row("re-flow after a width change", "reflow", n, 0.5, "<= 0.5x");
  row("  varied sizes", "varied", 1'000'000, 0.5, "<= 0.5x");
  for (size_t n : kCounts)
    row("width change and paint", "reflowpaint", n, n >= 100'000 ? 0.5 : 0,
        n >= 100'000 ? "<= 0.5x" : "");
  for (size_t n : kCounts) row("scroll by a page and paint", "scroll", n, 0, "<= GtkGridView");
  const auto insert = row("insert one row in the middle", "insert", 1'000'000, 0, "<= 1 ms");
  const auto whole = ms("reflow", Kind::kOurs, 1'000'000);
  if (insert && whole) {
    std::printf("%-34s %-4s %9.4f (of our whole re-flow)     <= 0.01x\n", "  insert / re-flow",
                "1e6", *insert / *whole);
    const auto model = r.NsPerIteration("insertmodel/model", 1'000'000);
    if (model) {
      const double own = *insert - *model / 1e6;
      std::printf("%-34s %-4s %9.3f %9.3f (the model's own insert; the view's part, ms)\n",
                  "  the model alone, the view's part", "1e6", *model / 1e6, own);
      std::printf("%-34s %-4s %9.4f (of our whole re-flow)\n", "  the view's part / re-flow", "1e6",
                  own / *whole);
    }
    if (*insert > 1.0) misses.push_back("insert one row at 1e6: above 1 ms");
    if (*insert / *whole > 0.01) misses.push_back("insert one row at 1e6: above 0.01x a re-flow");
  }
  row("insert one row, to the painted frame", "insertframe", 1'000'000, 0, "<= 1 ms");
  {
    std::printf("%-34s %-4s %9.0f %9.0f (pixels painted per insert)\n", "  painted", "1e6",
                g_painted[Kind::kOurs], g_painted[Kind::kListView]);
    const auto frame = ms("insertframe", Kind::kOurs, 1'000'000);
    if (frame && *frame > 1.0)
      misses.push_back("insert one row to the painted frame at 1e6: above 1 ms");
  }
  row("setModel to the first painted frame", "firstframe", 100'000, 0.5, "<= 0.5x");
  row("setModel, every varied item placed", "setmodel", 1'000'000, 1.0, "<= 1.0x");
  for (size_t n : kCounts) {
    const auto u =
        row("uniform sizes, width change", "uniform", n, 0, n == 1'000'000 ? "<= 5 ms" : "");
    if (n == 1'000'000 && u && *u > 5)
      misses.push_back("uniform sizes, width change at 1e6: above 5 ms");
  }
  for (size_t n : kCounts)
    row("uniform sizes, width change, paint", "uniformpaint", n, 0, "<= GtkGridView");
  std::printf("%-34s %-4s %9.1f %9.1f %8.3f   <= 32 B (engine: %.1f B an item)\n",
              "heap per item, varied path", "1e6", mem.ours, mem.listview,
              mem.listview != 0 ? mem.ours / mem.listview : 0.0, mem.engine);
  std::printf("%-34s %-4s %9.1f %9.1f\n", "heap per item, uniform sizes", "1e6", mem.oursUniform,
              mem.listviewUniform);
  std::printf("%-34s %-4s %9.1f %9.1f   <= 24 B\n", "heap per item, varied sizes", "1e6",
              mem.oursVaried, mem.listviewVaried);
  std::printf("%-34s %-4s %9.1f %9.1f   0\n", "  kept after setModel(nullptr)", "1e6", mem.oursNull,
              mem.listviewNull);
  if (mem.oursVaried > 24) misses.push_back("heap per item, varied sizes, at 1e6: above 24 bytes");
  if (mem.ours > 32) misses.push_back("heap per item at 1e6: above 32 bytes");
  std::printf(
      "  re-flow: resize between 1000 and 940 px wide and doItemsLayout(); paint: and a\n"
      "  synchronous repaint of the viewport; 75 x 25 tiles unless varied (60..180 x 50..130).\n"
      "  heap: the allocator's bytes in use after setModel, layout and paint, less before.\n");
  std::printf("\nTargets not met: %s\n", misses.empty() ? "none" : "");
  for (const std::string& m : misses) std::printf("  %s\n", m.c_str());
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QApplication app(argc, argv);
  bench::ModelFor(1'000'000, false);
  bench::Memory mem;
  mem.ours = bench::HeapPerItem(bench::Kind::kOurs, 1'000'000, false);
  mem.listview = bench::HeapPerItem(bench::Kind::kListView, 1'000'000, false);
  mem.oursUniform = bench::HeapPerItem(bench::Kind::kOurs, 1'000'000, true);
  mem.listviewUniform = bench::HeapPerItem(bench::Kind::kListView, 1'000'000, true);
  bench::ModelFor(1'000'000, true);
  mem.oursVaried = bench::HeapPerItem(bench::Kind::kOurs, 1'000'000, false, true, &mem.oursNull);
  mem.listviewVaried =
      bench::HeapPerItem(bench::Kind::kListView, 1'000'000, false, true, &mem.listviewNull);
  {
    flow::FlowView v;
    v.setModel(&bench::ModelFor(1'000'000, false));
    v.resize(1000, 700);
    v.doItemsLayout();
    v.visualRect(v.model()->index(999'999, 0));
    mem.engine = v.bytesPerItem();
  }
  bench::Register();
  bench::Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  bench::PrintTable(recorder, mem);
  bench::g_shown.reset();
  benchmark::Shutdown();
  return 0;
}
