/*
 * Converts in two passes: the first measures, the second fills a string of that size.
 */
#include "toolkit/win32/wide.h"

#include <windows.h>

namespace tk::win32 {

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  // The explicit length keeps a terminator out: "é", two bytes, gives n = 1.
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

}  // namespace tk::win32
