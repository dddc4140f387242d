// The Qt flow layout's setGeometry on Qt's offscreen platform, N = 1e2..1e4 plain widgets of
// 75 x 25, against Qt's example flow layout (re-created in example_flow_layout.h) and
// QGridLayout on the same widgets when nothing moves, and against a bare setGeometry loop when
// every widget moves.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QGridLayout>
#include <QWidget>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/qtflow/example_flow_layout.h"
#include "bench/support/recorder.h"
#include "bench/support/timed.h"
#include "qtflow/flowlayout.h"

namespace bench {
namespace {

constexpr std::array<size_t, 3> kCounts = {100, 1'000, 10'000};
constexpr int kWidth = 1900, kGap = 6, kColumns = 23;  // 23 of 75 + 6 fit in 1900

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

enum class Kind { kOurs, kExample, kGrid };

// A shown window of n widgets; the layout under test is made in turn over the same widgets.
class Widgets {
 public:
  explicit Widgets(size_t n) {
    window_.setAttribute(Qt::WA_DontShowOnScreen);
    for (size_t i = 0; i < n; ++i) {
      auto* w = new QWidget(&window_);
      w->setFixedSize(75, 25);
      widgets_.push_back(w);
    }
    window_.resize(kWidth, 1000);
    window_.show();
    Use(Kind::kOurs);
    height_ = ours_->heightForWidth(kWidth) + 50;
  }

  // Replaces the window's layout by one of the kind, holding every widget in order.
  QLayout& Use(Kind kind) {
    delete window_.layout();
    ours_ = nullptr;
    QLayout* l = nullptr;
    switch (kind) {
      case Kind::kOurs: {
        ours_ = new flow::FlowLayout(&window_);
        ours_->setSpacing(kGap);
        for (QWidget* w : widgets_) ours_->addWidget(w);
        l = ours_;
        break;
      }
      case Kind::kExample: {
        auto* e = new ExampleFlowLayout(&window_, kGap);
        for (QWidget* w : widgets_) e->addWidget(w);
        l = e;
        break;
      }
      case Kind::kGrid: {
        auto* g = new QGridLayout(&window_);
        g->setSpacing(kGap);
        const int n = static_cast<int>(widgets_.size());
        for (int i = 0; i < n; ++i) g->addWidget(widgets_[i], i / kColumns, i % kColumns);
        // Extra room goes to an empty last row and column, so a taller area moves nothing.
        g->setRowStretch((n + kColumns - 1) / kColumns, 1);
        g->setColumnStretch(kColumns, 1);
        l = g;
        break;
      }
    }
    l->setContentsMargins(0, 0, 0, 0);
    l->setSizeConstraint(QLayout::SetNoConstraint);
    // The window lays the new layout out at its own size first; the cases then use theirs.
    Settle();
    l->setGeometry(QRect(0, 0, kWidth, height_ > 0 ? height_ : 1000));
    Settle();
    return *l;
  }

  int Height() const { return height_; }
  const std::vector<QWidget*>& List() const { return widgets_; }
  std::vector<QRect> Geometries() const {
    std::vector<QRect> out;
    for (const QWidget* w : widgets_) out.push_back(w->geometry());
    return out;
  }

 private:
  QWidget window_;
  std::vector<QWidget*> widgets_;
  flow::FlowLayout* ours_ = nullptr;
  int height_ = 0;
};

std::unique_ptr<Widgets> g_widgets;
size_t g_count = 0;

Widgets& Shared(size_t n) {
  if (!g_widgets || g_count != n) {
    g_widgets.reset();
    Settle();
    g_widgets = std::make_unique<Widgets>(n);
    g_count = n;
  }
  return *g_widgets;
}

void Count(benchmark::State& state, size_t n) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}

// setGeometry with nothing moving: the area one pixel taller and back in turn, which rows
// that run downward (and a grid whose extra room goes to an empty row) do not depend on.
void NoMove(benchmark::State& state, size_t n, Kind kind) {
  Widgets& w = Shared(n);
  QLayout& l = w.Use(kind);
  const std::vector<QRect> before = w.Geometries();
  bool taller = false;
  for (auto _ : state) {
    taller = !taller;
    l.setGeometry(QRect(0, 0, kWidth, w.Height() + (taller ? 1 : 0)));
  }
  Settle();
  if (w.Geometries() != before) state.SkipWithError("a widget moved");
  Count(state, n);
}

// Our setGeometry called again with the same rectangle.
void SameRect(benchmark::State& state, size_t n) {
  Widgets& w = Shared(n);
  QLayout& l = w.Use(Kind::kOurs);
  const QRect r(0, 0, kWidth, w.Height());
  l.setGeometry(r);
  for (auto _ : state) l.setGeometry(r);
  Count(state, n);
}

// Every widget moving: the area one pixel to the right and back in turn. Each iteration is one
// of our calls and two runs of a bare loop setting every widget's rectangle (there and back),
// taking turns as Qt's cost of a move drifts; Qt handles what they queued every few
// iterations, untimed.
struct MoveFigures {
  double oursNs = 0, bareNs = 0;
  uint64_t ours = 0, bare = 0;
};
std::map<size_t, MoveFigures> g_moves;

void MoveAll(benchmark::State& state, size_t n) {
  Widgets& w = Shared(n);
  QLayout& l = w.Use(Kind::kOurs);
  const auto rectAt = [&](int x) { return QRect(x, 0, kWidth, w.Height()); };
  l.setGeometry(rectAt(1));
  const std::vector<QRect> right = w.Geometries();
  l.setGeometry(rectAt(0));
  const std::vector<QRect> left = w.Geometries();
  Settle();
  const std::vector<QWidget*>& list = w.List();
  auto bareTo = [&](bool toRight) {
    const std::vector<QRect>& rects = toRight ? right : left;
    for (size_t i = 0; i < list.size(); ++i) list[i]->setGeometry(rects[i]);
  };
  MoveFigures& f = g_moves[n];
  bool atRight = false;
  auto bareThereAndBack = [&] {
    for (bool to : {!atRight, atRight}) {
      f.bareNs += Timed([&] { bareTo(to); });
      ++f.bare;
    }
  };
  for (auto _ : state) {
    // Ours goes first in every other iteration, so that neither side always follows the other.
    const bool oursFirst = f.ours % 2 == 0;
    if (!oursFirst) bareThereAndBack();
    atRight = !atRight;
    const double ours = Timed([&] { l.setGeometry(rectAt(atRight ? 1 : 0)); });
    state.SetIterationTime(ours * 1e-9);
    f.oursNs += ours;
    ++f.ours;
    if (oursFirst) bareThereAndBack();
    if (f.ours % 8 == 0) Settle();
  }
  Settle();
  if (w.Geometries() != (atRight ? right : left)) state.SkipWithError("widgets out of place");
  Count(state, n);
}

benchmark::IterationCount Iterations(size_t n) {
  return static_cast<benchmark::IterationCount>(std::max<size_t>(20, 200'000 / n));
}

void Register() {
  for (size_t n : kCounts) {
    auto add = [n](const std::string& name, auto fn) {
      auto* b = benchmark::RegisterBenchmark((name + "/" + std::to_string(n)).c_str(),
                                             [fn, n](benchmark::State& s) { fn(s, n); });
      b->Unit(benchmark::kMicrosecond)->Iterations(Iterations(n));
      return b;
    };
    add("nomove/ours", [](benchmark::State& s, size_t k) {
      NoMove(s, k, Kind::kOurs);
    })->UseRealTime();
    add("nomove/example", [](benchmark::State& s, size_t k) {
      NoMove(s, k, Kind::kExample);
    })->UseRealTime();
    add("nomove/grid", [](benchmark::State& s, size_t k) {
      NoMove(s, k, Kind::kGrid);
    })->UseRealTime();
    add("same/ours", SameRect)->UseRealTime();
    add("move/ours", MoveAll)
        ->Iterations(std::max<benchmark::IterationCount>(60, Iterations(n)))
        ->UseManualTime();
  }
}

std::string Label(size_t n) {
  return n == 100 ? "1e2" : n == 1'000 ? "1e3" : "1e4";
}

void PrintTable(const Recorder& r) {
  std::vector<std::string> misses;
  std::printf("\nQt flow layout setGeometry on the offscreen platform, one run (ns per widget)\n");
  std::printf("%-4s %9s %9s %9s %8s %8s %9s | %9s %9s %9s\n", "N", "ours", "example", "grid",
              "ex/ours", "gr/ours", "same", "move", "bare", "overhead");
  for (size_t n : kCounts) {
    const auto ours = r.NsPerControl("nomove/ours", n);
    const auto example = r.NsPerControl("nomove/example", n);
    const auto grid = r.NsPerControl("nomove/grid", n);
    const auto same = r.NsPerControl("same/ours", n);
    const MoveFigures& f = g_moves[n];
    const auto perWidget = [n](double ns, uint64_t calls) {
      return calls == 0
                 ? std::nullopt
                 : std::optional<double>(ns / static_cast<double>(calls) / static_cast<double>(n));
    };
    const auto move = perWidget(f.oursNs, f.ours);
    const auto bare = perWidget(f.bareNs, f.bare);
    const auto overhead = Ratio(move, bare);
    const auto exRatio = Ratio(example, ours);
    const auto grRatio = Ratio(grid, ours);
    std::printf(
        "%-4s %s %s %s %s %s %s | %s %s %s%%\n", Label(n).c_str(), Cell(ours).c_str(),
        Cell(example).c_str(), Cell(grid).c_str(), Cell(exRatio, 8, 1).c_str(),
        Cell(grRatio, 8, 1).c_str(), Cell(same, 9, 3).c_str(), Cell(move).c_str(),
        Cell(bare).c_str(),
        Cell(overhead ? std::optional<double>((*overhead - 1) * 100) : std::nullopt, 8, 1).c_str());
    char buf[200];
    for (const auto& [name, ratio] : {std::pair{"example", exRatio}, std::pair{"grid", grRatio}})
      if (n >= 1'000 && ratio && *ratio < 10) {
        std::snprintf(buf, sizeof buf, "nothing moving at %s: %s / ours %.1f (target >= 10)",
                      Label(n).c_str(), name, *ratio);
        misses.push_back(buf);
      }
    if (overhead && *overhead > 1.10) {
      std::snprintf(buf, sizeof buf,
                    "every widget moving at %s: %.1f%% over the bare loop (target <= 10%%)",
                    Label(n).c_str(), (*overhead - 1) * 100);
      misses.push_back(buf);
    }
  }
  std::printf(
      "  ours, example, grid: setGeometry with nothing moving (the area a pixel taller and\n"
      "  back) by our FlowLayout, the re-created Qt example flow layout and a QGridLayout of\n"
      "  23 columns, all on the same widgets; ex/ours, gr/ours: their ratios to ours; same:\n"
      "  ours called again with the same rectangle. move: ours moving every widget (the area\n"
      "  a pixel to the right and back); bare: the same moves as a loop of QWidget::setGeometry;\n"
      "  overhead: move / bare - 1.\n");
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
  bench::Register();
  bench::Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  bench::PrintTable(recorder);
  bench::g_widgets.reset();
  benchmark::Shutdown();
  return 0;
}
