#pragma once
// Resizes and job control while the program owns the terminal: a change of
// the terminal's size (SIGWINCH), a request to suspend (SIGTSTP, as the
// suspend key sends it) and the continuation after a stop (SIGCONT). Their
// handlers only record that the signal came; the key loop acts on it.
#include <signal.h>

namespace kwz {

// Installs the handlers (before curses starts, so curses leaves them alone).
void InstallJobSignals();
// Each is true once after its signal came.
bool TakeResize();
bool TakeSuspendRequest();
bool TakeContinued();
// Adds the job signals to a set of signals held back around a wait.
void AddJobSignals(sigset_t& set);
// Stops the program as the suspend key does; returns once it is continued.
void StopUntilContinued();

}  // namespace kwz
