// The program's own start-up (app/main.cpp) with the time of each phase: the window system
// starting, our code (reading the stored definition, creating the components, the first
// layout pass), showing the window and Qt's first paint of it. Quits after that paint and
// prints one line, in milliseconds: "QT READ CREATE SHOW TOTAL": the window system starting,
// reading the definition, creating the components (with their first pass and scaling), from
// showing to the first paint, and from main to the first paint. Reading is timed apart (the
// definition parsed once more on its own) and left out of creating.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

#include "app/Unit1.h"
#include "flowpanel/flow_registration.h"
#include "toolkit/controls/application.h"
#include "toolkit/controls/platform.h"
#include "toolkit/persistence/resources.h"
#include "toolkit/persistence/stream/definition.h"
#include "toolkit/qt/qt_backend.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Notes the first paint of any widget in the watched window and ends the event loop.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QWidget* window) : window_(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Paint && !painted && widget != nullptr &&
        widget->window() == window_) {
      painted = true;
      at = Clock::now();
      QTimer::singleShot(0, [] { tk::Application->Terminate(); });
    }
    return QObject::eventFilter(watched, event);
  }
  bool painted = false;
  Clock::time_point at;

 private:
  QWidget* window_;
};

}  // namespace

int main(int argc, char* argv[]) {
  const auto start = Clock::now();
  const auto platform = tk::InstallPlatformBackend(argc, argv);
  const auto qtUp = Clock::now();
  tk::TApplication application(nullptr);
  flow::RegisterFlowPanelClasses();
  tk::RequireDerivedFormResource = true;
  tk::Application->SetScaled(true);
  tk::Application->Initialize();

  const auto readStart = Clock::now();
  const auto bytes = tk::LookupResource("TFORM1");
  if (!bytes) return 1;
  const tk::stream::StoredObject tree = tk::stream::readDefinition(*bytes);
  const auto readEnd = Clock::now();

  const auto createStart = Clock::now();
  tk::Application->CreateForm(Form1);
  const auto createEnd = Clock::now();

  Form1->Show();
  FirstPaint watch(tk::qt::WidgetOf(*Form1));
  qApp->installEventFilter(&watch);
  tk::Application->Run();
  if (!watch.painted) return 1;

  const double read = Ms(readStart, readEnd);
  const double create = Ms(createStart, createEnd) - read;
  std::printf("%.3f %.3f %.3f %.3f %.3f\n", Ms(start, qtUp), read, create > 0 ? create : 0,
              Ms(createEnd, watch.at), Ms(start, watch.at));
  return 0;
}
