#pragma once

namespace kwz {

// Where the screen model is seen. The program shows it by itself whenever it
// waits (for a key, the bell or the clock); an activity shows it at once
// before work the teacher would otherwise watch a stale screen through: a
// print job, reading the bank, writing the test. Only what changed since
// the last showing is sent.
class Display {
 public:
  virtual ~Display() = default;
  virtual void Show() = 0;
};

// A display that shows nothing (for machines without a screen to look at).
Display& NoDisplay();

}  // namespace kwz
