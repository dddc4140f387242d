// Re-layout through the Qt backend on Qt's offscreen platform, N = 1e2..1e4 push buttons,
// against plain setGeometry loops over the same widgets and Qt's own no-move re-layout.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_panel.h"
#include "bench/qt/counting_backend.h"
#include "bench/support/recorder.h"
#include "toolkit/controls/application.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"
#include "toolkit/qt/qt_backend.h"

namespace bench {
namespace {

constexpr std::array<size_t, 3> kCounts = {100, 1'000, 10'000};
constexpr int32_t kWidth = 1900, kHeight = 1000, kNarrow = kWidth - 75;

CountingBackend* g_backend = nullptr;
tk::TApplication* g_app = nullptr;
// Native geometry calls per iteration, by benchmark "<family>/<case>" and count.
std::map<std::string, std::map<size_t, double>> g_nativeCalls;

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class CodeForm : public tk::TForm {
 public:
  explicit CodeForm(tk::TComponent* owner) : tk::TForm(owner, CreateNewTag{}) {}
};

// A shown form holding a frameless flow panel of n buttons (style 1: right to left, so that a
// change of width moves every button).
class QtPanel {
 public:
  explicit QtPanel(size_t n) {
    form_ = new CodeForm(g_app);
    form_->SetAutoScroll(false);
    form_->SetBounds(0, 0, kWidth, kHeight);
    panel_ = new BenchPanel(form_);
    panel_->SetBevelOuter(tk::bvNone);
    panel_->SetFlowStyle(flow::fsRightLeftTopBottom);
    panel_->SetBounds(0, 0, kWidth, kHeight);
    panel_->SuspendRelayout();
    for (size_t i = 0; i < n; ++i) {
      auto* b = new tk::TButton(form_);
      b->SetCaption("Button");
      b->SetBounds(0, 0, 75, 25);
      b->SetParent(panel_);
      buttons_.push_back(b);
    }
    panel_->ResumeRelayout();
    panel_->SetParent(form_);
    form_->Show();
    Settle();
    for (tk::TButton* b : buttons_) widgets_.push_back(CountingBackend::ButtonWidget(*b));
    panelWidget_ = tk::qt::WidgetOf(*panel_);
  }
  ~QtPanel() {
    delete form_;
    Settle();
  }
  QtPanel(const QtPanel&) = delete;
  QtPanel& operator=(const QtPanel&) = delete;

  BenchPanel& Panel() { return *panel_; }
  const std::vector<QWidget*>& Widgets() const { return widgets_; }
  QWidget* PanelWidget() const { return panelWidget_; }
  std::vector<QRect> Geometries() const {
    std::vector<QRect> out;
    for (const QWidget* w : widgets_) out.push_back(w->geometry());
    return out;
  }
  // Every widget where its button stands in the model.
  bool InStep() const {
    for (size_t i = 0; i < buttons_.size(); ++i) {
      const tk::TButton* b = buttons_[i];
      if (widgets_[i]->geometry() != QRect(b->Left(), b->Top(), b->Width(), b->Height()))
        return false;
    }
    return true;
  }

 private:
  CodeForm* form_ = nullptr;
  BenchPanel* panel_ = nullptr;
  std::vector<tk::TButton*> buttons_;
  std::vector<QWidget*> widgets_;
  QWidget* panelWidget_ = nullptr;
};

std::unique_ptr<QtPanel> g_panel;
size_t g_panelCount = 0;

QtPanel& Shared(size_t n) {
  if (!g_panel || g_panelCount != n) {
    g_panel.reset();
    g_panel = std::make_unique<QtPanel>(n);
    g_panelCount = n;
  }
  return *g_panel;
}

void Count(benchmark::State& state, size_t n) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}

// Runs body once per iteration; Qt handles what the iteration queued (painting) untimed.
template <class Body>
void Loop(benchmark::State& state, Body&& body) {
  for (auto _ : state) {
    body();
    state.PauseTiming();
    Settle();
    state.ResumeTiming();
  }
}

void NoteCalls(const std::string& name, size_t n, uint64_t calls, benchmark::State& state) {
  g_nativeCalls[name][n] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}

// Wall time of one call, in ns.
template <class Body>
double Timed(Body&& body) {
  const auto t0 = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

// Our re-layout that moves every button (the panel narrowed and widened in turn), interleaved
// with the same native work done by a plain loop: the panel's widget resized, then every
// button's setGeometry with the rectangle the pass computed. Qt's cost of a move drifts, so the
// two take turns: each iteration is one of ours (model to the other width) and two of the plain
// loop (widgets there and back). Qt paints what they left every few iterations, untimed; a
// paint between every two would leave the caches cold for whichever comes next. The
// benchmark's time is ours; the plain loop's is kept for the table.
struct ResizeFigures {
  double oursNs = 0, plainNs = 0;
  uint64_t ours = 0, plain = 0;
};
std::map<size_t, ResizeFigures> g_resize;

void Resize(benchmark::State& state, size_t n) {
  QtPanel& m = Shared(n);
  m.Panel().SetBounds(0, 0, kNarrow, kHeight);
  const std::vector<QRect> narrowRects = m.Geometries();
  m.Panel().SetBounds(0, 0, kWidth, kHeight);
  const std::vector<QRect> wideRects = m.Geometries();
  Settle();
  const std::vector<QWidget*>& widgets = m.Widgets();
  QWidget* panel = m.PanelWidget();
  auto plainTo = [&](bool narrow) {
    panel->setGeometry(0, 0, narrow ? kNarrow : kWidth, kHeight);
    const std::vector<QRect>& rects = narrow ? narrowRects : wideRects;
    for (size_t i = 0; i < widgets.size(); ++i) widgets[i]->setGeometry(rects[i]);
  };
  ResizeFigures& f = g_resize[n];
  const uint64_t before = g_backend->ButtonGeometryCalls();
  bool narrow = false;
  for (auto _ : state) {
    narrow = !narrow;
    const double ours =
        Timed([&] { m.Panel().SetBounds(0, 0, narrow ? kNarrow : kWidth, kHeight); });
    state.SetIterationTime(ours * 1e-9);
    f.oursNs += ours;
    ++f.ours;
    for (bool to : {!narrow, narrow}) {
      f.plainNs += Timed([&] { plainTo(to); });
      ++f.plain;
    }
    if (f.ours % 8 == 0) Settle();
  }
  NoteCalls("qtresize/ours", n, g_backend->ButtonGeometryCalls() - before, state);
  m.Panel().SetBounds(0, 0, kWidth, kHeight);
  if (!m.InStep()) state.SkipWithError("widgets and model differ after the re-layouts");
  Count(state, n);
}

// A re-layout request at the same size with nothing changed.
void SameRelayout(benchmark::State& state, size_t n) {
  QtPanel& m = Shared(n);
  const uint64_t before = g_backend->ButtonGeometryCalls();
  Loop(state, [&] { m.Panel().Realign(); });
  NoteCalls("qtsame/relayout", n, g_backend->ButtonGeometryCalls() - before, state);
  Count(state, n);
}

// The whole pass over buttons that stay where they are: the area's bottom, which rows that run
// downward do not depend on, changes by one pixel in turn.
void SamePass(benchmark::State& state, size_t n) {
  QtPanel& m = Shared(n);
  bool taller = false;
  const uint64_t before = g_backend->ButtonGeometryCalls();
  Loop(state, [&] {
    taller = !taller;
    m.Panel().RunPass({0, 0, kWidth, kHeight + taller});
  });
  NoteCalls("qtsame/pass", n, g_backend->ButtonGeometryCalls() - before, state);
  m.Panel().Realign();
  Count(state, n);
}

// Qt's cost when nothing moves: every widget told its own geometry again.
void NoMoveSetGeometry(benchmark::State& state, size_t n) {
  QtPanel& m = Shared(n);
  const std::vector<QRect> rects = m.Geometries();
  const std::vector<QWidget*>& widgets = m.Widgets();
  Loop(state, [&] {
    for (size_t i = 0; i < widgets.size(); ++i) widgets[i]->setGeometry(rects[i]);
  });
  Count(state, n);
}

// Qt's own layout re-run when nothing moves: a grid layout of n fixed-size push buttons, 25 to
// a row, invalidated and activated again at the same size.
void NoMoveGridLayout(benchmark::State& state, size_t n) {
  g_panel.reset();
  QWidget window;
  auto* grid = new QGridLayout(&window);
  grid->setSpacing(0);
  grid->setContentsMargins(0, 0, 0, 0);
  for (size_t i = 0; i < n; ++i) {
    auto* b = new QPushButton("Button");
    b->setFixedSize(75, 25);
    grid->addWidget(b, static_cast<int>(i / 25), static_cast<int>(i % 25));
  }
  window.resize(kWidth, kHeight);
  window.show();
  Settle();
  Loop(state, [&] {
    grid->invalidate();
    grid->activate();
  });
  Count(state, n);
}

benchmark::IterationCount QtIterations(size_t n) {
  return static_cast<benchmark::IterationCount>(std::max<size_t>(20, 200'000 / n));
}

void Register() {
  using Fn = void (*)(benchmark::State&, size_t);
  const std::vector<std::pair<const char*, Fn>> cases = {
      {"qtresize/ours", Resize},
      {"qtsame/relayout", SameRelayout},
      {"qtsame/pass", SamePass},
      {"qtnomove/setgeometry", NoMoveSetGeometry},
      {"qtnomove/gridlayout", NoMoveGridLayout},
  };
  for (size_t n : kCounts)
    for (const auto& [name, fn] : cases) {
      auto* b = benchmark::RegisterBenchmark((std::string(name) + "/" + std::to_string(n)).c_str(),
                                             [fn = fn, n](benchmark::State& s) { fn(s, n); });
      b->Unit(benchmark::kMicrosecond)->Iterations(QtIterations(n));
      // The resize case times its own part of each iteration.
      if (fn == Resize)
        b->UseManualTime();
      else
        b->UseRealTime();
    }
}

// Heap bytes that each further button adds to a shown panel: the difference between panels of
// n and 3n buttons, so the window's own costs (its backing store above all) drop out.
double BytesPerQtControl(size_t n) {
  g_panel.reset();
  auto heapFor = [](size_t count) {
    Settle();
    const size_t before = HeapBytesInUse();
    auto m = std::make_unique<QtPanel>(count);
    const size_t bytes = HeapBytesInUse() - before;
    m.reset();
    return static_cast<double>(bytes);
  };
  const double small = heapFor(n);
  return (heapFor(3 * n) - small) / static_cast<double>(2 * n);
}

std::string Label(size_t n) {
  return n == 100 ? "1e2" : n == 1'000 ? "1e3" : "1e4";
}

void PrintTable(const Recorder& r, double bytesPerControl) {
  std::vector<std::string> misses;
  std::printf("\nQt re-layout on the offscreen platform, one run (ns per button)\n");
  std::printf("%-4s %10s %10s %9s %8s | %9s %9s %9s %9s %8s %8s\n", "N", "resize", "setGeom",
              "overhead", "calls", "same", "pass", "Qt:setG", "Qt:grid", "grid/us", "calls");
  for (size_t n : kCounts) {
    const ResizeFigures& f = g_resize[n];
    const auto perButton = [n](double ns, uint64_t count) {
      return count == 0
                 ? std::nullopt
                 : std::optional<double>(ns / static_cast<double>(count) / static_cast<double>(n));
    };
    const auto ours = perButton(f.oursNs, f.ours);
    const auto plain = perButton(f.plainNs, f.plain);
    const auto overhead = Ratio(ours, plain);
    const auto same = r.NsPerControl("qtsame/relayout", n);
    const auto pass = r.NsPerControl("qtsame/pass", n);
    const auto qtSet = r.NsPerControl("qtnomove/setgeometry", n);
    const auto qtGrid = r.NsPerControl("qtnomove/gridlayout", n);
    const double resizeCalls = g_nativeCalls["qtresize/ours"][n] / static_cast<double>(n);
    const double sameCalls = g_nativeCalls["qtsame/relayout"][n] + g_nativeCalls["qtsame/pass"][n];
    std::printf(
        "%-4s %s %s %s%% %8.2f | %s %s %s %s %s %8.0f\n", Label(n).c_str(), Cell(ours, 10).c_str(),
        Cell(plain, 10).c_str(),
        Cell(overhead ? std::optional<double>((*overhead - 1) * 100) : std::nullopt, 8, 1).c_str(),
        resizeCalls, Cell(same).c_str(), Cell(pass).c_str(), Cell(qtSet).c_str(),
        Cell(qtGrid).c_str(), Cell(Ratio(qtGrid, same), 8, 0).c_str(), sameCalls);
    char buf[200];
    if (overhead && *overhead > 1.10) {
      std::snprintf(buf, sizeof buf,
                    "resize at %s: overhead %.1f%% over the setGeometry loop "
                    "(target < 10%%)",
                    Label(n).c_str(), (*overhead - 1) * 100);
      misses.push_back(buf);
    }
    if (sameCalls != 0) {
      std::snprintf(buf, sizeof buf, "same size at %s: %.0f native geometry calls (target 0)",
                    Label(n).c_str(), sameCalls);
      misses.push_back(buf);
    }
    if (const auto x = Ratio(qtGrid, same); x && *x < 10) {
      std::snprintf(buf, sizeof buf,
                    "same size at %s: Qt's no-move re-layout / ours %.1f "
                    "(target >= 10)",
                    Label(n).c_str(), *x);
      misses.push_back(buf);
    }
  }
  std::printf(
      "  resize: our re-layout moving every button; setGeom: the same moves as a plain\n"
      "  setGeometry loop; overhead: resize / setGeom - 1; calls: native geometry calls\n"
      "  per button and re-layout. same: a same-size re-layout with nothing changed; pass:\n"
      "  the whole pass over buttons that stay put; Qt:setG: setGeometry of each widget's\n"
      "  own rectangle; Qt:grid: a QGridLayout re-run at the same size; grid/us: Qt:grid /\n"
      "  same; calls: native geometry calls in all same and pass re-layouts together.\n");
  std::printf("\nMemory: heap bytes per Qt control (model button, entry, widget): %.0f\n",
              bytesPerControl);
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
  const auto qt = tk::qt::CreateQtBackend("flow_qt_bench");
  bench::CountingBackend counting(*qt);
  tk::SetCurrentBackend(&counting);
  bench::g_backend = &counting;
  int status = 0;
  {
    tk::TApplication app(nullptr);
    bench::g_app = &app;
    bench::Register();
    bench::Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    const double bytes = bench::BytesPerQtControl(1'000);
    bench::PrintTable(recorder, bytes);
    bench::g_panel.reset();
  }
  tk::SetCurrentBackend(nullptr);
  benchmark::Shutdown();
  return status;
}
