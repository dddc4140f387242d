// How a GUI program on the Win32 backend ends on an error that leaves main, seen from outside:
// fatal_error_program (beside this test) started with its standard error on a pipe, as a
// terminal, a redirection or a test harness gives it, and with none, as the desktop starts it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr DWORD kWaitMs = 20000;

struct Case {
  const char* mode;
  const char* line;  // what the program reports
};

const Case kCases[] = {
    {"missing-form",
     "EResNotFound: Form resource TForm1 not found. For resourceless forms CreateNew constructor "
     "must be used. See the global variable RequireDerivedFormResource."},
    {"click-error", "EInvalidOperation: the click handler failed"},
};

std::wstring Widen(const std::string& s) {
  return std::wstring(s.begin(), s.end());
}

std::wstring ProgramPath() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path = self;
  path.erase(path.find_last_of(L"\\/") + 1);
  return path + L"fatal_error_program.exe";
}

// A started program and, when it has one, the read end of its standard error.
struct Started {
  PROCESS_INFORMATION process{};
  HANDLE errorPipe = nullptr;

  ~Started() {
    if (process.hProcess != nullptr) {
      if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(process.hProcess, 99);
      CloseHandle(process.hProcess);
      CloseHandle(process.hThread);
    }
    if (errorPipe != nullptr) CloseHandle(errorPipe);
  }
  DWORD WaitForExit() const {
    if (WaitForSingleObject(process.hProcess, kWaitMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    return status;
  }
};

// Starts the program; with withStandardError its standard output and error go to one pipe,
// otherwise it has no standard handles at all.
void Start(const char* mode, bool withStandardError, Started& out) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE write = nullptr;
  if (withStandardError) {
    ASSERT_TRUE(CreatePipe(&out.errorPipe, &write, &inherit, 0));
    SetHandleInformation(out.errorPipe, HANDLE_FLAG_INHERIT, 0);
  }
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = write;
  si.hStdError = write;
  std::wstring command = L"\"" + ProgramPath() + L"\" " + Widen(mode);
  const BOOL started =
      CreateProcessW(nullptr, command.data(), nullptr, nullptr, withStandardError ? TRUE : FALSE, 0,
                     nullptr, nullptr, &si, &out.process);
  if (write != nullptr) CloseHandle(write);
  ASSERT_TRUE(started) << "could not start the program, error " << GetLastError();
}

std::string ReadAll(HANDLE pipe) {
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  return text;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return name;
}

std::wstring TextOf(HWND hwnd) {
  wchar_t text[1024] = {};
  GetWindowTextW(hwnd, text, 1024);
  return text;
}

struct BoxSearch {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK MatchMessageBox(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<BoxSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner != search->processId || !IsWindowVisible(hwnd) || ClassOf(hwnd) != L"#32770")
    return TRUE;
  search->found = hwnd;
  return FALSE;
}

// A visible message box (dialog class "#32770") of the process, or nullptr.
HWND FindMessageBox(DWORD processId) {
  BoxSearch search{processId, nullptr};
  EnumWindows(MatchMessageBox, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForMessageBox(const Started& program) {
  for (DWORD waited = 0; waited < kWaitMs; waited += 50) {
    if (HWND box = FindMessageBox(program.process.dwProcessId)) return box;
    if (WaitForSingleObject(program.process.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

BOOL CALLBACK CollectStaticText(HWND child, LPARAM param) {
  if (_wcsicmp(ClassOf(child).c_str(), L"Static") == 0 && !TextOf(child).empty())
    reinterpret_cast<std::vector<std::wstring>*>(param)->push_back(TextOf(child));
  return TRUE;
}

// The texts of the box's static controls: its message (its icon's control has none).
std::vector<std::wstring> StaticTexts(HWND box) {
  std::vector<std::wstring> texts;
  EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

TEST(FatalError, WithoutStandardErrorShowsABoxAndExitsWithStatusOneOnceItIsClosed) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mode);
    Started program;
    Start(c.mode, false, program);
    HWND box = WaitForMessageBox(program);
    ASSERT_NE(box, nullptr) << "no message box";
    EXPECT_EQ(TextOf(box), L"fatal_error_program");
    EXPECT_EQ(StaticTexts(box), std::vector<std::wstring>{Widen(c.line)});
    EXPECT_EQ(WaitForSingleObject(program.process.hProcess, 200), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the program ended with its box still open";
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(program.WaitForExit(), 1u);
  }
}

TEST(FatalError, WithStandardErrorWritesTheLineThereOnlyAndExitsWithStatusOne) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mode);
    Started program;
    Start(c.mode, true, program);
    const DWORD status = program.WaitForExit();
    EXPECT_EQ(FindMessageBox(program.process.dwProcessId), nullptr) << "a message box";
    ASSERT_EQ(status, 1u);
    // Standard error is in text mode: the line ends in CR LF.
    EXPECT_EQ(ReadAll(program.errorPipe), std::string(c.line) + "\r\n");
  }
}

}  // namespace
