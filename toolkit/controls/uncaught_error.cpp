#include "toolkit/controls/uncaught_error.h"

#include <cstdio>
#include <cstdlib>

#include "toolkit/core/exceptions.h"

namespace tk {

std::string DescribeError(std::exception_ptr error) {
  if (!error) return "terminated without an error";
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return std::string(e.ClassName()) + ": " + e.what();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

namespace {

[[noreturn]] void EndWithError() {
  const std::string line = DescribeError(std::current_exception());
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  // Not abort(): an error that ends the program is reported, not a crash to dump.
  std::_Exit(1);
}

}  // namespace

void InstallUncaughtErrorHandler() {
  std::set_terminate(EndWithError);
}

}  // namespace tk
