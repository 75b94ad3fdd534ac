#pragma once
// Signals while the program owns the terminal. A request to stop (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT) is only recorded by its handler; the key loop
// (and the printer's wait) acts on it and the program ends normally,
// restoring the terminal. A crash (SIGSEGV,
// SIGABRT, SIGBUS, SIGFPE) cannot end normally: its handler writes saved
// reset bytes to the terminal, restores the saved terminal modes and lets
// the signal take its default action.
#include <signal.h>
#include <termios.h>

#include <exception>
#include <string>

namespace kwz {

// Thrown out of the waits (for a key, for the printer) when the program was
// asked to stop or the terminal went away: the activity unwinds, its files
// are closed, and the program ends.
struct TerminalStop : std::exception {
  explicit TerminalStop(int signal) : signalNumber(signal) {}
  const char* what() const noexcept override { return "the program was asked to stop"; }
  int signalNumber;
};

// Installs the stop handlers (before curses starts, so curses leaves them alone).
void InstallStopSignals();
// The stop signal that arrived, or 0.
int StopSignalReceived();
// The set of the stop signals, for blocking them around a wait.
sigset_t StopSignalSet();

// Holds the stop signals back while a wait is prepared; the wait itself
// (pselect, ppoll) lets them through with Previous(), so none can slip in
// between the check and the sleep.
class HeldStopSignals {
 public:
  HeldStopSignals();
  ~HeldStopSignals();
  HeldStopSignals(const HeldStopSignals&) = delete;
  HeldStopSignals& operator=(const HeldStopSignals&) = delete;
  const sigset_t& Previous() const { return previous_; }

 private:
  sigset_t previous_;
};

// Arms the crash handlers: `resetBytes` is written to `fd`, then `modes`
// (when given) are set on `modesFd`. Called again, it replaces the bytes.
void InstallCrashReset(int fd, const std::string& resetBytes, int modesFd, const termios* modes);
// Puts the default actions back for the crash signals.
void RemoveCrashReset();

}  // namespace kwz
