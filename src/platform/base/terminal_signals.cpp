/*
 * Connects signals to two handlers that work through variables shared in this namespace. The stop
 * handler leaves its signal number for StopSignalReceived to hand out later. The crash handler
 * uses what InstallCrashReset stored beforehand, until RemoveCrashReset disarms it.
 */
#include "platform/base/terminal_signals.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace kwz {
namespace {

// A handler may write this type while the program reads it. Nothing sets it back to 0, and a later
// stop signal overwrites an earlier one.
volatile sig_atomic_t stopSignal = 0;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

// What the crash handler needs, prepared beforehand: it may only call
// async-signal-safe functions, so nothing is allocated or formatted there.
char crashBytes[512];
std::size_t crashLength = 0;
int crashFd = -1;
int crashModesFd = -1;
bool crashHasModes = false;
termios crashModes{};

void OnStop(int signalNumber) { stopSignal = signalNumber; }

void OnCrash(int signalNumber) {
  if (crashFd >= 0 && crashLength > 0) {
    std::size_t done = 0;
    while (done < crashLength) {
      ssize_t n = write(crashFd, crashBytes + done, crashLength - done);
      // A terminal that takes no more bytes must not keep the handler looping.
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }
  if (crashHasModes) tcsetattr(crashModesFd, TCSANOW, &crashModes);
  // SA_RESETHAND has put the default action back: the signal ends the program.
  raise(signalNumber);
}

}  // namespace

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked wait returns at once
  for (int s : kStopSignals) sigaction(s, &action, nullptr);
}

int StopSignalReceived() { return stopSignal; }

sigset_t StopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kStopSignals) sigaddset(&set, s);
  // Window resizes are held back together with the stop signals.
  sigaddset(&set, SIGWINCH);
  return set;
}

HeldStopSignals::HeldStopSignals() {
  sigset_t set = StopSignalSet();
  sigprocmask(SIG_BLOCK, &set, &previous_);
}

// Restoring the saved mask, rather than unblocking, lets these objects nest.
HeldStopSignals::~HeldStopSignals() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void InstallCrashReset(int fd, const std::string& resetBytes, int modesFd, const termios* modes) {
  // Reset bytes beyond the 512 of the buffer are cut off.
  crashLength = std::min(resetBytes.size(), sizeof crashBytes);
  std::memcpy(crashBytes, resetBytes.data(), crashLength);
  crashFd = fd;
  crashModesFd = modesFd;
  crashHasModes = modes != nullptr;
  if (modes) crashModes = *modes;
  struct sigaction action {};
  action.sa_handler = OnCrash;
  sigemptyset(&action.sa_mask);
  // SA_NODEFER leaves the signal unblocked inside the handler, so its raise takes effect at once.
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int s : kCrashSignals) sigaction(s, &action, nullptr);
}

void RemoveCrashReset() {
  for (int s : kCrashSignals) signal(s, SIG_DFL);
  crashLength = 0;
}

}  // namespace kwz
