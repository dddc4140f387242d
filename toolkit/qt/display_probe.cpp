#include "toolkit/qt/display_probe.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace tk::qt {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The plugins Qt tries, in order, as QGuiApplication picks them on Linux: QT_QPA_PLATFORM's
// list ("wayland;xcb", each entry optionally with ":arguments"), else wayland first in a
// Wayland session and X11 when DISPLAY is set, else its default, X11.
std::vector<std::string> PlatformCandidates() {
  std::vector<std::string> names;
  const std::string chosen = Environment("QT_QPA_PLATFORM");
  if (!chosen.empty()) {
    std::size_t start = 0;
    while (start <= chosen.size()) {
      const std::size_t end = std::min(chosen.find(';', start), chosen.size());
      const std::string entry = chosen.substr(start, end - start);
      names.push_back(entry.substr(0, entry.find(':')));
      start = end + 1;
    }
    return names;
  }
  if (!Environment("WAYLAND_DISPLAY").empty() || Environment("XDG_SESSION_TYPE") == "wayland")
    names.push_back("wayland");
  names.push_back("xcb");
  return names;
}

// libxcb's connection calls, found at run time: the library that Qt's X11 plugin connects with,
// asked the same way, without making it a link dependency of the backend.
struct XcbCalls {
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  Connect connect = nullptr;
  HasError hasError = nullptr;
  Disconnect disconnect = nullptr;

  static std::optional<XcbCalls> Load() {
    void* library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    XcbCalls calls;
    calls.connect = reinterpret_cast<Connect>(::dlsym(library, "xcb_connect"));
    calls.hasError = reinterpret_cast<HasError>(::dlsym(library, "xcb_connection_has_error"));
    calls.disconnect = reinterpret_cast<Disconnect>(::dlsym(library, "xcb_disconnect"));
    if (calls.connect == nullptr || calls.hasError == nullptr || calls.disconnect == nullptr)
      return std::nullopt;
    return calls;
  }
};

// xcb_connection_has_error's codes for a display name that does not parse and a screen the
// server does not have.
constexpr int kXcbParseError = 5;
constexpr int kXcbInvalidScreen = 6;

// How long a server may take to answer the connection.
constexpr std::chrono::seconds kAnswerTime{5};

std::optional<std::string> ProbeX11() {
  const std::string display = Environment("DISPLAY");
  if (display.empty()) return "DISPLAY is not set";
  const auto xcb = XcbCalls::Load();
  // Without libxcb Qt's X11 plugin cannot load either; Qt says so itself.
  if (!xcb) return std::nullopt;
  // A server that takes the connection but never answers would hold xcb_connect (and Qt after
  // it) for ever: the probe waits a few seconds, then leaves the blocked thread behind.
  auto result = std::make_shared<std::promise<int>>();
  std::future<int> answer = result->get_future();
  std::thread([calls = *xcb, display, result] {
    void* connection = calls.connect(display.c_str(), nullptr);
    const int error = calls.hasError(connection);
    calls.disconnect(connection);
    result->set_value(error);
  }).detach();
  if (answer.wait_for(kAnswerTime) != std::future_status::ready)
    return "the X display '" + display + "' does not answer";
  const int error = answer.get();
  if (error == 0) return std::nullopt;
  if (error == kXcbParseError) return "DISPLAY '" + display + "' is not an X display name";
  if (error == kXcbInvalidScreen) return "the X display '" + display + "' has no such screen";
  return "cannot connect to the X display '" + display + "'";
}

}  // namespace

std::optional<std::string> UnreachableDisplay() {
  for (const std::string& name : PlatformCandidates())
    if (name != "xcb") return std::nullopt;
  return ProbeX11();
}

}  // namespace tk::qt
