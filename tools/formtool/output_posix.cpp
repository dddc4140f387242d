// Output on POSIX systems: the kind of file a path names decides how it is written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "file_io.h"

namespace formtool {

namespace {

std::string Reason() {
  return std::strerror(errno);
}

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw ToolError(path + ": " + what);
}

// Closes the descriptor when it goes out of scope, unless it was closed on purpose.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Returns close's result; the descriptor is gone either way.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Writes every byte, across short writes and interruptions; false with errno set on a fault.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void WriteToStream(int fd, const std::string& name, std::string_view bytes) {
  if (!WriteAll(fd, bytes)) Fail(name, "cannot write: " + Reason());
}

// A character device or a FIFO, written in place. A FIFO is opened without waiting, so one that
// no process reads is refused at once instead of blocking until a reader comes.
void WriteThrough(const std::string& path, bool fifo, std::string_view bytes) {
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (fifo ? O_NONBLOCK : 0)));
  if (fd.get() < 0) {
    if (fifo && errno == ENXIO) Fail(path, "cannot write: it is a FIFO that no process reads");
    Fail(path, "cannot write: " + Reason());
  }
  if (fifo) {
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) < 0)
      Fail(path, "cannot write: " + Reason());
  }
  WriteToStream(fd.get(), path, bytes);
  if (fd.Close() != 0) Fail(path, "cannot write: " + Reason());
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Writes a temporary file beside target and renames it over target. mode: the permissions the
// result gets (those of the file it replaces, or the default for a new file).
void ReplaceAtomically(const std::string& path, const std::string& target, mode_t mode,
                       std::string_view bytes) {
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : target.substr(0, slash);
  std::string temp = dir + "/.formtool-XXXXXX";
  Descriptor fd(::mkstemp(temp.data()));
  if (fd.get() < 0) Fail(path, "cannot create a temporary file in '" + dir + "': " + Reason());
  const auto failAfterRemoving = [&](const std::string& what) {
    const std::string reason = Reason();
    ::unlink(temp.c_str());
    Fail(path, what + ": " + reason);
  };
  if (::fchmod(fd.get(), mode) != 0) failAfterRemoving("cannot set the permissions");
  if (!WriteAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) failAfterRemoving("cannot write");
  if (fd.Close() != 0) failAfterRemoving("cannot write");
  if (::rename(temp.c_str(), target.c_str()) != 0)
    failAfterRemoving("cannot rename the written file into place");
}

// The path a symbolic link finally names; empty with errno set when it cannot be followed.
std::optional<std::string> ResolveLink(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return std::nullopt;
  std::string result(resolved);
  std::free(resolved);
  return result;
}

std::string KindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file formtool writes";
}

}  // namespace

void WriteStandardOutput(std::string_view bytes) {
  WriteToStream(STDOUT_FILENO, "standard output", bytes);
}

void WriteOutputFile(const std::string& path, std::string_view bytes) {
  if (path == "-" || path == "/dev/stdout") return WriteStandardOutput(bytes);
  if (path == "/dev/stderr") return WriteToStream(STDERR_FILENO, "standard error", bytes);

  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0) {
    if (errno != ENOENT) Fail(path, "cannot write: " + Reason());
    return ReplaceAtomically(path, path, NewFileMode(), bytes);
  }
  const bool link = S_ISLNK(named.st_mode);
  if (link && ::stat(path.c_str(), &named) != 0)
    Fail(path, "cannot write: it is a symbolic link to nothing that exists (" + Reason() + ")");
  if (S_ISREG(named.st_mode)) {
    // The file the link names is replaced, beside itself; the link stays as it is.
    const auto target = link ? ResolveLink(path) : path;
    if (!target) Fail(path, "cannot write: cannot follow the symbolic link: " + Reason());
    return ReplaceAtomically(path, *target, named.st_mode & 07777, bytes);
  }
  if (S_ISCHR(named.st_mode)) return WriteThrough(path, false, bytes);
  if (S_ISFIFO(named.st_mode)) return WriteThrough(path, true, bytes);
  Fail(path, "cannot write: it is " + KindName(named.st_mode) +
                 "; give the path of a file to write (or '-' for standard output)");
}

}  // namespace formtool
