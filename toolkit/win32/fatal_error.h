// How a program on this backend ends when an error leaves main (a form without its stored
// definition, an error escaping an event handler): the error's line goes to standard error,
// and when standard error leads nowhere a message box shows it as well; then the process
// exits with status 1.
//
// Standard error leads nowhere when the process has no handle for it, as for a GUI program
// started from the desktop. A program whose standard error goes to a console, a file or a
// pipe (a terminal, a redirection, a test harness) shows no box: the line is there already,
// and nothing waits for a click.
#pragma once

namespace tk::win32 {

void InstallFatalErrorReport();

// True when the process has no standard error handle that output could reach.
bool StandardErrorLeadsNowhere();

}  // namespace tk::win32
