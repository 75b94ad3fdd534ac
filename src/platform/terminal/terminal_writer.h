#pragma once
// The bytes that bring a terminal up to date with the screen model. The
// writer keeps what the terminal holds (every cell, the colours and
// attributes in force, the cursor's place, shape and visibility) and, for
// one show, appends only what changed: the changed cells, reached by the
// cheapest move, with colours switched only where the next cell's differ.
// Pure: it writes into a string, so every show can be checked byte for byte.
#include <array>
#include <string>

#include "platform/base/screen.h"
#include "platform/terminal/terminal_capabilities.h"

namespace kwz {

class TerminalWriter {
 public:
  enum class Palette { Sixteen, Eight, Monochrome };

  // `monochrome` forces the monochrome palette (NO_COLOR); a terminal
  // without colours gets it anyway.
  TerminalWriter(TerminalCapabilities capabilities, bool monochrome);

  Palette Colours() const { return palette_; }

  // The terminal's size in columns and rows (at least 80 x 25 to show the model).
  void SetSize(int columns, int rows);
  bool TooSmall() const;

  // Appends the bytes of one show of `screen` (or of the too-small notice).
  void Show(const Screen& screen, std::string& out);
  // The terminal's contents are unknown (after a resize or a stop): the next
  // show clears it and draws every cell.
  void Forget();
  // Taking the terminal over: the alternate screen and the keypad's mode.
  std::string EnterBytes() const;
  // Giving it back: plain attributes, a normal cursor of the terminal's own
  // shape, the keypad's normal mode, the alternate screen left. The writer
  // then knows nothing of the terminal.
  std::string LeaveBytes() const;

  // What the teacher sees instead of the screen while the terminal is too
  // small: the size needed, the size now, and what to do.
  static std::string TooSmallNotice(int columns, int rows);

 private:
  // Colour numbers: -1 is the terminal's own colour.
  struct Pen {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const Pen&) const = default;
  };
  // A cell as the terminal shows it.
  struct Look {
    char32_t glyph = ' ';
    Pen pen;
    bool operator==(const Look&) const = default;
  };
  enum class CursorShape { Block, Underline };
  enum class Visibility { Unknown, Hidden, Normal, VeryVisible };

  using RowLooks = std::array<Look, kScreenColumns>;
  // What the writer knows of one row and of the cursor and pen, so that
  // more than one way of bringing a row up to date can be tried.
  struct RowMemory {
    RowLooks cells;
    bool penKnown;
    Pen pen;
    bool cursorKnown;
    int cursorRow, cursorColumn;
  };
  // Where the cursor goes once the cells are shown, when it is shown.
  struct CursorGoal {
    bool shown;
    int row, column;
  };
  enum class Shift { Right, Left };

  static bool Shows(const Look& shown, const Look& want);
  bool InkUnseen(const Look& look) const;
  bool LastCellWraps() const;
  Look LookOf(const Cell& cell) const;
  Look TrueLookOf(const Cell& cell) const;
  void ClearAll(const Screen& screen, std::string& out);
  void ShowNotice(std::string& out);
  void SetPen(const Look& look, std::string& out);
  std::string Colour(bool foreground, int colour) const;
  void MoveTo(int row, int column, std::string& out);
  std::string CheapestMove(int row, int column) const;
  std::string Horizontal(int fromColumn, int row, int column) const;
  bool WriteAgain(int row, int fromColumn, int column, std::string& again) const;
  void WriteCell(int index, const Look& look, std::string& out);
  void WriteLastCell(const Look& beforeLast, const Look& last, std::string& out);
  void ShowRow(int row, const RowLooks& wants, const CursorGoal& goal, bool tryShifts, std::string& out);
  void WriteChangedCells(int row, const RowLooks& wants, std::string& out);
  int EraseBlanks(int row, int column, const RowLooks& wants, std::string& out);
  std::size_t CostToGoal(const CursorGoal& goal) const;
  RowMemory Remember(int row) const;
  void Recall(int row, const RowMemory& memory);
  bool CanShift(Shift shift, int end) const;
  void ShiftCells(int row, Shift shift, int first, int end, int count, std::string& out);
  void InsertCells(int row, int column, int count, std::string& out);
  void DeleteCells(int row, int column, int count, std::string& out);
  Look ErasedLook() const;
  void ShowCursorCell(const Screen& screen, std::string& out);
  void ShowCursor(const Screen& screen, std::string& out);
  void SetVisibility(Visibility visibility, std::string& out);

  TerminalCapabilities caps_;
  Palette palette_;
  int columns_ = kScreenColumns;
  int rows_ = kScreenRows;

  // What the terminal holds.
  bool cellsKnown_ = false;
  std::array<Look, kScreenCells> cells_{};
  // The model's cells as last shown, so that unchanged ones are passed over
  // without working out their look again.
  bool modelKnown_ = false;
  std::array<Cell, kScreenCells> model_{};
  bool penKnown_ = false;
  Pen pen_;
  bool cursorKnown_ = false;
  int cursorRow_ = 0, cursorColumn_ = 0;
  Visibility visibility_ = Visibility::Unknown;
  bool shapeKnown_ = false;
  CursorShape shape_ = CursorShape::Block;
  bool noticeShown_ = false;
};

}  // namespace kwz
