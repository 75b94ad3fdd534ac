/*
 * Keeps the text console as one array of cells, row after row, which Write fills at the cursor and
 * PutCell fills by index. Wrapping and scrolling go through NewLine, and blanks and text take the
 * colours set at that moment, so a colour change leaves existing cells alone.
 */
#include "platform/base/screen.h"

#include <algorithm>

#include "platform/base/cp437.h"
#include "platform/base/failure.h"

namespace kwz {

char32_t Cell::Shown() const { return glyph != 0 ? glyph : Cp437ToUnicode(character); }

// A glyph equal to the CP437 one also gives 0, so that cells which look the same compare equal.
char32_t GlyphInPage(CodePage page, std::uint8_t byte) {
  if (page == CodePage::Cp437) return 0;
  const char32_t glyph = CodePageToUnicode(page, byte);
  return glyph == Cp437ToUnicode(byte) ? 0 : glyph;
}

std::uint8_t MakeAttribute(int foreground, int background) {
  // Foreground 20 on background 1 gives 0x80 | 0x10 | 0x04 = 0x94: colour 4, blinking, on 1.
  int blink = foreground >= 16 ? 0x80 : 0;
  return static_cast<std::uint8_t>(blink | ((background & 0x07) << 4) | (foreground & 0x0F));
}

Screen::Screen() { Clear(); }

void Screen::SetColours(int foreground, int background, int border) {
  // All three values are checked before one is stored, so a refused call changes no colour.
  if (foreground < -1 || foreground > 31 || background < -1 || background > 15 || border < -1 ||
      border > 15)
    Fail(FAIL_ILLEGAL_VALUE);
  if (foreground >= 0) foreground_ = foreground;
  if (background >= 0) background_ = background;
  if (border >= 0) border_ = border;
}

void Screen::Clear() {
  // Masking the foreground drops the blink bit: blanks made under foreground 20 carry colour 4.
  Cell blank{' ', MakeAttribute(foreground_ & 0x0F, background_)};
  cells_.fill(blank);
  row_ = 1;
  column_ = 1;
  parked_ = false;
}

void Screen::Locate(int row, int column) {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) Fail(FAIL_ILLEGAL_VALUE);
  row_ = row;
  column_ = column;
  parked_ = false;
}

void Screen::MoveToColumn(int column) {
  if (column < 1 || column > kScreenColumns) Fail(FAIL_ILLEGAL_VALUE);
  column_ = column;
  parked_ = false;
}

int Screen::Column() const { return std::min(column_, kScreenColumns); }

void Screen::ScrollUp() {
  // Copying forwards is right for this overlap, since the target lies before the source.
  std::copy(cells_.begin() + kScreenColumns, cells_.end(), cells_.begin());
  Cell blank{' ', MakeAttribute(foreground_ & 0x0F, background_)};
  std::fill(cells_.end() - kScreenColumns, cells_.end(), blank);
}

void Screen::NewLine() {
  column_ = 1;
  parked_ = false;
  if (row_ >= kScreenRows) {
    row_ = kScreenRows;
    ScrollUp();
  } else {
    ++row_;
  }
}

void Screen::Write(std::string_view cp437) { Write(cp437, CodePage::Cp437); }

void Screen::Write(std::string_view bytes, CodePage page) {
  parked_ = false;
  const std::uint8_t attribute = TextAttribute();
  // Control codes are not acted on: byte 13 fills a cell like any other.
  for (char c : bytes) {
    // The wrap waits for the next character: 80 characters from column 1 of row 25 leave column_
    // at 81, and the screen scrolls only when another one follows.
    if (column_ > kScreenColumns) NewLine();
    const auto byte = static_cast<std::uint8_t>(c);
    cells_[(row_ - 1) * kScreenColumns + (column_ - 1)] = {byte, attribute, GlyphInPage(page, byte)};
    ++column_;
  }
}

void Screen::PutCell(int index, std::uint8_t character, std::uint8_t attribute, char32_t glyph) {
  if (index < 0 || index >= kScreenCells) return;  // nothing outside the screen is written
  cells_[index] = {character, attribute, glyph};
}

const Cell& Screen::At(int row, int column) const {
  return cells_[(row - 1) * kScreenColumns + (column - 1)];
}

void Screen::SetCursorShape(CursorShape shape) {
  shape_ = shape;
  cursorVisible_ = true;
}

// The column is clamped and stored even when the row parks the cursor: row0 24 is row 25, while
// row0 25 parks it.
void Screen::SetCursorPosition(int row0, int column0) {
  column_ = std::clamp(column0 + 1, 1, kScreenColumns);
  if (row0 >= 0 && row0 < kScreenRows) {
    row_ = row0 + 1;
    parked_ = false;
  } else {
    parked_ = true;  // below the 25 rows: out of sight, the row is kept
  }
}

std::string Screen::RowGlyphs(int row) const {
  std::string out;
  for (int column = 1; column <= kScreenColumns; ++column) AppendUtf8(out, At(row, column).Shown());
  return out;
}

// Trimming by bytes cannot cut a glyph in two, because no byte of a multi-byte UTF-8 character
// equals a space.
std::string Screen::RowText(int row) const {
  std::string out = RowGlyphs(row);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace kwz
