/*
 * Loads a whole file into memory in 64 KiB chunks and reports each failure as a ToolError that
 * starts with the path.
 */
#include "file_io.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace formtool {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadInputFile(const std::string& path) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (ec) throw ToolError(path + ": cannot read: " + ec.message());
  if (fs::is_directory(status)) throw ToolError(path + ": cannot read: it is a directory");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ToolError(path + ": cannot read: " + std::strerror(errno));
  std::vector<uint8_t> bytes;
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    // The last read usually comes up short and ends the loop, so gcount, not the buffer size, says
    // how many bytes are valid.
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (bytes.size() > kMaxInputBytes)
      throw ToolError(path + ": larger than " + std::to_string(kMaxInputBytes >> 20) + " MiB");
  }
  if (in.bad()) throw ToolError(path + ": cannot read: " + std::strerror(errno));
  return bytes;
}

}  // namespace formtool
