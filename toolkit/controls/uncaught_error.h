// How the program ends when an error leaves main: the error's class and message go to standard
// error, and the process exits with status 1 at once, without a core dump.
#pragma once

#include <exception>
#include <string>

namespace tk {

void InstallUncaughtErrorHandler();

// The line the handler writes for error: "<class>: <message>" for the toolkit's errors.
std::string DescribeError(std::exception_ptr error);

}  // namespace tk
