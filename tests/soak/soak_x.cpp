// The soak's hand on the X server, doing what a window manager would: resizing a top-level
// window and closing it with WM_DELETE_WINDOW.
//
//   soak_x resize WINDOW < sizes     one "width height" per line; after each resize the
//                                    program must answer a _NET_WM_PING, which it can only
//                                    do once it has handled the resize (X delivers in order)
//   soak_x close WINDOW
//
// Exit status 0 on success, 1 when the program does not answer within 10 s or the display
// fails, 2 on bad arguments.
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kAnswerTimeoutMs = 10000;

bool SendProtocol(Display* d, Window w, const char* protocol, long stamp) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, protocol, False));
  e.xclient.data.l[1] = stamp;
  e.xclient.data.l[2] = static_cast<long>(w);
  return XSendEvent(d, w, False, NoEventMask, &e) != 0;
}

// Carries out a request that the redirection on the root window held back, as a window
// manager that refuses nothing would.
void PassOn(Display* d, const XEvent& e) {
  if (e.type == ConfigureRequest) {
    const XConfigureRequestEvent& r = e.xconfigurerequest;
    XWindowChanges c{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
    XConfigureWindow(d, r.window, static_cast<unsigned>(r.value_mask), &c);
  } else if (e.type == MapRequest) {
    XMapWindow(d, e.xmaprequest.window);
  } else if (e.type == CirculateRequest) {
    XCirculateSubwindows(d, e.xcirculaterequest.parent,
                         e.xcirculaterequest.place == PlaceOnTop ? RaiseLowest : LowerHighest);
  }
}

// Waits for the program's answer to the ping stamped stamp: the same message, sent back to
// the root window.
bool AwaitPong(Display* d, Window w, long stamp) {
  const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
  for (;;) {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      PassOn(d, e);
      if (e.type == ClientMessage && static_cast<Atom>(e.xclient.data.l[0]) == ping &&
          e.xclient.data.l[1] == stamp && static_cast<Window>(e.xclient.data.l[2]) == w)
        return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left.count()));
  }
}

int Resize(Display* d, Window w) {
  // Answers to pings are sent to the root window for the window manager, so this takes that
  // part while it runs: it selects the redirection of the root's children and passes on
  // every request that the redirection holds back. Without a window manager (Xvfb) nobody
  // else has it.
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask | SubstructureRedirectMask);
  long stamp = 0;
  unsigned width = 0, height = 0;
  while (std::scanf("%u %u", &width, &height) == 2) {
    ++stamp;
    XResizeWindow(d, w, width, height);
    // The first answer says the program has read the resize; the second one comes from a
    // later pass of its event loop, after it has acted on it.
    for (int round = 0; round < 2; ++round) {
      const long ping = 2 * stamp + round;
      if (!SendProtocol(d, w, "_NET_WM_PING", ping)) {
        std::fprintf(stderr, "soak_x: cannot send a ping\n");
        return 1;
      }
      XFlush(d);
      if (!AwaitPong(d, w, ping)) {
        std::fprintf(stderr, "soak_x: no answer within %d ms after resize %ld to %ux%u\n",
                     kAnswerTimeoutMs, stamp, width, height);
        return 1;
      }
    }
  }
  std::printf("%ld\n", stamp);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "resize") != 0 && std::strcmp(argv[1], "close") != 0)) {
    std::fprintf(stderr, "usage: soak_x resize|close WINDOW\n");
    return 2;
  }
  char* end = nullptr;
  const unsigned long window = std::strtoul(argv[2], &end, 0);
  if (end == argv[2] || *end != '\0' || window == 0) {
    std::fprintf(stderr, "soak_x: '%s' is not a window id\n", argv[2]);
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "soak_x: cannot open the display\n");
    return 1;
  }
  int status = 0;
  if (std::strcmp(argv[1], "resize") == 0) {
    status = Resize(d, window);
  } else if (!SendProtocol(d, window, "WM_DELETE_WINDOW", CurrentTime)) {
    std::fprintf(stderr, "soak_x: cannot send the close request\n");
    status = 1;
  }
  XSync(d, False);
  XCloseDisplay(d);
  return status;
}
