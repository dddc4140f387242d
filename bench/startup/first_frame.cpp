// Time from starting a program to the first picture in its first shown window, on the X
// server in DISPLAY: a window counts once it is mapped, its first frame once the program has
// drawn into it (the X DAMAGE extension reports that). Runs the programs in turn, several
// times each, and prints every time, each program's median and the first one's median over
// each other's.
//
//   first_frame RUNS PROGRAM [PROGRAM...]
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTimeout = std::chrono::seconds(30);

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    usleep(10'000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Milliseconds from starting program to its first frame, or a negative value on failure.
double FirstFrame(const char* program) {
  // A server that has just started may not take clients yet.
  Display* dpy = XOpenDisplay(nullptr);
  for (int i = 0; dpy == nullptr && i < 50; ++i) {
    usleep(100'000);
    dpy = XOpenDisplay(nullptr);
  }
  if (dpy == nullptr) {
    std::fprintf(stderr, "first_frame: cannot open the display\n");
    return -1;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
    std::fprintf(stderr, "first_frame: the X server has no DAMAGE extension\n");
    XCloseDisplay(dpy);
    return -1;
  }
  const Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);

  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execl(program, program, static_cast<char*>(nullptr));
    std::perror(program);
    _exit(127);
  }
  std::map<Window, bool> mapped;  // the program's top-level windows we watch
  double ms = -1;
  while (ms < 0 && Clock::now() - start < kTimeout) {
    if (XPending(dpy) == 0) {
      pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
      poll(&fd, 1, 100);
      if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // it ended before showing anything
      continue;
    }
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (ev.type == CreateNotify && !ev.xcreatewindow.override_redirect) {
      const Window w = ev.xcreatewindow.window;
      mapped[w] = false;
      XDamageCreate(dpy, w, XDamageReportNonEmpty);
    } else if (ev.type == MapNotify && mapped.count(ev.xmap.window) != 0) {
      mapped[ev.xmap.window] = true;
    } else if (ev.type == damageEvent + XDamageNotify) {
      const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(ev);
      auto it = mapped.find(d.drawable);
      if (it != mapped.end() && it->second)
        ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      else
        XDamageSubtract(dpy, d.damage, None, None);
    }
  }
  Stop(pid);
  XCloseDisplay(dpy);
  if (ms < 0) std::fprintf(stderr, "first_frame: %s showed no frame\n", program);
  return ms;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::atoi(argv[1]) < 1) {
    std::fprintf(stderr, "usage: first_frame RUNS PROGRAM [PROGRAM...]\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  std::vector<std::vector<double>> times(static_cast<size_t>(argc - 2));
  for (int r = 0; r < runs; ++r) {
    for (int p = 2; p < argc; ++p) {
      const double ms = FirstFrame(argv[p]);
      if (ms < 0) return 1;
      times[static_cast<size_t>(p - 2)].push_back(ms);
    }
  }
  for (int p = 2; p < argc; ++p) {
    const auto& t = times[static_cast<size_t>(p - 2)];
    std::printf("%s:", argv[p]);
    for (double ms : t) std::printf(" %.1f", ms);
    std::printf("\n  median %.1f ms\n", Median(t));
  }
  for (int p = 3; p < argc; ++p)
    std::printf("%s / %s (medians): %.2f\n", argv[2], argv[p],
                Median(times[0]) / Median(times[static_cast<size_t>(p - 2)]));
  return 0;
}
