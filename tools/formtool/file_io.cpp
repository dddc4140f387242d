#include "file_io.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace formtool {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadInputFile(const std::string& path) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (ec) throw ToolError(path + ": cannot read: " + ec.message());
  if (fs::is_directory(status)) throw ToolError(path + ": is a directory");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ToolError(path + ": cannot read: " + std::strerror(errno));
  std::vector<uint8_t> bytes;
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (bytes.size() > kMaxInputBytes)
      throw ToolError(path + ": larger than " + std::to_string(kMaxInputBytes >> 20) + " MiB");
  }
  if (in.bad()) throw ToolError(path + ": read error");
  return bytes;
}

void WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  const fs::path target(path);
  std::random_device random;
  const fs::path temp =
      target.parent_path() / ("." + target.filename().string() + ".tmp" + std::to_string(random()));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw ToolError(path + ": cannot write: " + std::strerror(errno));
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temp, ignored);
      throw ToolError(path + ": write error");
    }
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    throw ToolError(path + ": cannot write: " + ec.message());
  }
}

}  // namespace formtool
