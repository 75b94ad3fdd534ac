#include "platform/terminal/terminal_job_signals.h"

namespace kwz {
namespace {

volatile sig_atomic_t resized = 0;
volatile sig_atomic_t suspendRequested = 0;
volatile sig_atomic_t continued = 0;

void OnJobSignal(int signalNumber) {
  if (signalNumber == SIGWINCH) resized = 1;
  if (signalNumber == SIGTSTP) suspendRequested = 1;
  if (signalNumber == SIGCONT) continued = 1;
}

constexpr int kJobSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};

bool Take(volatile sig_atomic_t& flag) {
  if (!flag) return false;
  flag = 0;
  return true;
}

void Catch(int signalNumber) {
  struct sigaction action {};
  action.sa_handler = OnJobSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked wait returns at once
  sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void InstallJobSignals() {
  for (int s : kJobSignals) Catch(s);
}

bool TakeResize() { return Take(resized); }
bool TakeSuspendRequest() { return Take(suspendRequested); }
bool TakeContinued() { return Take(continued); }

void AddJobSignals(sigset_t& set) {
  for (int s : kJobSignals) sigaddset(&set, s);
}

void StopUntilContinued() {
  signal(SIGTSTP, SIG_DFL);
  // Both let through: the stop happens now, and the continuation is seen
  // here rather than later as a stop from elsewhere.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigaddset(&stop, SIGCONT);
  sigset_t previous;
  sigprocmask(SIG_UNBLOCK, &stop, &previous);
  raise(SIGTSTP);  // the default action stops the program here until it is continued
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  Catch(SIGTSTP);
  suspendRequested = 0;
  continued = 0;
}

}  // namespace kwz
