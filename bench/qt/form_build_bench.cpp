// A shown toolkit form filled with N buttons and freed again, N = 1e3..1e5, against the same
// push buttons in a plain shown Qt widget. Built: from the first button created until Qt has
// handled what the creation queued; destroyed: from freeing the form (the widget) until Qt has
// handled what that queued. Each figure is the median of a few runs; the ratios are per N, and
// the growth column divides the time per button at N by the one at 1e3 (linear: about 1).
#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/timed.h"
#include "flowpanel/flow_panel.h"
#include "toolkit/controls/application.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"
#include "toolkit/qt/qt_backend.h"

namespace {

constexpr std::array<size_t, 3> kCounts = {1'000, 10'000, 100'000};
constexpr int kWidth = 1900, kHeight = 1000;

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class CodeForm : public tk::TForm {
 public:
  explicit CodeForm(tk::TComponent* owner) : tk::TForm(owner, CreateNewTag{}) {}
};

struct Figures {
  double built = 0, destroyed = 0;  // ns
};

// The toolkit's form: shown, a flow panel filling its client area, the buttons owned by the
// form and parented to the panel one by one, as a program adds them at run time.
Figures Toolkit(tk::TApplication& app, size_t n) {
  auto* form = new CodeForm(&app);
  form->SetAutoScroll(true);
  form->SetBounds(0, 0, kWidth, kHeight);
  auto* panel = new flow::TFlowPanel(form);
  panel->SetBevelOuter(tk::bvNone);
  panel->SetAlign(tk::alClient);
  panel->SetParent(form);
  form->Show();
  Settle();
  Figures f;
  f.built = bench::Timed([&] {
    for (size_t i = 0; i < n; ++i) {
      auto* b = new tk::TButton(form);
      b->SetCaption("Button");
      b->SetBounds(0, 0, 75, 25);
      b->SetParent(panel);
    }
    Settle();
  });
  f.destroyed = bench::Timed([&] {
    delete form;
    Settle();
  });
  return f;
}

// The same push buttons in a plain widget, each placed where the flow would put it: created
// into the widget before it is shown, as a plain Qt program builds its window, or into the
// widget shown first (as the toolkit's form is here).
Figures PlainQt(size_t n, bool shownFirst) {
  auto* window = new QWidget;
  window->resize(kWidth, kHeight);
  if (shownFirst) {
    window->show();
    Settle();
  }
  Figures f;
  constexpr int perRow = kWidth / 75;
  f.built = bench::Timed([&] {
    for (size_t i = 0; i < n; ++i) {
      auto* b = new QPushButton("Button", window);
      b->setGeometry(static_cast<int>(i % perRow) * 75, static_cast<int>(i / perRow) * 25, 75, 25);
      b->show();
    }
    if (!shownFirst) window->show();
    Settle();
  });
  f.destroyed = bench::Timed([&] {
    delete window;
    Settle();
  });
  return f;
}

template <class Run>
Figures Median(int runs, Run&& run) {
  std::vector<double> built, destroyed;
  for (int r = 0; r < runs; ++r) {
    const Figures f = run();
    built.push_back(f.built);
    destroyed.push_back(f.destroyed);
  }
  auto mid = [](std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  return {mid(built), mid(destroyed)};
}

std::string Label(size_t n) {
  return n == 1'000 ? "1e3" : n == 10'000 ? "1e4" : "1e5";
}

}  // namespace

// form_build_bench [largest N]
int main(int argc, char** argv) {
  const size_t maxN = argc > 1 ? std::stoul(argv[1]) : kCounts.back();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  const auto qt = tk::qt::CreateQtBackend("form_build_bench");
  tk::SetCurrentBackend(qt.get());
  std::vector<std::string> misses;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  {
    tk::TApplication app(nullptr);
    std::printf("A shown form of N buttons built and destroyed (ms; ns per button in brackets)\n");
    std::printf("%-4s %15s %15s %6s %6s %15s | %15s %15s %6s %6s\n", "N", "built", "Qt built",
                "ratio", "growth", "Qt into shown", "destroyed", "Qt destr", "ratio", "growth");
    double firstBuilt = 0, firstDestroyed = 0;
    for (size_t n : kCounts) {
      if (n > maxN) break;
      const int runs = n >= 100'000 ? 1 : 3;
      const Figures ours = Median(runs, [&] { return Toolkit(app, n); });
      const Figures plain = Median(runs, [&] { return PlainQt(n, false); });
      // Qt's own cost of showing each button into a shown window grows with the count.
      const Figures shown =
          n <= 10'000 ? Median(runs, [&] { return PlainQt(n, true); }) : Figures{};
      const double nn = static_cast<double>(n);
      if (n == kCounts.front()) {
        firstBuilt = ours.built / nn;
        firstDestroyed = ours.destroyed / nn;
      }
      const double builtRatio = ours.built / plain.built;
      const double destroyedRatio = ours.destroyed / plain.destroyed;
      auto cell = [nn](double ns) {
        char buf[32];
        if (ns == 0)
          std::snprintf(buf, sizeof buf, "%15s", "-");
        else
          std::snprintf(buf, sizeof buf, "%8.1f(%6.0f)", ns / 1e6, ns / nn);
        return std::string(buf);
      };
      std::printf("%-4s %s %s %6.2f %6.2f %s | %s %s %6.2f %6.2f\n", Label(n).c_str(),
                  cell(ours.built).c_str(), cell(plain.built).c_str(), builtRatio,
                  ours.built / nn / firstBuilt, cell(shown.built).c_str(),
                  cell(ours.destroyed).c_str(), cell(plain.destroyed).c_str(), destroyedRatio,
                  ours.destroyed / nn / firstDestroyed);
      char buf[160];
      if (builtRatio > 2) {
        std::snprintf(buf, sizeof buf, "built at %s: %.2fx plain Qt (target <= 2)",
                      Label(n).c_str(), builtRatio);
        misses.push_back(buf);
      }
      if (n > kCounts.front() && ours.destroyed / nn / firstDestroyed > 2) {
        std::snprintf(buf, sizeof buf,
                      "destroyed at %s: %.2fx the time per button at 1e3 (target: linear)",
                      Label(n).c_str(), ours.destroyed / nn / firstDestroyed);
        misses.push_back(buf);
      }
    }
    std::printf(
        "  built: the buttons created into the shown form's flow panel and Qt's queue handled;\n"
        "  Qt built: the same push buttons created into a plain widget, placed, and the widget\n"
        "  shown; Qt into shown: the same into the widget shown first; destroyed: the form\n"
        "  (the widget) freed and Qt's queue handled; growth: ns per button / at 1e3.\n");
  }
  std::printf("\nTargets not met: %s\n", misses.empty() ? "none" : "");
  for (const std::string& m : misses) std::printf("  %s\n", m.c_str());
  tk::SetCurrentBackend(nullptr);
  return 0;
}
