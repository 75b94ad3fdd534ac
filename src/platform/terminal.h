#pragma once
// The real terminal: the keyboard, the bell and the display of the screen
// model on the terminal the program was started on (ncursesw on standard
// input and output, in the alternate screen). Building one takes the
// terminal over; destroying it (or End) gives it back as it was found.
#include <memory>
#include <stdexcept>
#include <string>
#include <termios.h>

#include "platform/bell.h"
#include "platform/display.h"
#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/terminal_signals.h"

namespace kwz {

class TerminalDisplay;

class Terminal : public Keyboard, public Bell, public Display {
 public:
  // Starts curses; std::runtime_error when the terminal cannot be used.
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
  void Resized();
  void CheckStop() const;

  Screen& screen_;
  std::unique_ptr<TerminalDisplay> display_;
  KeyDecoder decoder_;
  void* cursesScreen_ = nullptr;  // the curses SCREEN
  termios savedModes_{};
  bool haveSavedModes_ = false;
  bool active_ = false;
};

}  // namespace kwz
