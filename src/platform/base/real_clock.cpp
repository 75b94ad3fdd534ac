/*
 * Reads the local time of day and sleeps for whole seconds.
 */
#include "platform/base/real_clock.h"

#include <cerrno>
#include <ctime>

namespace kwz {

long RealClock::SecondsSinceMidnight() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
}

void RealClock::WaitSeconds(int seconds) {
  if (beforeWait_) beforeWait_();
  if (seconds <= 0) return;
  timespec pause{seconds, 0};
  // nanosleep puts the unslept time back into pause, so an interrupted wait goes on with the
  // remainder.
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

}  // namespace kwz
