#include "toolkit/win32/window_class.h"

#include "toolkit/win32/form_peer.h"
#include "toolkit/win32/panel_peer.h"

namespace tk::win32 {

namespace {

// An icon group of the executable at one of the system's icon sizes, or nullptr.
HICON ProgramIcon(HINSTANCE instance, int widthMetric, int heightMetric) {
  return static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                       GetSystemMetrics(widthMetric),
                                       GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR));
}

void Register(HINSTANCE instance, const wchar_t* name, UINT style, HICON icon, HICON smallIcon) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = Peer::WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  wc.hIcon = icon;
  wc.hIconSm = smallIcon;
  RegisterClassExW(&wc);
}

}  // namespace

void RegisterWindowClasses(HINSTANCE instance) {
  // Forms carry the program's icon group, or the system's default application icon.
  HICON icon = ProgramIcon(instance, SM_CXICON, SM_CYICON);
  if (icon == nullptr) icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  Register(instance, FormPeer::kClassName, 0, icon,
           ProgramIcon(instance, SM_CXSMICON, SM_CYSMICON));
  // A panel's frame follows its edges, so any size change repaints the whole window.
  Register(instance, PanelPeer::kClassName, CS_HREDRAW | CS_VREDRAW, nullptr, nullptr);
}

}  // namespace tk::win32
