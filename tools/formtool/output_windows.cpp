// Output on Windows: a regular file or a new path is replaced through a temporary file beside
// it; "-" is standard output; anything else is refused.
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "file_io.h"

namespace formtool {

namespace fs = std::filesystem;

void WriteStandardOutput(std::string_view bytes) {
  // In text mode the runtime would turn each \n byte into \r\n and so corrupt a binary stream.
  _setmode(_fileno(stdout), _O_BINARY);
  // Flushing here brings a write error out as an exception while the cause is still at hand.
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      std::fflush(stdout) != 0)
    throw ToolError(std::string("standard output: cannot write: ") + std::strerror(errno));
}

void WriteOutputFile(const std::string& path, std::string_view bytes) {
  if (path == "-") return WriteStandardOutput(bytes);
  std::error_code ec;
  const fs::path target(path);
  // Looks at the path itself without following a link, so a symbolic link is refused below as not
  // a regular file.
  const fs::file_status status = fs::symlink_status(target, ec);
  // A path that does not exist yet may set ec too, but it is a valid new output.
  if (ec && status.type() != fs::file_type::not_found)
    throw ToolError(path + ": cannot write: " + ec.message());
  if (status.type() == fs::file_type::directory)
    throw ToolError(path + ": cannot write: it is a directory; give the path of a file to write");
  if (status.type() != fs::file_type::not_found && status.type() != fs::file_type::regular)
    throw ToolError(path + ": cannot write: it is not a regular file");
  fs::path temp = target;
  // Appends to the name without a separator: "out.bin" becomes "out.bin.formtool-tmp" in the same
  // directory, so the rename need not cross volumes.
  temp += ".formtool-tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out)
      throw ToolError(path + ": cannot create a temporary file beside it: " + std::strerror(errno));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing writes out what is still buffered, so the check has to follow it. Windows also needs
    // the file closed before it can be removed or renamed.
    out.close();
    if (!out) {
      // Saved first, because the removal may change errno.
      const std::string reason = std::strerror(errno);
      fs::remove(temp, ec);
      throw ToolError(path + ": cannot write: " + reason);
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    const std::string reason = ec.message();
    std::error_code ignored;
    fs::remove(temp, ignored);
    throw ToolError(path + ": cannot rename the written file into place: " + reason);
  }
}

}  // namespace formtool
