#pragma once
// The real terminal: the keyboard, the bell and the display of the screen
// model on the terminal the program was started on, in the alternate screen.
// The display writes the terminal's output itself; curses only reads the
// keys (its own output goes nowhere, so reading a key sends nothing).
// Building one takes the terminal over; destroying it (or End) gives it
// back as it was found. Ctrl-Z suspends the program with the terminal given
// back; `fg` takes it over again and draws the screen afresh.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <termios.h>

#include "platform/base/bell.h"
#include "platform/base/display.h"
#include "platform/terminal/key_decoder.h"
#include "platform/base/keyboard.h"
#include "platform/base/screen.h"
#include "platform/base/terminal_signals.h"

namespace kwz {

class TerminalDisplay;

class Terminal : public Keyboard, public Bell, public Display {
 public:
  // Takes the terminal over; std::runtime_error when it cannot be used (an
  // unknown type, or one that cannot address the cursor).
  // Sets the screen's video mode: 7 on a monochrome terminal (or with
  // NO_COLOR set), else 3.
  explicit Terminal(Screen& screen);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  KeyCode PollKey() override;
  // Shows the model, then sleeps until a key, a resize or a stop signal.
  KeyCode WaitKey() override;
  // Shows the model, sends one BEL and lasts as long as the alert's two tones.
  void Ring() override;

  // Brings the terminal up to date with the model (the same showing the
  // waits do first).
  void Show() override;
  // Gives the terminal back (leaves the alternate screen, restores the
  // modes and the cursor). Idempotent; the destructor calls it.
  void End();

 private:
  struct Input;
  bool ReadInput(int timeoutMs, Input& input);
  bool TakeDecodedKey(KeyCode& key);
  void HandleJobSignals();
  void Resized();
  void Suspend();
  void TakeOver();
  void CheckStop() const;

  Screen& screen_;
  std::unique_ptr<TerminalDisplay> display_;
  KeyDecoder decoder_;
  void* cursesScreen_ = nullptr;         // the curses SCREEN, for reading keys
  std::FILE* cursesOutput_ = nullptr;   // where curses writes: nowhere
  termios savedModes_{};
  termios rawModes_{};
  bool haveSavedModes_ = false;
  bool active_ = false;
};

}  // namespace kwz
