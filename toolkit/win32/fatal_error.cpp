#include "toolkit/win32/fatal_error.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "toolkit/controls/uncaught_error.h"
#include "toolkit/win32/wide.h"

namespace tk::win32 {

namespace {

struct FatalMessage {
  std::wstring title;
  std::wstring text;
};

// The program's file name without its folder and extension, as the box's title.
std::wstring ProgramName() {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path, n < MAX_PATH ? n : 0);
  if (const size_t slash = name.find_last_of(L"\\/"); slash != std::wstring::npos)
    name.erase(0, slash + 1);
  if (const size_t dot = name.rfind(L'.'); dot != std::wstring::npos && dot > 0) name.erase(dot);
  return name.empty() ? L"Error" : name;
}

DWORD WINAPI ShowMessageBox(void* param) {
  const auto* message = static_cast<const FatalMessage*>(param);
  MessageBoxW(nullptr, message->text.c_str(), message->title.c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
  return 0;
}

// The box runs on a thread of its own: a message loop on this thread would hand messages to
// the program's windows, whose model is in whatever state the error left it.
void ShowFatalError(const std::string& line) {
  FatalMessage message{ProgramName(), Widen(line)};
  HANDLE thread = CreateThread(nullptr, 0, ShowMessageBox, &message, 0, nullptr);
  if (thread == nullptr) {
    ShowMessageBox(&message);
    return;
  }
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

[[noreturn]] void EndWithFatalError() {
  const std::string line = DescribeError(std::current_exception());
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  if (StandardErrorLeadsNowhere()) ShowFatalError(line);
  // Not abort(): an error that ends the program is reported, not a crash to dump.
  std::_Exit(1);
}

}  // namespace

bool StandardErrorLeadsNowhere() {
  HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return true;
  SetLastError(NO_ERROR);
  return GetFileType(handle) == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR;
}

void InstallFatalErrorReport() {
  std::set_terminate(EndWithFatalError);
}

}  // namespace tk::win32
