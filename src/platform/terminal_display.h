#pragma once
// Shows the in-memory screen on the curses terminal that is current. The
// model is the truth: only cells that differ from what was shown last are
// sent, the PC colours become terminal colours (16, 8 with bold for the
// bright ones, or monochrome), and the cursor follows the model's position,
// visibility and shape (block for overwrite, underline for insert).
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "platform/screen.h"

namespace kwz {

class TerminalDisplay {
 public:
  enum class Palette { Sixteen, Eight, Monochrome };

  // Curses must be started (initscr or newterm) with `output` as the
  // terminal's output. `monochrome` forces the monochrome palette (NO_COLOR,
  // a terminal without colours).
  TerminalDisplay(const Screen& screen, bool monochrome, std::FILE* output);
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  // Brings the terminal up to date with the model.
  void Show();
  // The terminal's contents are unknown (after a resize): the next Show
  // clears it and sends every cell.
  void Invalidate();
  // Puts the terminal's own cursor shape back (before curses ends).
  void RestoreCursorShape();

  Palette Colours() const { return palette_; }
  // The terminal has fewer than 80 columns or 25 rows: the notice is shown instead.
  bool TooSmall() const;
  // The reset bytes for the cursor shape (Se), empty when the terminal has none.
  const std::string& CursorShapeReset() const { return shapeReset_; }

  // A printf format: the columns and the rows the terminal has now.
  static constexpr const char* kTooSmallNotice =
      "KWIZOMATIC needs a terminal of 80 columns and 25 rows.\n"
      "This window has %d columns and %d rows:\n"
      "enlarge the window to go on.";

 private:
  enum class Shape { Unknown, Block, Underline };
  void DrawCell(int index, const Cell& cell);
  void ShowCursor();
  void ShowNotice();
  short PairFor(int foreground, int background);
  void Send(const char* sequence);

  const Screen& screen_;
  std::FILE* output_;
  Palette palette_;
  std::array<Cell, kScreenCells> shown_{};
  bool shownValid_ = false;
  bool noticeShown_ = false;
  int cursorVisibility_ = -1;  // last curs_set value given, -1 unknown
  Shape shape_ = Shape::Unknown;
  std::string shapeSet_;    // Ss, the DECSCUSR pattern
  std::string shapeReset_;  // Se
  std::map<std::pair<int, int>, short> pairs_;
  short nextPair_ = 1;  // pair 0 is the terminal's own and is never changed
};

}  // namespace kwz
