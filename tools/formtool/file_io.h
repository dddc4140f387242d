// Reading input files and writing output for formtool.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formtool {

// A fault in the user's input or output; main prints "formtool: <what>" and exits with status 2.
class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::uintmax_t kMaxInputBytes = 64u << 20;

// Throws ToolError "<path>: <reason>" when the file cannot be read or is over kMaxInputBytes.
std::vector<uint8_t> ReadInputFile(const std::string& path);

// Writes bytes to path by what path names:
// - a regular file, or nothing yet: the bytes go to a temporary file beside it, which is renamed
//   into place, so the file appears whole or not at all (a replaced file keeps its permissions);
// - a symbolic link: what the link finally names, by these rules; the link stays;
// - "-", /dev/stdout or /dev/stderr: that stream of this process;
// - a character device (/dev/null, a terminal) or a FIFO that a process reads: written through.
// Anything else (a directory, a block device, a socket, a FIFO nobody reads, a link to nothing)
// is refused. Throws ToolError "<path>: <what failed>: <why>"; a refused or failed output leaves
// what path named as it was.
void WriteOutputFile(const std::string& path, std::string_view bytes);

// Writes bytes to standard output; throws ToolError "standard output: cannot write: <why>".
void WriteStandardOutput(std::string_view bytes);

}  // namespace formtool
