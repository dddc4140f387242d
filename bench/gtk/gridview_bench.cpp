// GTK 4's GtkGridView against the same cases as flowview_bench's page scroll and width change:
// a GtkStringList of N names ("tile 0", ...) with a label factory, 75 x 25 tiles (the theme's
// padding and spacing set to 0, as the Qt views have them), a 1000 x 700 view with its vertical
// scroll bar always shown, on a software renderer (run it with GDK_BACKEND=x11 and
// GSK_RENDERER=cairo on Xvfb, which main sets when they are unset). Each case times its change
// plus the frame it asks for, from the frame clock's update phase to the end of its after-paint
// with the X server synchronised (the frame drawn); the clock's wait for the next frame time is
// not counted. Layout-only cases count the layout phase alone.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::array<guint, 4> kCounts = {1'000, 10'000, 100'000, 1'000'000};
constexpr int kWidth = 1000, kNarrow = 940, kHeight = 700, kTileW = 75, kTileH = 25;

// What the frame clock's phases of the last frame took.
struct Frame {
  guint64 painted = 0;  // frames finished
  Clock::time_point updated, laidOut, done;
  bool inFrame = false;
};
Frame g_frame;

void OnUpdate(GdkFrameClock*, gpointer) {
  g_frame.updated = Clock::now();
  g_frame.inFrame = true;
}
void OnLayout(GdkFrameClock*, gpointer) {
  g_frame.laidOut = Clock::now();
}
void OnAfterPaint(GdkFrameClock*, gpointer) {
  if (!g_frame.inFrame) return;
  gdk_display_sync(gdk_display_get_default());
  g_frame.done = Clock::now();
  g_frame.inFrame = false;
  ++g_frame.painted;
}

GdkFrameClock* g_clock = nullptr;

// Runs the main loop until one more frame has been painted. The clock emits only the phases
// asked for: the update and after-paint phases that time the frame are asked for here.
void NextFrame() {
  gdk_frame_clock_request_phase(g_clock,
                                static_cast<GdkFrameClockPhase>(GDK_FRAME_CLOCK_PHASE_UPDATE |
                                                                GDK_FRAME_CLOCK_PHASE_AFTER_PAINT));
  const guint64 want = g_frame.painted + 1;
  while (g_frame.painted < want) g_main_context_iteration(nullptr, TRUE);
}

void Setup(GtkSignalListItemFactory*, GtkListItem* item, gpointer) {
  GtkWidget* label = gtk_label_new(nullptr);
  gtk_widget_set_size_request(label, kTileW, kTileH);
  gtk_list_item_set_child(item, label);
}

void Bind(GtkSignalListItemFactory*, GtkListItem* item, gpointer) {
  auto* s = GTK_STRING_OBJECT(gtk_list_item_get_item(item));
  gtk_label_set_text(GTK_LABEL(gtk_list_item_get_child(item)), gtk_string_object_get_string(s));
}

// A shown window with a grid view over n names; kept while the cases at n run.
struct Shown {
  GtkWidget* window = nullptr;
  GtkWidget* scrolled = nullptr;
  GtkWidget* grid = nullptr;
  guint n = 0;
  ~Shown() {
    if (window != nullptr) gtk_window_destroy(GTK_WINDOW(window));
    for (int i = 0; i < 50 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
  }
};
std::unique_ptr<Shown> g_shown;

GtkStringList* Names(guint n) {
  GtkStringList* list = gtk_string_list_new(nullptr);
  std::unique_ptr<char*[]> names(new char*[n + 1]);
  for (guint i = 0; i < n; ++i) names[i] = g_strdup_printf("tile %u", i);
  names[n] = nullptr;
  gtk_string_list_splice(list, 0, 0, names.get());
  for (guint i = 0; i < n; ++i) g_free(names[i]);
  return list;
}

Shown& Shared(guint n) {
  if (g_shown && g_shown->n == n) return *g_shown;
  g_shown.reset();
  auto s = std::make_unique<Shown>();
  s->n = n;
  s->window = gtk_window_new();
  gtk_window_set_default_size(GTK_WINDOW(s->window), kWidth, kHeight);
  gtk_window_set_resizable(GTK_WINDOW(s->window), FALSE);
  GtkListItemFactory* factory = gtk_signal_list_item_factory_new();
  g_signal_connect(factory, "setup", G_CALLBACK(Setup), nullptr);
  g_signal_connect(factory, "bind", G_CALLBACK(Bind), nullptr);
  GtkSelectionModel* model = GTK_SELECTION_MODEL(gtk_no_selection_new(G_LIST_MODEL(Names(n))));
  s->grid = gtk_grid_view_new(model, factory);
  gtk_grid_view_set_max_columns(GTK_GRID_VIEW(s->grid), 1000);
  s->scrolled = gtk_scrolled_window_new();
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(s->scrolled), GTK_POLICY_NEVER,
                                 GTK_POLICY_ALWAYS);
  gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(s->scrolled), FALSE);
  gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(s->scrolled), s->grid);
  // The width cases change the view's width inside a window of a fixed size.
  gtk_widget_set_halign(s->scrolled, GTK_ALIGN_START);
  gtk_widget_set_size_request(s->scrolled, kWidth, kHeight);
  gtk_window_set_child(GTK_WINDOW(s->window), s->scrolled);
  gtk_window_present(GTK_WINDOW(s->window));
  GdkFrameClock* clock = gtk_widget_get_frame_clock(s->window);
  if (clock != g_clock) {
    g_signal_connect(clock, "update", G_CALLBACK(OnUpdate), nullptr);
    g_signal_connect(clock, "layout", G_CALLBACK(OnLayout), nullptr);
    g_signal_connect(clock, "after-paint", G_CALLBACK(OnAfterPaint), nullptr);
    g_clock = clock;
  }
  for (int i = 0; i < 5; ++i) {
    gtk_widget_queue_draw(s->window);
    NextFrame();
  }
  g_shown = std::move(s);
  return *g_shown;
}

// What one change and its frame took: the change itself, then the frame's phases from the
// update on, to the frame drawn (paint) or to the layout's end.
double Timed(const std::function<void()>& change, bool paint) {
  const auto t0 = Clock::now();
  change();
  const auto t1 = Clock::now();
  NextFrame();
  const auto end = paint ? g_frame.done : g_frame.laidOut;
  return std::chrono::duration<double>(t1 - t0).count() +
         std::chrono::duration<double>(end - g_frame.updated).count();
}

void ScrollPage(benchmark::State& state, guint n) {
  Shown& s = Shared(n);
  GtkAdjustment* adj = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(s.grid));
  for (auto _ : state) {
    state.SetIterationTime(Timed(
        [adj] {
          double value = gtk_adjustment_get_value(adj) + gtk_adjustment_get_page_size(adj);
          if (value > gtk_adjustment_get_upper(adj) - gtk_adjustment_get_page_size(adj)) value = 0;
          gtk_adjustment_set_value(adj, value);
        },
        true));
  }
  gtk_adjustment_set_value(adj, 0);
  NextFrame();
}

void WidthChange(benchmark::State& state, guint n, bool paint) {
  Shown& s = Shared(n);
  bool narrow = false;
  for (auto _ : state) {
    narrow = !narrow;
    state.SetIterationTime(
        Timed([&] { gtk_widget_set_size_request(s.scrolled, narrow ? kNarrow : kWidth, kHeight); },
              paint));
  }
  gtk_widget_set_size_request(s.scrolled, kWidth, kHeight);
  NextFrame();
}

benchmark::IterationCount Iterations(guint n) {
  return n <= 10'000 ? 40 : n <= 100'000 ? 20 : 10;
}

void Register() {
  for (guint n : kCounts) {
    auto add = [n](const std::string& family, auto fn) {
      const std::string name = family + "/gtk/" + std::to_string(n);
      benchmark::RegisterBenchmark(name.c_str(), [fn, n](benchmark::State& s) { fn(s, n); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(Iterations(n))
          ->Repetitions(5)
          ->ReportAggregatesOnly(true)
          ->UseManualTime();
    };
    add("scroll", ScrollPage);
    add("reflow", [](benchmark::State& s, guint c) { WidthChange(s, c, false); });
    add("reflowpaint", [](benchmark::State& s, guint c) { WidthChange(s, c, true); });
  }
}

// The tile size and columns GTK gave, so that a run shows what it compared.
void Describe() {
  Shown& s = Shared(1'000);
  GtkWidget* item = gtk_widget_get_first_child(s.grid);
  int columns = 0, y0 = -1;
  for (GtkWidget* c = item; c != nullptr; c = gtk_widget_get_next_sibling(c)) {
    graphene_rect_t r;
    if (!gtk_widget_compute_bounds(c, s.grid, &r)) continue;
    if (y0 < 0) y0 = static_cast<int>(r.origin.y);
    if (static_cast<int>(r.origin.y) != y0) break;
    ++columns;
  }
  if (item != nullptr)
    std::printf("GtkGridView %d.%d.%d, renderer %s: %d columns of %d x %d px in %d px\n",
                gtk_get_major_version(), gtk_get_minor_version(), gtk_get_micro_version(),
                G_OBJECT_TYPE_NAME(gtk_native_get_renderer(GTK_NATIVE(s.window))), columns,
                gtk_widget_get_width(item), gtk_widget_get_height(item),
                gtk_widget_get_width(s.grid));
}

}  // namespace

int main(int argc, char** argv) {
  g_setenv("GDK_BACKEND", "x11", FALSE);
  g_setenv("GSK_RENDERER", "cairo", FALSE);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  gtk_init();
  g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(
      css, "gridview, gridview > child { padding: 0; margin: 0; border-spacing: 0; }", -1);
  gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(css),
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  Describe();
  Register();
  benchmark::RunSpecifiedBenchmarks();
  g_shown.reset();
  benchmark::Shutdown();
  return 0;
}
