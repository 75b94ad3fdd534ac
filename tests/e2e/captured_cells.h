#pragma once
// The cells of a tmux screen read back with their colours (capture-pane -e
// -N: one row a line, colour escapes where the colours change), so that a
// test can name a cell and check the colours the terminal really shows.
#include <string>
#include <vector>

namespace kwz::test {

struct CapturedCell {
  std::string glyph = " ";  // UTF-8
  int foreground = -1;      // colour number (0-255); -1: the terminal's own
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CapturedCell&) const = default;
};

// The background of a cell tmux leaves out at the end of a row: one that
// was cleared and never written.
constexpr int kNotWritten = -2;

// `rows` rows of `columns` cells, from the top; the colours in force carry
// on from one row to the next, as tmux writes them.
using CapturedScreen = std::vector<std::vector<CapturedCell>>;
CapturedScreen ParseCapture(const std::string& capture, int columns, int rows);

// What is on the cell, for failure messages: "'Q' ink 6 on 0 bold".
std::string Describe(const CapturedCell& cell);

}  // namespace kwz::test
