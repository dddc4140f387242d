// formtool's subcommands. Each takes its own arguments, prints its help for --help, returns
// the exit status (0 ok, 1 usage error) and throws ToolError for bad input (status 2).
#pragma once

#include <string>
#include <vector>

namespace formtool {

using Args = std::vector<std::string>;

int RunCompile(const Args& args);
int RunPrint(const Args& args);
int RunCheck(const Args& args);
int RunLayout(const Args& args);

// True when args ask for help; prints help then.
bool WantsHelp(const Args& args, const char* help);
// Prints "formtool <command>: <message>" and the help hint; returns 1.
int UsageError(const char* command, const std::string& message);

}  // namespace formtool
