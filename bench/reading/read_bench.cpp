// Reading a definition of N buttons in a flow panel the way formtool's check and layout do
// (parse, read into live components, and for layout lay the form out), from 1e3 to 1e6
// buttons. Reading must be linear: the time per button may grow by at most 1.5x per decade.
// After the run, a table of ns per button, the growth per decade and the heap per button.
//
//   read_bench [--max-n=N] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/support/options.h"
#include "bench/support/recorder.h"
#include "flowpanel/flow_registration.h"
#include "toolkit/controls/form.h"
#include "toolkit/controls/wincontrol.h"
#include "toolkit/persistence/component_reader.h"
#include "toolkit/persistence/stream/definition.h"

namespace bench {
namespace {

constexpr std::array<size_t, 4> kCounts = {1'000, 10'000, 100'000, 1'000'000};
constexpr double kDecadeTarget = 1.5;

// A form whose flow panel lists N buttons by name, each entry with its Index and each button
// with its TabOrder: every button is named, found by a reference and placed by two positions.
const std::string& Definition(size_t n) {
  static std::map<size_t, std::string> made;
  std::string& text = made[n];
  if (!text.empty()) return text;
  text =
      "object Form1: TForm\n  ClientWidth = 800\n  ClientHeight = 600\n"
      "  object FlowPanel1: TFlowPanel\n    Align = alClient\n    ControlList = <";
  for (size_t i = 0; i < n; ++i) {
    const std::string k = std::to_string(i);
    text += "\n      item\n        Control = Button" + std::to_string(i + 1) +
            "\n        Index = " + k + "\n      end";
  }
  text += ">\n";
  for (size_t i = 0; i < n; ++i)
    text += "    object Button" + std::to_string(i + 1) +
            ": TButton\n      TabOrder = " + std::to_string(i) + "\n    end\n";
  text += "  end\nend\n";
  return text;
}

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

void Check(benchmark::State& state, size_t n) {
  const std::string& text = Definition(n);
  for (auto _ : state) {
    const tk::stream::StoredObject tree = tk::stream::readDefinition(Bytes(text));
    tk::TForm form(nullptr, tk::TCustomForm::CreateNewTag{});
    const auto problems = tk::CheckComponent(tree, form);
    if (!problems.empty()) state.SkipWithError(problems.front().Describe().c_str());
    benchmark::DoNotOptimize(problems.size());
  }
}

void Layout(benchmark::State& state, size_t n) {
  const std::string& text = Definition(n);
  for (auto _ : state) {
    const tk::stream::StoredObject tree = tk::stream::readDefinition(Bytes(text));
    tk::TForm form(nullptr, tk::TCustomForm::CreateNewTag{});
    const std::vector<tk::TComponent*> created = tk::ReadComponent(tree, form);
    form.SetClientWidth(640);
    form.SetClientHeight(480);
    form.Realign();
    for (tk::TComponent* c : created)
      if (auto* w = dynamic_cast<tk::TWinControl*>(c)) w->Realign();
    benchmark::DoNotOptimize(created.size());
  }
}

void Register(size_t maxN) {
  for (size_t n : kCounts) {
    if (n > maxN) break;
    for (auto [family, fn] : {std::pair{"check", &Check}, std::pair{"layout", &Layout}}) {
      auto* b = benchmark::RegisterBenchmark(
          (std::string(family) + "/buttons/" + std::to_string(n)).c_str(),
          [fn = fn, n](benchmark::State& s) { fn(s, n); });
      b->Unit(benchmark::kMillisecond)->UseRealTime();
      // The large sizes run once per repetition; the median of three counts.
      if (n >= 100'000) b->Iterations(1)->Repetitions(3);
    }
  }
}

struct Heap {
  size_t inputBytes = 0;
  size_t treeBytes = 0;  // the parsed tree
  size_t liveBytes = 0;  // the components read from it
};

Heap MeasureHeap(size_t n) {
  Heap h;
  const std::string& text = Definition(n);
  h.inputBytes = text.size();
  const size_t before = HeapBytesInUse();
  const tk::stream::StoredObject tree = tk::stream::readDefinition(Bytes(text));
  h.treeBytes = HeapBytesInUse() - before;
  const size_t read = HeapBytesInUse();
  tk::TForm form(nullptr, tk::TCustomForm::CreateNewTag{});
  tk::ReadComponent(tree, form);
  h.liveBytes = HeapBytesInUse() - read;
  return h;
}

void PrintTable(const Recorder& r, size_t maxN) {
  std::printf(
      "\nReading N buttons (ns per button; growth = ns per button against the decade "
      "below, target <= %.1f)\n",
      kDecadeTarget);
  std::printf("%-8s %10s %12s %8s %12s %8s\n", "N", "input KiB", "check ns/b", "growth",
              "layout ns/b", "growth");
  std::vector<std::string> missed;
  std::optional<double> previous[2];
  for (size_t n : kCounts) {
    if (n > maxN) break;
    std::optional<double> now[2] = {r.NsPerControl("check/buttons", n),
                                    r.NsPerControl("layout/buttons", n)};
    std::optional<double> growth[2];
    for (int k = 0; k < 2; ++k) {
      growth[k] = Ratio(now[k], previous[k]);
      if (growth[k] && *growth[k] > kDecadeTarget)
        missed.push_back(std::string(k == 0 ? "check" : "layout") + " at " + std::to_string(n));
      previous[k] = now[k];
    }
    std::printf("%-8zu %10zu %s %s %s %s\n", n, Definition(n).size() / 1024,
                Cell(now[0], 12, 0).c_str(), Cell(growth[0], 8).c_str(),
                Cell(now[1], 12, 0).c_str(), Cell(growth[1], 8).c_str());
  }
  const size_t heapN = std::min<size_t>(maxN, 100'000);
  const Heap h = MeasureHeap(heapN);
  std::printf(
      "\nHeap at %zu buttons: input %zu bytes; tree %.1f bytes per input byte; live "
      "components %.0f bytes per button\n",
      heapN, h.inputBytes, static_cast<double>(h.treeBytes) / static_cast<double>(h.inputBytes),
      static_cast<double>(h.liveBytes) / static_cast<double>(heapN));
  if (missed.empty())
    std::printf("Linear: every decade within %.1fx\n", kDecadeTarget);
  else
    for (const std::string& m : missed)
      std::printf("NOT MET: growth over %.1fx for %s\n", kDecadeTarget, m.c_str());
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  bool ok = false;
  const size_t maxN = bench::InitializeWithMaxN(argc, argv, bench::kCounts.back(), ok);
  if (!ok) return 1;
  flow::RegisterFlowPanelClasses();
  bench::Register(maxN);
  bench::Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  bench::PrintTable(recorder, maxN);
  benchmark::Shutdown();
  return 0;
}
