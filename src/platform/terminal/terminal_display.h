#pragma once
// Shows the in-memory screen on the terminal: the writer works out the bytes
// of one show, and they go to the terminal's output in one write. The model
// is the truth: only cells that differ from what the terminal holds are
// sent, the PC colours become terminal colours (16, 8 with bold for the
// bright ones, or monochrome), and the cursor follows the model's position,
// visibility and shape (block for overwrite, underline for insert).
#include <string>

#include "platform/base/screen.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_writer.h"

namespace kwz {

class TerminalDisplay {
 public:
  using Palette = TerminalWriter::Palette;

  // `output` is the terminal's file descriptor; `monochrome` forces the
  // monochrome palette (NO_COLOR).
  TerminalDisplay(const Screen& screen, TerminalCapabilities capabilities, bool monochrome, int output);
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  // Brings the terminal up to date with the model.
  void Show();
  // The terminal's contents are unknown (after a resize or a stop): the
  // next Show clears it and sends every cell.
  void Invalidate();
  // Reads the terminal's size again (after a resize).
  void UpdateSize();

  // Takes the terminal over (the alternate screen, the keypad's mode) and
  // gives it back (plain attributes, the normal cursor, the normal screen).
  void Enter();
  void Leave();
  // The bytes Leave sends, for the crash handler to send on its own.
  std::string LeaveBytes() const { return writer_.LeaveBytes(); }

  Palette Colours() const { return writer_.Colours(); }
  // The terminal has fewer than 80 columns or 25 rows: the notice is shown instead.
  bool TooSmall() const { return writer_.TooSmall(); }


 private:
  void Send(const std::string& bytes) const;

  const Screen& screen_;
  TerminalWriter writer_;
  int output_;
  std::string buffer_;
};

}  // namespace kwz
