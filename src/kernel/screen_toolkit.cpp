/*
 * Holds the drawing and alert routines shared by the screens, and the notice that covers one row
 * for a while. The free functions write through the Screen's cursor and current colours and leave
 * both changed, so callers set their colours again after drawing a frame. RowNotice instead puts
 * cells directly and keeps what it covered: both Show forms turn their text into cells, ShowCells
 * saves the row and paints over it, and Clear puts the saved cells back.
 */
#include "kernel/screen_toolkit.h"

#include <algorithm>
#include <utility>

#include "platform/base/bell.h"
#include "platform/base/cp437.h"
#include "platform/base/screen.h"
#include "platform/base/utf8.h"

namespace kwz {
namespace {

constexpr char kTopLeft = static_cast<char>(201);
constexpr char kTopRight = static_cast<char>(187);
constexpr char kBottomLeft = static_cast<char>(200);
constexpr char kBottomRight = static_cast<char>(188);
constexpr char kHorizontal = static_cast<char>(205);
constexpr char kVertical = static_cast<char>(186);
constexpr char kDividerLeft = static_cast<char>(204);
constexpr char kDividerRight = static_cast<char>(185);
constexpr char kDividerTop = static_cast<char>(203);
constexpr char kDividerBottom = static_cast<char>(202);
constexpr char kCrossing = static_cast<char>(206);

void Put(Screen& s, int row, int column, char ch) {
  s.Locate(row, column);
  s.Write(std::string_view(&ch, 1));
}

}  // namespace

void DrawFrame(Screen& s, int foreground, int background, int top, int left, int bottom, int right) {
  // Swapping comes before clamping, so corners may be given in either order. Rows 30 and 0 become
  // 0 and 30, then 1 and 24.
  if (top > bottom) std::swap(top, bottom);
  top = std::clamp(top, 1, 24);
  bottom = std::clamp(bottom, 1, 24);
  if (left > right) std::swap(left, right);
  left = std::clamp(left, 1, 79);
  right = std::clamp(right, 1, 79);
  s.SetColours(foreground, background);

  // The shape is chosen from the clamped corners: a box, a horizontal divider, a vertical divider
  // or a single crossing. Coordinates that differ only outside the limits therefore count as
  // equal.
  if (top != bottom && left != right) {
    Put(s, top, left, kTopLeft);
    for (int col = left + 1; col <= right - 1; ++col) Put(s, top, col, kHorizontal);
    Put(s, top, right, kTopRight);
    for (int row = top + 1; row <= bottom - 1; ++row) Put(s, row, right, kVertical);
    Put(s, bottom, right, kBottomRight);
    for (int col = right - 1; col >= left + 1; --col) Put(s, bottom, col, kHorizontal);
    Put(s, bottom, left, kBottomLeft);
    for (int row = bottom - 1; row >= top + 1; --row) Put(s, row, left, kVertical);
  } else if (top == bottom && left != right) {
    Put(s, top, left, kDividerLeft);
    for (int col = left + 1; col <= right - 1; ++col) Put(s, top, col, kHorizontal);
    Put(s, top, right, kDividerRight);
  } else if (left == right && top != bottom) {
    Put(s, top, left, kDividerTop);
    for (int row = top + 1; row <= bottom - 1; ++row) Put(s, row, left, kVertical);
    Put(s, bottom, left, kDividerBottom);
  } else {
    Put(s, top, left, kCrossing);
  }
}

void CenterText(Screen& s, int row, std::string_view text, CodePage page) {
  // Ten bytes start at column 35 and end at 44. From 80 bytes on the result would be 0 or less, so
  // the start is held at column 1. The length is counted in bytes, which suits single-byte code
  // pages.
  int column = 40 - static_cast<int>(text.size()) / 2;
  s.Locate(row, std::max(column, 1));
  s.Write(text, page);
}

void HighlightOn(Screen& s) { s.SetColours(COLOUR_YELLOW, COLOUR_BLACK, COLOUR_BLACK); }

void HighlightOff(Screen& s) { s.SetColours(COLOUR_CYAN, COLOUR_BLACK, COLOUR_BLACK); }

void Alert(Bell& bell) { bell.Ring(); }

void AlertTimes(Bell& bell, int times) {
  for (int i = 0; i < times; ++i) Alert(bell);
}

int GetVideoMode(const Screen& s) { return s.VideoMode() & 0xFF; }

void DetectDisplay(const Screen& s, DisplayState& display) {
  display.colourDisplay = GetVideoMode(s) < 7;
}

void RowNotice::Show(Screen& screen, int row, std::string_view cp437) {
  std::vector<Cell> cells;
  for (char c : cp437) cells.push_back({static_cast<std::uint8_t>(c), 0, 0});
  ShowCells(screen, row, cells);
}

void RowNotice::ShowUtf8(Screen& screen, int row, std::string_view utf8) {
  std::vector<Cell> cells;
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Char ch = DecodeUtf8At(utf8, at);
    // A byte that cannot be decoded has length 0; stepping at least one byte keeps the loop
    // moving, and that byte is shown as a question mark.
    at += std::max<std::size_t>(ch.length, 1);
    const int code = ch.length == 0 ? '?' : UnicodeToCp437(ch.code);
    // A character CP437 has is its byte; any other is shown as itself.
    if (code >= 0 && (ch.length == 0 || Cp437ToUnicode(static_cast<std::uint8_t>(code)) == ch.code)) {
      cells.push_back({static_cast<std::uint8_t>(code), 0, 0});
    } else {
      // The glyph carries the Unicode character itself, with a question mark as the cell's CP437
      // byte. This also catches a character whose CP437 byte converts back to a different one.
      cells.push_back({'?', 0, ch.code});
    }
  }
  ShowCells(screen, row, cells);
}

void RowNotice::ShowCells(Screen& screen, int row, const std::vector<Cell>& cells) {
  // An earlier notice must be taken away first, or its words would be saved as if they were the
  // screen's own content.
  Clear(screen);
  row_ = row;
  const int first = (row - 1) * kScreenColumns;
  for (int column = 0; column < kScreenColumns; ++column) saved_[column] = screen.Cells()[first + column];
  // Steady yellow, as a failure's reason on the same row.
  const std::uint8_t attribute = MakeAttribute(COLOUR_YELLOW, COLOUR_BLACK);
  // The last column is saved but not painted. Shorter text is padded with blanks, so nothing of
  // the old row shows through, and longer text is cut.
  for (int column = 0; column < kScreenColumns - 1; ++column) {
    const auto at = static_cast<std::size_t>(column);
    const Cell cell = at < cells.size() ? cells[at] : Cell{' ', 0, 0};
    screen.PutCell(first + column, cell.character, attribute, cell.glyph);
  }
}

void RowNotice::Clear(Screen& screen) {
  // Row 0 means that no notice is up, so calling Clear again changes nothing.
  if (row_ == 0) return;
  const int first = (row_ - 1) * kScreenColumns;
  for (int column = 0; column < kScreenColumns; ++column)
    screen.PutCell(first + column, saved_[column].character, saved_[column].attribute, saved_[column].glyph);
  row_ = 0;
}

}  // namespace kwz
