#include <QApplication>
#include <QBuffer>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/controls/button.h"
#include "toolkit/controls/form.h"
#include "toolkit/controls/kept_error.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/persistence/resources.h"
#include "toolkit/qt/button_peer.h"
#include "toolkit/qt/display_probe.h"
#include "toolkit/qt/form_peer.h"
#include "toolkit/qt/panel_peer.h"
#include "toolkit/qt/qt_backend.h"

namespace tk::qt {

namespace {

// Every image of the icon file in the program's "MAINICON" resource; empty without one. The
// images go in smallest first: X11 takes a window's icons in one request, and Qt stops at the
// first image that no longer fits, so the largest must come last.
QIcon ProgramIcon() {
  QIcon icon;
  const auto data = LookupResource("MAINICON");
  if (!data) return icon;
  QByteArray bytes(reinterpret_cast<const char*>(data->data()),
                   static_cast<qsizetype>(data->size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ico");
  std::vector<QImage> images;
  for (int i = 0; i < reader.imageCount(); ++i) {
    if (!reader.jumpToImage(i)) break;
    QImage image = reader.read();
    if (!image.isNull()) images.push_back(std::move(image));
  }
  std::stable_sort(images.begin(), images.end(), [](const QImage& a, const QImage& b) {
    return a.width() * a.height() < b.width() * b.height();
  });
  for (const QImage& image : images) icon.addPixmap(QPixmap::fromImage(image));
  return icon;
}

// The control whose widget is widget or holds it, and the form it is on.
void ReportFocus(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    Peer* peer = Peer::FromWidget(w);
    if (peer == nullptr) continue;
    auto* control = dynamic_cast<TWinControl*>(&peer->Control());
    if (control == nullptr) return;
    TControl* top = control;
    while (top->Parent() != nullptr) top = top->Parent();
    if (auto* form = dynamic_cast<TCustomForm*>(top); form != nullptr && form != control)
      Guarded([&] { form->NativeFocusChanged(control); });
    return;
  }
}

class QtBackend final : public Backend {
 public:
  explicit QtBackend(const char* programName) : name_(programName != nullptr ? programName : "") {
    if (name_.empty()) name_ = "program";
    argv_[0] = name_.data();
    argv_[1] = nullptr;
    if (QApplication::instance() == nullptr) {
      if (const auto why = UnreachableDisplay()) throw ENoDisplay("no display: " + *why);
      app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    // The model decides when the program ends: closing its main form.
    QApplication::setQuitOnLastWindowClosed(false);
    const QIcon icon = ProgramIcon();
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
    focusConnection_ = QObject::connect(qApp, &QApplication::focusChanged,
                                        [](QWidget*, QWidget* now) { ReportFocus(now); });
  }

  ~QtBackend() override {
    QObject::disconnect(focusConnection_);
    if (CurrentBackend() == this) SetCurrentBackend(nullptr);
  }

  std::unique_ptr<ControlPeer> CreatePeer(TControl& control) override {
    if (auto* form = dynamic_cast<TCustomForm*>(&control)) return std::make_unique<FormPeer>(*form);
    // A child goes into its parent's widget; without one there is nowhere to show it.
    if (Peer::HostFor(control) == nullptr) return std::make_unique<Peer>(control, nullptr);
    if (auto* button = dynamic_cast<TButton*>(&control))
      return std::make_unique<ButtonPeer>(*button);
    if (auto* container = dynamic_cast<TWinControl*>(&control))
      return std::make_unique<PanelPeer>(*container);
    return std::make_unique<Peer>(control, nullptr);
  }

  // Qt's device-independent pixels carry the screen's density: the model's sizes stay at 96
  // per inch and Qt scales them.
  int ScreenPixelsPerInch() const override { return 96; }

  // One posted call runs every re-layout requested before it, as Qt's own LayoutRequest does.
  bool PostRelayouts() override {
    QMetaObject::invokeMethod(
        qApp,
        [] {
          Guarded(RunPostedRelayouts);
          Guarded(ShowPendingWidgets);
        },
        Qt::QueuedConnection);
    return true;
  }

  int RunEventLoop() override {
    RethrowKeptError();
    const int status = QApplication::exec();
    RethrowKeptError();
    return status;
  }

  void Quit(int status) override { QCoreApplication::exit(status); }

 private:
  // QApplication keeps references to the argument count and vector: they live as long as it.
  std::string name_;
  int argc_ = 1;
  char* argv_[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> app_;
  QMetaObject::Connection focusConnection_;
};

}  // namespace

std::unique_ptr<Backend> CreateQtBackend(const char* programName) {
  return std::make_unique<QtBackend>(programName);
}

}  // namespace tk::qt
