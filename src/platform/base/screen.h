#pragma once
// The in-memory model of the PC text console: 80 x 25 cells of a CP437
// character and an attribute byte, the cursor, and the current colours. A
// cell may show another glyph than its byte has in CP437: a bank's byte in
// the bank's code page, or a character a notice names.
// Activities write into it; the terminal backend shows what changed.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/code_page.h"

namespace kwz {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr int kScreenCells = kScreenRows * kScreenColumns;

// What the text cursor looks like: an underline in insert mode, a block in
// overwrite mode.
enum class CursorShape { Underline, Block };

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  char32_t glyph = 0;  // what the cell shows; 0: the CP437 glyph of `character`
  // The Unicode character the cell shows.
  char32_t Shown() const;
  bool operator==(const Cell&) const = default;
};

// The glyph a cell of `page`'s byte carries: 0 when it is the CP437 one.
char32_t GlyphInPage(CodePage page, std::uint8_t byte);

// Attribute byte of a foreground (0-31, 16 and above blink) and background (0-7).
std::uint8_t MakeAttribute(int foreground, int background);
constexpr int AttributeForeground(std::uint8_t a) { return a & 0x0F; }
constexpr int AttributeBackground(std::uint8_t a) { return (a >> 4) & 0x07; }
constexpr bool AttributeBlinks(std::uint8_t a) { return (a & 0x80) != 0; }

class Screen {
 public:
  Screen();

  // Colours; -1 keeps the current value.
  void SetColours(int foreground, int background = -1, int border = -1);
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  int Border() const { return border_; }
  std::uint8_t TextAttribute() const { return MakeAttribute(foreground_, background_); }

  // Teletype output, as the console's own text output.
  void Clear();                       // blanks in the current colours, cursor to row 1, column 1
  void Locate(int row, int column);   // rows and columns from 1
  void MoveToColumn(int column);      // on the current line
  void Write(std::string_view cp437); // at the cursor, advancing, wrapping and scrolling
  void Write(std::string_view bytes, CodePage page);  // the same of another page's bytes
  void NewLine();                     // end the line (scrolls below row 25)
  int Row() const { return row_; }
  int Column() const;                 // 1 to 80
  bool WrapPending() const { return column_ > kScreenColumns; }

  // Direct screen memory; the cursor does not move. Index = (row-1)*80 + (column-1).
  void PutCell(int index, std::uint8_t character, std::uint8_t attribute, char32_t glyph = 0);
  const Cell& At(int row, int column) const;
  const std::array<Cell, kScreenCells>& Cells() const { return cells_; }

  // The hardware cursor.
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
  bool CursorVisible() const { return cursorVisible_; }
  // Setting a shape shows the cursor again, as on the PC.
  void SetCursorShape(CursorShape shape);
  CursorShape GetCursorShape() const { return shape_; }
  // Rows and columns from 0; a row below the screen parks the cursor out of sight.
  void SetCursorPosition(int row0, int column0);
  bool CursorParked() const { return parked_; }
  // The cursor can be seen: visible and on one of the 25 rows.
  bool CursorShown() const { return cursorVisible_ && !parked_; }

  // The video mode the display reports: 3 colour text, 7 monochrome.
  void SetVideoMode(int mode) { videoMode_ = mode; }
  int VideoMode() const { return videoMode_; }

  // Every cell, colour, cursor setting and the video mode alike.
  bool operator==(const Screen&) const = default;

  // Row `row` as UTF-8 (80 glyphs); RowText trims trailing blanks.
  std::string RowGlyphs(int row) const;
  std::string RowText(int row) const;

 private:
  void ScrollUp();

  std::array<Cell, kScreenCells> cells_{};
  int foreground_ = 7, background_ = 0, border_ = 0;
  int row_ = 1, column_ = 1;  // column 81 = wrap pending after the last column
  bool cursorVisible_ = true;
  bool parked_ = false;
  CursorShape shape_ = CursorShape::Underline;
  int videoMode_ = 3;
};

}  // namespace kwz
