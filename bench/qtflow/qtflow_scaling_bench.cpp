// How the Qt flow layout's costs grow, on Qt's offscreen platform: showing flows nested d deep
// (d = 10, 25, 50; each flow a button and the next, every gap left to the parent), and a
// FlowWidget adopting n children (n = 1e3, 1e4, 1e5) against a FlowLayout given the same
// children by addWidget. Linear growth keeps the cost per flow (per child) flat.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/support/recorder.h"
#include "qtflow/flowlayout.h"
#include "qtflow/flowwidget.h"

namespace bench {
namespace {

constexpr std::array<size_t, 3> kDepths = {10, 25, 50};
constexpr std::array<size_t, 3> kChildren = {1'000, 10'000, 100'000};

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Builds and shows d nested flows; what is timed is the whole show, layout included.
void Nested(benchmark::State& state, size_t depth) {
  for (auto _ : state) {
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    auto* column = new QVBoxLayout(&window);
    flow::FlowLayout* parent = nullptr;
    for (size_t i = 0; i < depth; ++i) {
      auto* f = new flow::FlowLayout;
      if (parent != nullptr)
        parent->addLayout(f);
      else
        column->addLayout(f);
      f->addWidget(new QPushButton(QString::number(i)));
      parent = f;
    }
    window.resize(400, 300);
    window.show();
    Settle();
    benchmark::DoNotOptimize(window.sizeHint());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * depth));
}

// n children made in a FlowWidget and adopted, or added to a FlowLayout one by one.
void Children(benchmark::State& state, size_t n, bool adopted) {
  for (auto _ : state) {
    auto box = std::make_unique<QWidget>();
    if (adopted) {
      auto* flow = new flow::FlowWidget(box.get());
      for (size_t i = 0; i < n; ++i) new QWidget(flow);
      benchmark::DoNotOptimize(flow->flowLayout()->count());
    } else {
      auto* l = new flow::FlowLayout(box.get());
      for (size_t i = 0; i < n; ++i) l->addWidget(new QWidget);
      benchmark::DoNotOptimize(l->count());
    }
    state.PauseTiming();
    box.reset();
    Settle();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}

void Register() {
  for (size_t d : kDepths)
    benchmark::RegisterBenchmark(("nested/show/" + std::to_string(d)).c_str(),
                                 [d](benchmark::State& s) { Nested(s, d); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  for (size_t n : kChildren)
    for (bool adopted : {true, false})
      benchmark::RegisterBenchmark(
          ((adopted ? "children/adopted/" : "children/added/") + std::to_string(n)).c_str(),
          [n, adopted](benchmark::State& s) { Children(s, n, adopted); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(n >= 100'000 ? 2 : 5)
          ->UseRealTime();
}

void PrintTable(const Recorder& r) {
  std::printf(
      "\nQt flow layout scaling on the offscreen platform, one run (ns per flow, per child)\n");
  std::printf("%-24s %12s %12s %12s %10s\n", "", "small", "middle", "large", "large/small");
  const auto line = [&](const char* name, const std::string& key, const auto& sizes) {
    const auto a = r.NsPerControl(key, sizes[0]), b = r.NsPerControl(key, sizes[1]),
               c = r.NsPerControl(key, sizes[2]);
    std::printf("%-24s %s %s %s %s\n", name, Cell(a, 12, 0).c_str(), Cell(b, 12, 0).c_str(),
                Cell(c, 12, 0).c_str(), Cell(Ratio(c, a), 10, 2).c_str());
  };
  line("nested show (d 10..50)", "nested/show", kDepths);
  line("adopted (n 1e3..1e5)", "children/adopted", kChildren);
  line("addWidget (n 1e3..1e5)", "children/added", kChildren);
  const auto ratio = Ratio(r.NsPerControl("children/adopted", kChildren[2]),
                           r.NsPerControl("children/added", kChildren[2]));
  std::printf("adopted / addWidget at 1e5: %s\n", Cell(ratio, 6, 2).c_str());
  std::printf(
      "  Per flow and per child: rows that stay flat or fall (large/small at most about 1) grow\n"
      "  linearly; a doubling cost per level would show as a ratio in the thousands.\n");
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
  benchmark::Shutdown();
  return 0;
}
