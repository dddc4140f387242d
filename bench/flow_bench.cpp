// Benchmarks of the headless flow panel against the two references, with the ratio table.
//
//   flow_bench [--max-n=N] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/headless_model.h"
#include "bench/ratio_table.h"
#include "bench/references.h"
#include "bench/support/options.h"
#include "bench/support/recorder.h"
#include "flow/engine.h"
#include "flow/pass.h"

namespace bench {
namespace {

const std::vector<FlowCase>& Cases() {
  static const std::vector<FlowCase> cases = [] {
    std::vector<FlowCase> v;
    auto add = [&](const char* name, auto&& tweak) {
      FlowCase c;
      c.name = name;
      tweak(c);
      v.push_back(c);
    };
    add("uniform", [](FlowCase&) {});
    add("random", [](FlowCase& c) { c.randomSizes = true; });
    add("style1", [](FlowCase& c) { c.style = flow::fsRightLeftTopBottom; });
    add("style4", [](FlowCase& c) { c.style = flow::fsTopBottomLeftRight; });
    add("style7", [](FlowCase& c) { c.style = flow::fsBottomTopRightLeft; });
    add("center", [](FlowCase& c) { c.layout = flow::tlCenter; });
    add("avoid", [](FlowCase& c) { c.wrap = flow::waAvoid; });
    add("forbid", [](FlowCase& c) { c.wrap = flow::waForbid; });
    add("halfhidden", [](FlowCase& c) { c.halfHidden = true; });
    add("margins", [](FlowCase& c) { c.margins = true; });
    add("gaps", [](FlowCase& c) { c.controlGap = c.rowGap = 6; });
    add("justify", [](FlowCase& c) { c.justify = flow::fjSpaceBetween; });
    add("balanced", [](FlowCase& c) { c.balanced = true; });
    add("settings", [](FlowCase& c) {
      c.controlGap = c.rowGap = 6;
      c.justify = flow::fjSpaceBetween;
      c.balanced = true;
    });
    return v;
  }();
  return cases;
}

void Count(benchmark::State& state, size_t n) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}

// The panel's area with its far cross edge (the one rows do not start from) moved out by d:
// every placement stays, but the pass cannot know that before it has placed every control.
tk::TRect Nudged(flow::TFlowStyle style, int32_t d) {
  tk::TRect r{0, 0, kPanelWidth, kPanelHeight};
  switch (static_cast<int>(style)) {
    case 0:
    case 1:
      r.bottom += d;
      break;  // rows from the top
    case 2:
    case 3:
      r.top -= d;
      break;  // rows from the bottom
    case 4:
    case 5:
      r.right += d;
      break;  // columns from the left
    default:
      r.left -= d;
      break;  // columns from the right
  }
  return r;
}

// The whole layout pass over controls that stand at their places: the area's far cross edge
// moves by one pixel in turn, which moves nothing but makes the pass place every control again.
void Pass(benchmark::State& state, const FlowCase& c, size_t n) {
  BenchPanel& panel = SharedPanel(c, n).Panel();
  int32_t d = 0;
  for (auto _ : state) {
    d ^= 1;
    panel.RunPass(Nudged(c.style, d));
  }
  panel.Realign();
  Count(state, n);
}

// A re-layout at the same size with nothing changed (a request that changes nothing).
void Relayout(benchmark::State& state, const FlowCase& c, size_t n) {
  flow::TFlowPanel& panel = SharedPanel(c, n).Panel();
  for (auto _ : state) panel.Realign();
  Count(state, n);
}

// A resize that moves almost every control: 25 and 24 controls to a row in turn.
void Resize(benchmark::State& state, const FlowCase& c, size_t n) {
  flow::TFlowPanel& panel = SharedPanel(c, n).Panel();
  bool narrow = false;
  for (auto _ : state) {
    narrow = !narrow;
    panel.SetBounds(0, 0, narrow ? kPanelWidth - 75 : kPanelWidth, kPanelHeight);
  }
  panel.SetBounds(0, 0, kPanelWidth, kPanelHeight);
  Count(state, n);
}

// One control's width changed back and forth through the model, the pass that follows either
// continuing the last one ("reflow") or a whole one ("whole"): the last control, the middle
// one within its row (75 to 95: its row still holds 25), or the middle one so much wider
// (150) that every later row starts one control later.
enum class Edit { kLast, kMiddle, kShift };
void ReflowOne(benchmark::State& state, const FlowCase& c, size_t n, Edit edit, bool continued) {
  HeadlessPanel& model = SharedPanel(c, n);
  BenchPanel& panel = model.Panel();
  panel.SetContinuePasses(continued);
  tk::TButton* b = model.Buttons()[edit == Edit::kLast ? n - 1 : n / 2 + 7];
  const int32_t wider = edit == Edit::kShift ? 150 : 95;
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    b->SetWidth(wide ? wider : 75);
  }
  if (wide) b->SetWidth(75);
  panel.SetContinuePasses(true);
  Count(state, n);
}

// One button appended to the panel through the model and freed again, each followed by a
// pass that continues the last or a whole one.
void ReflowAppendModel(benchmark::State& state, const FlowCase& c, size_t n, bool continued) {
  HeadlessPanel& model = SharedPanel(c, n);
  BenchPanel& panel = model.Panel();
  panel.SetContinuePasses(continued);
  tk::TComponent owner(nullptr);
  for (auto _ : state) {
    auto* b = new tk::TButton(&owner);
    b->SetBounds(0, 0, 75, 25);
    b->SetParent(&panel);
    delete b;
  }
  panel.SetContinuePasses(true);
  Count(state, n);
}

// The pure pass over its items: one control appended and removed again in turn, each
// followed by an incremental or a whole pass.
void ReflowAppend(benchmark::State& state, const FlowCase& c, size_t n, bool continued) {
  Sizes sizes = MakeSizes(n, c.randomSizes);
  std::vector<flow::FlowItem> items(n);
  for (size_t i = 0; i < n; ++i) {
    items[i].width = sizes.width[i];
    items[i].height = sizes.height[i];
    items[i].kind = flow::ItemKind::kPlaced;
  }
  const flow::FlowParams params{.area = {0, 0, kPanelWidth, kPanelHeight}};
  flow::FlowPassBuffers buffers;
  flow::LayOutFlow(params, items, &buffers);
  const flow::FlowItem extra{.width = 75, .height = 25, .kind = flow::ItemKind::kPlaced};
  for (auto _ : state) {
    items.push_back(extra);
    const flow::FlowResult grown = continued ? flow::ReflowFlow(params, items, buffers, {n, 1, 1})
                                             : flow::LayOutFlow(params, items, &buffers);
    items.pop_back();
    const flow::FlowResult shrunk = continued ? flow::ReflowFlow(params, items, buffers, {n, 0, -1})
                                              : flow::LayOutFlow(params, items, &buffers);
    benchmark::DoNotOptimize(grown.rowCount + shrunk.rowCount);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2 * static_cast<int64_t>(n));
}

// One item inserted in the middle of an engine's n placed items and placed through the first
// rows, as a view places what it shows: the engine's part of a model's rowsInserted. The item
// is removed again and every row placed outside the timing.
void EngineInsert(benchmark::State& state, size_t n) {
  flow::FlowEngine engine;
  engine.append(n, 75, 25);
  const flow::FlowParams params{.area = {0, 0, kPanelWidth, kPanelHeight}};
  engine.place(params);
  const size_t at = n / 2, through = 1'000;
  const flow::FlowItem one{.width = 75, .height = 25, .kind = flow::ItemKind::kPlaced};
  for (auto _ : state) {
    engine.insert(at, {&one, 1});
    benchmark::DoNotOptimize(engine.place(params, through).rowCount);
    state.PauseTiming();
    engine.removed(at, 1);
    engine.place(params);
    state.ResumeTiming();
  }
}

// The items of a pure pass, placed once: the panel's sizes, every item placed, no rule.
std::vector<flow::FlowItem> PlacedItems(const FlowCase& c, size_t n) {
  Sizes sizes = MakeSizes(n, c.randomSizes);
  std::vector<flow::FlowItem> items(n);
  for (size_t i = 0; i < n; ++i) {
    items[i].width = sizes.width[i];
    items[i].height = sizes.height[i];
    items[i].kind = flow::ItemKind::kPlaced;
  }
  return items;
}

// The whole pass of the engine itself, with the area nudged as in Pass.
void EnginePass(benchmark::State& state, const FlowCase& c, size_t n) {
  flow::FlowEngine engine;
  engine.assign(PlacedItems(c, n));
  flow::FlowParams params{.area = Nudged(c.style, 0)};
  engine.place(params);
  int32_t d = 0;
  for (auto _ : state) {
    d ^= 1;
    params.area = Nudged(c.style, d);
    benchmark::DoNotOptimize(engine.place(params).rowCount);
  }
  Count(state, n);
}

// The pure pass of version 1.0 over its items, with the area nudged as in Pass.
void PurePass(benchmark::State& state, const FlowCase& c, size_t n) {
  std::vector<flow::FlowItem> items = PlacedItems(c, n);
  flow::FlowParams params{.area = Nudged(c.style, 0)};
  flow::FlowPassBuffers buffers;
  flow::LayOutFlow(params, items, &buffers);
  int32_t d = 0;
  for (auto _ : state) {
    d ^= 1;
    params.area = Nudged(c.style, d);
    benchmark::DoNotOptimize(flow::LayOutFlow(params, items, &buffers).rowCount);
  }
  Count(state, n);
}

// Qt's example loop over plain rectangles, on the same sizes.
void QtLoop(benchmark::State& state, const FlowCase& c, size_t n) {
  RectFlowLoop loop;
  Sizes sizes = MakeSizes(n, c.randomSizes);
  loop.items.resize(n);
  for (size_t i = 0; i < n; ++i) loop.items[i] = {sizes.width[i], sizes.height[i], 0, 0, 0, 0};
  // Same placements as the panel, or the figure means nothing.
  loop.Run(kPanelWidth);
  const auto& buttons = SharedPanel(c, n).Buttons();
  for (size_t i = 0; i < n; ++i)
    if (buttons[i]->Left() != loop.items[i].left || buttons[i]->Top() != loop.items[i].top) {
      state.SkipWithError("the Qt example loop places the controls differently from the panel");
      return;
    }
  for (auto _ : state) {
    loop.Run(kPanelWidth);
    benchmark::DoNotOptimize(loop.items.data());
    benchmark::ClobberMemory();
  }
  Count(state, n);
}

// Both references must reproduce the panel's placements, or their figures mean nothing.
bool SamePlacements(HeadlessPanel& model, const FloorPass& floor,
                    const std::vector<SimpleFlowLayout::Rect>& rects) {
  const auto& buttons = model.Buttons();
  for (size_t i = 0; i < buttons.size(); ++i) {
    const tk::TButton* b = buttons[i];
    if (b->Left() != floor.left[i] || b->Top() != floor.top[i]) return false;
    if (b->Left() != rects[i].left || b->Top() != rects[i].top) return false;
  }
  return true;
}

void Floor(benchmark::State& state, const FlowCase& c, size_t n) {
  FloorPass floor;
  Sizes sizes = MakeSizes(n, c.randomSizes);
  floor.width = std::move(sizes.width);
  floor.height = std::move(sizes.height);
  for (auto _ : state) {
    floor.Run(kPanelWidth);
    benchmark::DoNotOptimize(floor.left.data());
    benchmark::DoNotOptimize(floor.top.data());
    benchmark::ClobberMemory();
  }
  Count(state, n);
}

void Simple(benchmark::State& state, const FlowCase& c, size_t n) {
  HeadlessPanel& model = SharedPanel(c, n);
  SimpleFlowLayout layout;
  for (tk::TControl* child : model.Panel().Children()) layout.AddControl(child);
  FloorPass floor;
  Sizes sizes = MakeSizes(n, c.randomSizes);
  floor.width = std::move(sizes.width);
  floor.height = std::move(sizes.height);
  floor.Run(kPanelWidth);
  if (!SamePlacements(model, floor, layout.Run(kPanelWidth))) {
    state.SkipWithError("the references place the controls differently from the panel");
    return;
  }
  for (auto _ : state) {
    std::vector<SimpleFlowLayout::Rect> rects = layout.Run(kPanelWidth);
    benchmark::DoNotOptimize(rects.data());
    benchmark::ClobberMemory();
  }
  Count(state, n);
}

// Iterations for the set-up and tear-down cases, which build a whole panel every time.
benchmark::IterationCount BuildIterations(size_t n) {
  return static_cast<benchmark::IterationCount>(std::max<size_t>(3, 2'000'000 / n));
}

// Creating the buttons, parenting them one by one (one re-layout bracket) and the first pass.
void Setup(benchmark::State& state, const FlowCase& c, size_t n) {
  ReleaseSharedPanel();
  for (auto _ : state) {
    auto model = std::make_unique<HeadlessPanel>(c, n);
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
  }
  Count(state, n);
}

// Freeing the root that owns the panel and its buttons.
void Teardown(benchmark::State& state, const FlowCase& c, size_t n) {
  ReleaseSharedPanel();
  for (auto _ : state) {
    state.PauseTiming();
    auto model = std::make_unique<HeadlessPanel>(c, n);
    state.ResumeTiming();
    model.reset();
  }
  Count(state, n);
}

void Register(size_t maxN) {
  using Fn = void (*)(benchmark::State&, const FlowCase&, size_t);
  auto reg = [](const std::string& family, Fn fn, const FlowCase& c, size_t n) {
    return benchmark::RegisterBenchmark((family + "/" + c.name + "/" + std::to_string(n)).c_str(),
                                        [fn, c, n](benchmark::State& s) { fn(s, c, n); })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
  };
  for (const FlowCase& c : Cases()) {
    for (size_t n : kCounts) {
      if (n > maxN) continue;
      reg("pass", Pass, c, n);
      if (c.name == "uniform" || c.name == "random") {
        reg("simple", Simple, c, n);
        reg("floor", Floor, c, n);
        reg("qtloop", QtLoop, c, n);
        reg("engine", EnginePass, c, n);
        reg("pure", PurePass, c, n);
      }
      if (c.name == "uniform") {
        reg("relayout", Relayout, c, n);
        reg("resize", Resize, c, n);
        if (n >= 10'000 && n <= 100'000) {
          using namespace std::placeholders;
          const std::pair<const char*, Edit> edits[] = {
              {"last", Edit::kLast}, {"middle", Edit::kMiddle}, {"shift", Edit::kShift}};
          for (const auto& [name, edit] : edits) {
            for (const bool continued : {true, false}) {
              FlowCase named = c;
              named.name = std::string(name) + (continued ? "/reflow" : "/whole");
              const Edit e = edit;
              benchmark::RegisterBenchmark(
                  ("edit/" + named.name + "/" + std::to_string(n)).c_str(),
                  [c, n, e, continued](benchmark::State& st) { ReflowOne(st, c, n, e, continued); })
                  ->Unit(benchmark::kMicrosecond)
                  ->UseRealTime();
            }
          }
          for (const bool continued : {true, false})
            benchmark::RegisterBenchmark(
                ("edit/appendmodel/" + std::string(continued ? "reflow" : "whole") + "/" +
                 std::to_string(n))
                    .c_str(),
                [c, n, continued](benchmark::State& st) { ReflowAppendModel(st, c, n, continued); })
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
          for (const bool continued : {true, false})
            benchmark::RegisterBenchmark(
                ("edit/append/" + std::string(continued ? "reflow" : "whole") + "/" +
                 std::to_string(n))
                    .c_str(),
                [c, n, continued](benchmark::State& st) { ReflowAppend(st, c, n, continued); })
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
      }
    }
  }
  if (maxN >= 1'000'000)
    benchmark::RegisterBenchmark("engine/insert/1000000",
                                 [](benchmark::State& s) { EngineInsert(s, 1'000'000); })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
  FlowCase stored = Cases().front();
  stored.name = "stored";
  stored.storedList = true;
  for (const FlowCase& c : {Cases().front(), stored}) {
    for (size_t n : kCounts) {
      if (n > maxN) continue;
      reg("setup", Setup, c, n)->Iterations(BuildIterations(n));
      reg("teardown", Teardown, c, n)->Iterations(BuildIterations(n));
    }
  }
}

MemoryFigures MeasureMemory(size_t n) {
  ReleaseSharedPanel();
  MemoryFigures m;
  m.count = n;
  const size_t before = HeapBytesInUse();
  {
    HeadlessPanel model(Cases().front(), n);
    m.bytesPerControl = static_cast<double>(HeapBytesInUse() - before) / static_cast<double>(n);
  }
  m.entryBytes = sizeof(flow::TFlowPanelControl);
  m.buttonBytes = sizeof(tk::TButton);
  m.itemBytes = sizeof(flow::FlowItem);
  return m;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  bool ok = false;
  const size_t maxN = bench::InitializeWithMaxN(argc, argv, bench::kCounts.back(), ok);
  if (!ok) return 1;
  bench::Register(maxN);
  bench::Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  bench::ReleaseSharedPanel();
  bench::PrintRatioTable(recorder, bench::MeasureMemory(std::min<size_t>(maxN, 100'000)));
  benchmark::Shutdown();
  return 0;
}
