// Drives another process's top-level window from outside, for the screenshot run under Wine:
//   window_driver wait  <title> [timeout-ms]    waits until the window is visible
//   window_driver client <title> <width> <height> gives it that client size
//   window_driver close <title>                  asks it to close (WM_CLOSE)
//   window_driver hold                           owns a hidden window until ended, which keeps
//                                                Wine's desktop process alive between tests
// Every command but close prints "window L T R B client L T R B" in screen coordinates once
// the window's thread has handled everything sent before.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

HWND Find(const wchar_t* title) {
  HWND hwnd = FindWindowW(nullptr, title);
  return hwnd != nullptr && IsWindowVisible(hwnd) ? hwnd : nullptr;
}

void Settle(HWND hwnd) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &result);
}

int Report(HWND hwnd) {
  Settle(hwnd);
  RECT w, c;
  GetWindowRect(hwnd, &w);
  GetClientRect(hwnd, &c);
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&c), 2);
  std::printf("window %ld %ld %ld %ld client %ld %ld %ld %ld\n", w.left, w.top, w.right, w.bottom,
              c.left, c.top, c.right, c.bottom);
  return 0;
}

std::wstring Wide(const char* s) {
  std::wstring out;
  for (; *s != '\0'; ++s) out.push_back(static_cast<unsigned char>(*s));
  return out;
}

}  // namespace

int Hold() {
  HWND keeper = CreateWindowExW(0, L"STATIC", L"desktop keeper", WS_POPUP, 0, 0, 1, 1, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  if (keeper == nullptr) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "hold") return Hold();
  if (argc < 3) {
    std::fprintf(stderr, "usage: window_driver wait|client|close <title> [args]\n");
    return 2;
  }
  const std::string command = argv[1];
  const std::wstring title = Wide(argv[2]);
  const int timeoutMs = command == "wait" && argc > 3 ? std::atoi(argv[3]) : 20000;
  HWND hwnd = nullptr;
  for (int waited = 0; (hwnd = Find(title.c_str())) == nullptr; waited += 50) {
    if (waited >= timeoutMs) {
      std::fprintf(stderr, "window_driver: no visible window titled \"%s\"\n", argv[2]);
      return 1;
    }
    Sleep(50);
  }
  if (command == "wait") return Report(hwnd);
  if (command == "close") return PostMessageW(hwnd, WM_CLOSE, 0, 0) ? 0 : 1;
  if (command == "client" && argc == 5) {
    RECT r{0, 0, std::atoi(argv[3]), std::atoi(argv[4])};
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const DWORD ex = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    AdjustWindowRectEx(&r, style, FALSE, ex);
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return Report(hwnd);
  }
  std::fprintf(stderr, "window_driver: unknown command \"%s\"\n", argv[1]);
  return 2;
}
