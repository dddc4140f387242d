// Text conversion at the Win32 boundary: the model keeps UTF-8, the W functions take UTF-16.
#pragma once

#include <string>

namespace tk::win32 {

std::wstring Widen(const std::string& utf8);

}  // namespace tk::win32
