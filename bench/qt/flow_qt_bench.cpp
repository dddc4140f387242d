// Re-layout through the Qt backend on Qt's offscreen platform, N = 1e2..1e4 push buttons,
// against plain setGeometry loops over the same widgets and Qt's own no-move re-layout.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_panel.h"
#include "bench/qt/counting_backend.h"
#include "bench/support/recorder.h"
#include "bench/support/timed.h"
#include "toolkit/controls/application.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"
#include "toolkit/qt/form_peer.h"
#include "toolkit/qt/qt_backend.h"

namespace bench {
namespace {

constexpr std::array<size_t, 3> kCounts = {100, 1'000, 10'000};
// Buttons in the scrolling form, most of them far outside its viewport.
constexpr std::array<size_t, 3> kScrollCounts = {1'000, 10'000, 100'000};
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

// n 75x25 push buttons owned by form, put into panel under one re-layout bracket.
std::vector<tk::TButton*> AddButtons(tk::TForm& form, tk::TWinControl& panel, size_t n) {
  std::vector<tk::TButton*> buttons;
  tk::TWinControl::RelayoutGuard suspended(panel);
  for (size_t i = 0; i < n; ++i) {
    auto* b = new tk::TButton(&form);
    b->SetCaption("Button");
    b->SetBounds(0, 0, 75, 25);
    b->SetParent(&panel);
    buttons.push_back(b);
  }
  return buttons;
}

std::vector<QWidget*> WidgetsOf(const std::vector<tk::TButton*>& buttons) {
  std::vector<QWidget*> widgets;
  for (const tk::TButton* b : buttons) widgets.push_back(CountingBackend::ButtonWidget(*b));
  return widgets;
}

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
    buttons_ = AddButtons(*form_, *panel_, n);
    panel_->SetParent(form_);
    form_->Show();
    Settle();
    widgets_ = WidgetsOf(buttons_);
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

// Our re-layout that moves every button (the panel narrowed and widened in turn), interleaved
// with the same native work done by a plain loop: the panel's widget resized, then every
// button's setGeometry with the rectangle the pass computed. Qt's cost of a move drifts, so the
// two take turns: each iteration is one of ours (model to the other width) and two of the plain
// loop (widgets there and back). Qt paints what they left every few iterations, untimed; a
// paint between every two would leave the caches cold for whichever comes next. The
// benchmark's time is ours; the plain loop's is kept for the table.
struct ResizeFigures {
  double oursNs = 0, plainNs = 0, floorNs = 0;
  uint64_t ours = 0, plain = 0, floor = 0;
};
std::map<size_t, ResizeFigures> g_resize;

void Resize(benchmark::State& state, size_t n) {
  QtPanel& m = Shared(n);
  // The widgets' places after each re-layout (posted: run before the widgets are read).
  m.Panel().SetBounds(0, 0, kNarrow, kHeight);
  tk::RunPostedRelayouts();
  const std::vector<QRect> narrowRects = m.Geometries();
  m.Panel().SetBounds(0, 0, kWidth, kHeight);
  tk::RunPostedRelayouts();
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
    // The request is posted: the re-layout it asks for runs inside the timed part.
    const double ours = Timed([&] {
      m.Panel().SetBounds(0, 0, narrow ? kNarrow : kWidth, kHeight);
      tk::RunPostedRelayouts();
    });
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
  tk::RunPostedRelayouts();
  if (!m.InStep()) state.SkipWithError("widgets and model differ after the re-layouts");
  Count(state, n);
}

// A shown form that scrolls automatically, its content a frameless flow panel filling the
// client area and as tall as its rows need (rows left to right) of n buttons: 25 a row at the wide
// client width, 24 at the narrow one, so that a resize moves every button after the first row,
// while about a thousand of them fit in the viewport.
class ScrollingForm {
 public:
  // Shown: with its widgets; else the model alone.
  ScrollingForm(size_t n, bool shown) {
    form_ = new CodeForm(g_app);
    form_->SetAutoScroll(true);
    form_->SetBounds(0, 0, kWidth, kHeight);
    panel_ = new BenchPanel(form_);
    panel_->SetBevelOuter(tk::bvNone);
    panel_->SetAlign(tk::alClient);
    panel_->SetParent(form_);
    buttons_ = AddButtons(*form_, *panel_, n);
    if (!shown) return;
    form_->Show();
    Settle();
    widgets_ = WidgetsOf(buttons_);
    panelWidget_ = tk::qt::WidgetOf(*panel_);
  }
  ~ScrollingForm() {
    delete form_;
    Settle();
  }
  ScrollingForm(const ScrollingForm&) = delete;
  ScrollingForm& operator=(const ScrollingForm&) = delete;

  tk::TForm& Form() { return *form_; }
  QWidget* PanelWidget() const { return panelWidget_; }
  const std::vector<QWidget*>& Widgets() const { return widgets_; }
  // The model's rectangle of every button, and the panel's.
  std::vector<QRect> ModelRects() const {
    std::vector<QRect> out;
    for (const tk::TButton* b : buttons_)
      out.emplace_back(b->Left(), b->Top(), b->Width(), b->Height());
    return out;
  }
  QRect PanelRect() const {
    return {panel_->Left(), panel_->Top(), panel_->Width(), panel_->Height()};
  }
  // Every widget that meets the viewport stands where its button does in the model.
  bool SeenInStep() const {
    const tk::TRect c = form_->ClientRect();
    const QRect view(c.left, c.top, static_cast<int>(c.Width()), static_cast<int>(c.Height()));
    for (size_t i = 0; i < buttons_.size(); ++i) {
      const tk::TButton* b = buttons_[i];
      const QRect model(b->Left(), b->Top(), b->Width(), b->Height());
      const QRect native = widgets_[i]->geometry();
      const bool seen = native.translated(panelWidget_->pos()).intersects(view) ||
                        model.translated(panelWidget_->pos()).intersects(view);
      if (seen && native != model) return false;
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

// A resize of the scrolling form (wide and narrow in turn), which moves every button in the
// model and only those near the viewport natively, against a plain loop that moves the panel's
// widget and every button's widget to the same places. Timed like Resize.
std::map<size_t, ResizeFigures> g_scrollResize;

void ScrollResize(benchmark::State& state, size_t n) {
  g_panel.reset();
  ScrollingForm m(n, true);
  m.Form().NativeClientResized(kNarrow, kHeight);
  const std::vector<QRect> narrowRects = m.ModelRects();
  const QRect narrowPanel = m.PanelRect();
  m.Form().NativeClientResized(kWidth, kHeight);
  const std::vector<QRect> wideRects = m.ModelRects();
  const QRect widePanel = m.PanelRect();
  Settle();
  const std::vector<QWidget*>& widgets = m.Widgets();
  QWidget* panel = m.PanelWidget();
  auto plainTo = [&](bool narrow) {
    panel->setGeometry(narrow ? narrowPanel : widePanel);
    const std::vector<QRect>& rects = narrow ? narrowRects : wideRects;
    for (size_t i = 0; i < widgets.size(); ++i) widgets[i]->setGeometry(rects[i]);
  };
  // The floor of moving only what can be seen: the viewport resized and the widgets whose place
  // meets the viewport grown by one viewport on every side moved, by a plain loop.
  // (The viewport stands for the window: resizing the window would reach the model.)
  QWidget* viewport = static_cast<tk::qt::FormPeer*>(m.Form().Peer())->Window().Viewport();
  const QRect reach(-kWidth, -kHeight, 3 * kWidth, 3 * kHeight);
  std::vector<size_t> near;
  for (size_t i = 0; i < widgets.size(); ++i)
    if (narrowRects[i].translated(narrowPanel.topLeft()).intersects(reach) ||
        wideRects[i].translated(widePanel.topLeft()).intersects(reach))
      near.push_back(i);
  auto floorTo = [&](bool narrow) {
    viewport->resize(narrow ? kNarrow : kWidth, kHeight);
    panel->setGeometry(narrow ? narrowPanel : widePanel);
    const std::vector<QRect>& rects = narrow ? narrowRects : wideRects;
    for (size_t i : near) widgets[i]->setGeometry(rects[i]);
  };
  ResizeFigures& f = g_scrollResize[n];
  const uint64_t before = g_backend->ButtonGeometryCalls();
  bool narrow = false;
  for (auto _ : state) {
    narrow = !narrow;
    const double ours =
        Timed([&] { m.Form().NativeClientResized(narrow ? kNarrow : kWidth, kHeight); });
    state.SetIterationTime(ours * 1e-9);
    f.oursNs += ours;
    ++f.ours;
    state.PauseTiming();
    // The plain loop leaves every widget at the same place as ours would have: back to the
    // model's places when it is done, so that ours starts from its own state again.
    for (bool to : {!narrow, narrow}) {
      f.plainNs += Timed([&] { plainTo(to); });
      ++f.plain;
    }
    Settle();
    for (bool to : {!narrow, narrow}) {
      f.floorNs += Timed([&] { floorTo(to); });
      ++f.floor;
    }
    Settle();
    state.ResumeTiming();
  }
  NoteCalls("qtscroll/ours", n, g_backend->ButtonGeometryCalls() - before, state);
  if (!m.SeenInStep()) state.SkipWithError("seen widgets and model differ after the resizes");
  Count(state, n);
}

// The same resizes of the scrolling form without widgets: the model's share of ours.
void ScrollResizeModel(benchmark::State& state, size_t n) {
  g_panel.reset();
  ScrollingForm m(n, false);
  bool narrow = false;
  for (auto _ : state) {
    narrow = !narrow;
    m.Form().NativeClientResized(narrow ? kNarrow : kWidth, kHeight);
  }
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
  for (size_t n : kScrollCounts) {
    auto* b = benchmark::RegisterBenchmark(("qtscroll/ours/" + std::to_string(n)).c_str(),
                                           [n](benchmark::State& s) { ScrollResize(s, n); });
    b->Unit(benchmark::kMicrosecond)->Iterations(QtIterations(n))->UseManualTime();
    b = benchmark::RegisterBenchmark(("qtscroll/model/" + std::to_string(n)).c_str(),
                                     [n](benchmark::State& s) { ScrollResizeModel(s, n); });
    b->Unit(benchmark::kMicrosecond)->Iterations(QtIterations(n))->UseRealTime();
  }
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
  return n == 100 ? "1e2" : n == 1'000 ? "1e3" : n == 10'000 ? "1e4" : "1e5";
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
  std::printf("\nResize of a scrolling form, one run (us per resize)\n");
  std::printf("%-4s %12s %12s %9s %12s %12s %12s %9s\n", "N", "ours", "setGeom", "ratio", "calls",
              "model", "floor", "/floor");
  for (size_t n : kScrollCounts) {
    const ResizeFigures& f = g_scrollResize[n];
    if (f.ours == 0 || f.plain == 0) continue;
    const double ours = f.oursNs / static_cast<double>(f.ours) / 1e3;
    const double plain = f.plainNs / static_cast<double>(f.plain) / 1e3;
    const double calls = g_nativeCalls["qtscroll/ours"][n];
    const auto model = r.NsPerIteration("qtscroll/model", n);
    const double floor = f.floorNs / static_cast<double>(std::max<uint64_t>(1, f.floor)) / 1e3;
    std::printf("%-4s %12.1f %12.1f %9.3f %12.1f %s %12.1f %9.2f\n", Label(n).c_str(), ours, plain,
                ours / plain, calls,
                Cell(model ? std::optional<double>(*model / 1e3) : std::nullopt, 12, 1).c_str(),
                floor, ours / floor);
    char buf[200];
    if (n >= 10'000 && ours / plain > 0.1) {
      std::snprintf(buf, sizeof buf,
                    "scrolling resize at %s: ours / setGeometry loop %.3f (target <= 0.1)",
                    Label(n).c_str(), ours / plain);
      misses.push_back(buf);
    }
  }
  std::printf(
      "  ours: a resize of the form (the model moves every button, natively only those near\n"
      "  the viewport); setGeom: the panel's widget and every button's widget moved to the\n"
      "  same places by a plain setGeometry loop; calls: native geometry calls per resize;\n"
      "  model: the same resize of the model alone, without widgets; floor: the viewport\n"
      "  resized and the widgets within one viewport of the viewport moved by a plain loop.\n");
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
