// The cost of animated re-flow on Qt's offscreen platform at 1,000 widgets: one frame of the
// glide (every widget moving) against a bare loop that sets the same widgets' rectangles, and
// one change (the pass that re-targets every widget) against the same change unanimated. The
// ratios come from one run.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/support/recorder.h"
#include "bench/support/timed.h"
#include "qtflow/flow_animator.h"
#include "qtflow/flowlayout.h"

namespace bench {
namespace {

constexpr size_t kCount = 1'000;
constexpr int kWidth = 1900;

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A shown window of 1,000 widgets of 75 x 25 in a FlowLayout.
struct Window {
  Window() {
    window.setAttribute(Qt::WA_DontShowOnScreen);
    layout = new flow::FlowLayout(&window);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    for (size_t i = 0; i < kCount; ++i) {
      auto* w = new QWidget;
      w->setFixedSize(75, 25);
      layout->addWidget(w);
      widgets.push_back(w);
    }
    window.resize(kWidth, 2000);
    window.show();
    Settle();
  }
  QWidget window;
  flow::FlowLayout* layout;
  std::vector<QWidget*> widgets;
};

// Each frame is painted before the next, untimed, as the event loop would between frames.
void Painted(benchmark::State& state) {
  state.PauseTiming();
  Settle();
  state.ResumeTiming();
}

std::unique_ptr<Window> g_window;
Window& Shared() {
  if (!g_window) g_window = std::make_unique<Window>();
  return *g_window;
}

// A frame: every widget a step further along a glide that never ends.
void Frame(benchmark::State& state) {
  Window& w = Shared();
  // 1,000 frames of 16 ms over 1,000 px: every widget moves a pixel a frame.
  flow::detail::FlowAnimator animator;
  animator.setGlideDuration(16'000);
  animator.setEasing(QEasingCurve::Linear);
  for (QWidget* x : w.widgets)
    animator.MoveTo(x, x->geometry(), x->geometry().translated(1000, 0), 0);
  animator.stop();  // frames come from the loop below only
  int64_t t = 0;
  for (auto _ : state) {
    animator.Step(t += 16);
    Painted(state);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCount));
  animator.Finish();
  w.layout->invalidate();
  w.layout->setGeometry(QRect(0, 0, kWidth, 2000));
}

// The floor: the same widgets moved as a frame moves them, a pixel to the right each time, by
// a plain loop of setGeometry.
void Bare(benchmark::State& state) {
  Window& w = Shared();
  std::vector<QRect> start;
  for (QWidget* x : w.widgets) start.push_back(x->geometry());
  int dx = 0;
  for (auto _ : state) {
    ++dx;
    for (size_t i = 0; i < kCount; ++i) w.widgets[i]->setGeometry(start[i].translated(dx, 0));
    Painted(state);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCount));
  for (size_t i = 0; i < kCount; ++i) w.widgets[i]->setGeometry(start[i]);
  Settle();
}

// A change: the area's width alternates, so that every widget gets a new place; animated,
// each widget is placed, put back and handed to the glide.
void Change(benchmark::State& state, bool animated) {
  Window& w = Shared();
  w.layout->setAnimationDuration(animated ? 1'000'000 : 0);
  bool narrow = false;
  for (auto _ : state) {
    narrow = !narrow;
    w.layout->setGeometry(QRect(0, 0, narrow ? kWidth - 100 : kWidth, 2000));
  }
  w.layout->setAnimationDuration(0);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCount));
  Settle();
}

void Register() {
  const auto add = [](const char* name, auto fn) {
    benchmark::RegisterBenchmark((std::string(name) + "/1000").c_str(), fn)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(200)
        ->UseRealTime();
  };
  // The floor first: the first run of a shown window pays for what later runs find ready.
  add("animation/bare", Bare);
  add("animation/frame", Frame);
  add("animation/change", [](benchmark::State& s) { Change(s, true); });
  add("animation/still", [](benchmark::State& s) { Change(s, false); });
}

void PrintTable(const Recorder& r) {
  const auto frame = r.NsPerIteration("animation/frame", kCount);
  const auto bare = r.NsPerIteration("animation/bare", kCount);
  const auto change = r.NsPerIteration("animation/change", kCount);
  const auto still = r.NsPerIteration("animation/still", kCount);
  const auto us = [](std::optional<double> ns) {
    return ns ? std::optional<double>(*ns / 1000) : std::nullopt;
  };
  std::printf("\nAnimated re-flow at 1e3 widgets on the offscreen platform, one run\n");
  std::printf("%-28s %9s\n", "", "us");
  std::printf("%-28s %s\n", "frame (all moving)", Cell(us(frame)).c_str());
  std::printf("%-28s %s\n", "bare setGeometry loop", Cell(us(bare)).c_str());
  std::printf("%-28s %s\n", "frame / bare", Cell(Ratio(frame, bare)).c_str());
  std::printf("%-28s %s\n", "change, animated", Cell(us(change)).c_str());
  std::printf("%-28s %s\n", "change, not animated", Cell(us(still)).c_str());
  std::printf("%-28s %s\n", "animated / not", Cell(Ratio(change, still)).c_str());
  std::printf(
      "  frame: one step of the glide with every widget moving (interpolation, easing and a\n"
      "  setGeometry each), painted between frames untimed; bare: a plain loop moving the same\n"
      "  widgets the same way; change: one setGeometry of the layout that gives every widget a\n"
      "  new place, animated (the pass, each widget handed to the glide; the moves come in the\n"
      "  frames) and not (the pass and every move).\n");
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QApplication app(argc, argv);
  bench::Register();
  bench::Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  bench::PrintTable(recorder);
  bench::g_window.reset();
  benchmark::Shutdown();
  return 0;
}
