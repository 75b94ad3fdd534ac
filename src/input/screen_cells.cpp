#include "input/screen_cells.h"

namespace kwz {
namespace {

// Rows below the 25 visible ones: a cursor placed there cannot be seen.
constexpr int kHiddenCursorRow0 = 43;

}  // namespace

KeyCode PollKey(Keyboard& keys) { return keys.PollKey(); }

KeyCode WaitForKey(Keyboard& keys) { return keys.WaitKey(); }

void PlaceCursor(Screen& screen, CursorMemory& m, int row, int column, int visible, int firstScanLine,
                 int lastScanLine) {
  if (row != -1) m.row = row;
  if (column != -1) m.column = column;
  if (visible != -1) m.visible = visible;
  if (firstScanLine != -1) m.firstScanLine = firstScanLine;
  if (lastScanLine != -1) m.lastScanLine = lastScanLine;
  if (m.row == 0) m.row = 1;
  if (m.column == 0) m.column = 1;

  // The shape is given again every time, so a shape changed elsewhere never lingers.
  SetCursorShape(screen, m.firstScanLine, m.lastScanLine);
  if (m.visible != 0) {
    SetCursorPosition(screen, m.row - 1, m.column - 1);
  } else {
    // Hidden by parking it below the screen; the remembered row stays, so
    // showing it again brings it back where it was.
    SetCursorPosition(screen, kHiddenCursorRow0, m.column - 1);
  }
}

void SetCursorShape(Screen& screen, int firstScanLine, int /*lastScanLine*/) {
  screen.SetCursorShape(firstScanLine == 0 ? CursorShape::Block : CursorShape::Underline);
}

void SetCursorPosition(Screen& screen, int row0, int column0) { screen.SetCursorPosition(row0, column0); }

void DrawCells(Screen& screen, int row, int column, int rows, int width, std::string_view text,
               std::string_view attributes, CodePage page) {
  const int base = (row - 1) * kScreenColumns + (column - 1);
  for (int i = 1; i <= rows; ++i) {
    WriteCellRun(screen, width, text, attributes, (i - 1) * width, base + (i - 1) * kScreenColumns, page);
  }
}

void WriteCellRun(Screen& screen, int count, std::string_view text, std::string_view attributes, int offset,
                  int cellIndex, CodePage page) {
  // The cells go straight into the screen model, which shows no snow: no
  // retrace to wait for.
  if (offset < 0) return;
  for (int k = 0; k < count; ++k) {
    const std::size_t at = static_cast<std::size_t>(offset + k);
    if (at >= text.size() || at >= attributes.size()) return;
    const int index = cellIndex + k;
    if (index < 0 || index >= kScreenCells) continue;  // nothing outside the screen is written
    const auto byte = static_cast<std::uint8_t>(text[at]);
    screen.PutCell(index, byte, static_cast<std::uint8_t>(attributes[at]), GlyphInPage(page, byte));
  }
}

}  // namespace kwz
