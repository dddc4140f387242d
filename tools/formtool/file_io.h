// Reading input files and writing output files for formtool. An output file appears whole or
// not at all: it is written to a temporary file beside it and renamed into place.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace formtool {

// A fault in the user's input; main prints "formtool: <what>" and exits with status 2.
class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::uintmax_t kMaxInputBytes = 64u << 20;

// Throws ToolError "<path>: <reason>" when the file cannot be read or is over kMaxInputBytes.
std::vector<uint8_t> ReadInputFile(const std::string& path);

// Throws ToolError when the file cannot be written; an existing file at path is then untouched.
void WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace formtool
