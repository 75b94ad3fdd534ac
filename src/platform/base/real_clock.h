#pragma once
// The machine's clock: local time of day and real waits.
#include <functional>

#include "platform/base/clock.h"

namespace kwz {

class RealClock : public Clock {
 public:
  // `beforeWait` runs before every wait (it shows the screen, so the
  // teacher sees what the program waits over).
  explicit RealClock(std::function<void()> beforeWait = {}) : beforeWait_(std::move(beforeWait)) {}
  long SecondsSinceMidnight() override;
  void WaitSeconds(int seconds) override;

 private:
  std::function<void()> beforeWait_;
};

}  // namespace kwz
