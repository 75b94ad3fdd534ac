#pragma once
// Signals while the program owns the terminal. A request to stop (SIGINT,
// SIGTERM, SIGHUP) is only recorded by its handler; the key loop acts on it
// and the program ends normally, restoring the terminal. A crash (SIGSEGV,
// SIGABRT, SIGBUS, SIGFPE) cannot end normally: its handler writes saved
// reset bytes to the terminal, restores the saved terminal modes and lets
// the signal take its default action.
#include <signal.h>
#include <termios.h>

#include <string>

namespace kwz {

// Installs the stop handlers (before curses starts, so curses leaves them alone).
void InstallStopSignals();
// The stop signal that arrived, or 0.
int StopSignalReceived();
// The set of the stop signals, for blocking them around a wait.
sigset_t StopSignalSet();

// Arms the crash handlers: `resetBytes` is written to `fd`, then `modes`
// (when given) are set on `modesFd`. Called again, it replaces the bytes.
void InstallCrashReset(int fd, const std::string& resetBytes, int modesFd, const termios* modes);
// Puts the default actions back for the crash signals.
void RemoveCrashReset();

}  // namespace kwz
