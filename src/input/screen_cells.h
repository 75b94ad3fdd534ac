#pragma once
// The lowest layer of the field input: key polling, the cursor with its
// memory of the last values given, and cells written straight into the
// screen memory without moving the cursor.
#include <string_view>

#include "kernel/program_state.h"
#include "platform/base/code_page.h"
#include "platform/base/key_codes.h"
#include "platform/base/keyboard.h"
#include "platform/base/screen.h"

namespace kwz {

// The waiting key or KEY_NONE at once; never blocks.
KeyCode PollKey(Keyboard& keys);
// Blocks until a key arrives: what a field does while PollKey finds none.
KeyCode WaitForKey(Keyboard& keys);

// -1 keeps the remembered value of an argument; `memory` is what was given last.
void PlaceCursor(Screen& screen, CursorMemory& memory, int row, int column, int visible, int firstScanLine,
                 int lastScanLine);
// A first scan line of 0 fills the cell: a block; any other shape is an underline.
void SetCursorShape(Screen& screen, int firstScanLine, int lastScanLine);
// Row and column counted from 0.
void SetCursorPosition(Screen& screen, int row0, int column0);

// A block of `rows` x `width` cells from (row, column); one character and
// one attribute byte per cell, row after row.
// The bytes are of `page`: a byte whose glyph there is not its CP437 one is
// shown as that page has it.
void DrawCells(Screen& screen, int row, int column, int rows, int width, std::string_view text,
               std::string_view attributes, CodePage page = CodePage::Cp437);
// One run of `count` cells from screen-memory cell `cellIndex`, taken from
// `offset` of the two strings; a run past column 80 goes on in the next row.
void WriteCellRun(Screen& screen, int count, std::string_view text, std::string_view attributes, int offset,
                  int cellIndex, CodePage page = CodePage::Cp437);

}  // namespace kwz
