/*
 * Exercises the helpers that fields use for reading keys, placing the cursor and writing straight
 * into screen cells. PlaceCursor works together with a CursorMemory: an argument of -1 stands for
 * the remembered value, so the calls within one cursor test build on each other and their order
 * matters. The cell writers leave the cursor alone and take text and attributes as two parallel
 * strings, one attribute byte for each character. WriteCellRun addresses a cell by a zero-based
 * index, DrawCells by row and column counted from 1.
 */
#include "input/screen_cells.h"

#include <gtest/gtest.h>

#include <string>

#include "input/field_keys.h"

namespace kwz {
namespace {

// Named keys have codes above 255 and so cannot be mistaken for a character: F1 is 314 and Delete
// 338, while 'A' is 65. On an empty script polling answers KEY_NONE, but waiting throws, which
// ends a test whose script is too short instead of hanging it.
TEST(ScreenCells, PollKeyPassesCodesAndNeverBlocks) {
  test::FieldBench bench;
  bench.Press({KEY_F1, 'A', KEY_DELETE});
  EXPECT_EQ(PollKey(bench.keyboard), 314);
  EXPECT_EQ(PollKey(bench.keyboard), 65);
  EXPECT_EQ(PollKey(bench.keyboard), 338);
  EXPECT_EQ(PollKey(bench.keyboard), KEY_NONE);
  EXPECT_THROW(WaitForKey(bench.keyboard), test::ScriptExhausted);
}

TEST(ScreenCells, HiddenCursorParksBelowScreenAndComesBack) {
  test::FieldBench bench;
  CursorMemory& m = bench.input.cursor;
  PlaceCursor(bench.screen, m, 5, 10, 1, 6, 7);
  EXPECT_TRUE(bench.screen.CursorShown());
  EXPECT_EQ(bench.screen.Row(), 5);
  EXPECT_EQ(bench.screen.Column(), 10);

  PlaceCursor(bench.screen, m, -1, -1, 0, -1, -1);
  EXPECT_FALSE(bench.screen.CursorShown());
  EXPECT_TRUE(bench.screen.CursorParked());
  EXPECT_EQ(bench.screen.Column(), 10);
  EXPECT_EQ(bench.screen.GetCursorShape(), CursorShape::Underline);
  EXPECT_EQ(m.firstScanLine, 6);
  EXPECT_EQ(m.lastScanLine, 7);
  EXPECT_EQ(m.row, 5) << "hiding keeps the remembered row";

  PlaceCursor(bench.screen, m, -1, -1, 1, -1, -1);
  EXPECT_TRUE(bench.screen.CursorShown());
  EXPECT_EQ(bench.screen.Row(), 5);
  EXPECT_EQ(bench.screen.Column(), 10);
  EXPECT_EQ(bench.screen.GetCursorShape(), CursorShape::Underline);
}

// The place comes from the memory, not from the screen: the cursor stood at 12, 30, yet an unused
// memory gives 1, 1 and now records it.
TEST(ScreenCells, VisibleBeforeAnyPlaceGoesToRowOneColumnOne) {
  test::FieldBench bench;
  bench.screen.Locate(12, 30);
  PlaceCursor(bench.screen, bench.input.cursor, -1, -1, 1, -1, -1);
  EXPECT_TRUE(bench.screen.CursorShown());
  EXPECT_EQ(bench.screen.Row(), 1);
  EXPECT_EQ(bench.screen.Column(), 1);
  EXPECT_EQ(bench.input.cursor.row, 1);
  EXPECT_EQ(bench.input.cursor.column, 1);
}

// All five arguments are -1, so the outcome rests on the starting memory alone.
TEST(ScreenCells, ProgramStartCursorMemoryIsHidden) {
  test::FieldBench bench;
  PlaceCursor(bench.screen, bench.input.cursor, -1, -1, -1, -1, -1);
  EXPECT_FALSE(bench.screen.CursorShown());
}

TEST(ScreenCells, ShapeIsSetAgainOnEveryPlace) {
  test::FieldBench bench;
  PlaceCursor(bench.screen, bench.input.cursor, 3, 4, 1, 0, 7);
  bench.screen.SetCursorShape(CursorShape::Underline);  // changed behind the field's back
  PlaceCursor(bench.screen, bench.input.cursor, -1, 5, -1, -1, -1);
  EXPECT_EQ(bench.screen.GetCursorShape(), CursorShape::Block);
  EXPECT_EQ(bench.screen.Column(), 5);
  EXPECT_EQ(bench.screen.Row(), 3);
}

TEST(ScreenCells, AFirstScanLineOfZeroIsABlock) {
  struct Lines {
    int first, last;
    CursorShape shape;
  };
  for (const Lines& l : {Lines{6, 7, CursorShape::Underline}, Lines{12, 13, CursorShape::Underline},
                         Lines{0, 7, CursorShape::Block}, Lines{0, 13, CursorShape::Block}}) {
    test::FieldBench bench;
    // Starts from the opposite shape, so that a call that did nothing would fail.
    bench.screen.SetCursorShape(l.shape == CursorShape::Block ? CursorShape::Underline : CursorShape::Block);
    SetCursorShape(bench.screen, l.first, l.last);
    EXPECT_EQ(bench.screen.GetCursorShape(), l.shape) << l.first << "-" << l.last;
  }
}

TEST(ScreenCells, RunFromColumn79WrapsToNextRow) {
  test::FieldBench bench;
  // Zero-based: 6 * 80 + 78 = 558. The three cells are 558, 559 and 560, and 560 is row 8, column
  // 1.
  const int index = (7 - 1) * 80 + (79 - 1);
  // The offset 2 applies to both strings: it skips "xx" and the two 0x01 attributes, so 'A' goes
  // with 0x1e.
  WriteCellRun(bench.screen, 3, "xxABC", "\x01\x01\x1e\x2f\x70", 2, index);
  EXPECT_EQ(bench.screen.At(7, 79).character, 'A');
  EXPECT_EQ(bench.screen.At(7, 79).attribute, 0x1e);
  EXPECT_EQ(bench.screen.At(7, 80).character, 'B');
  EXPECT_EQ(bench.screen.At(7, 80).attribute, 0x2f);
  EXPECT_EQ(bench.screen.At(8, 1).character, 'C');
  EXPECT_EQ(bench.screen.At(8, 1).attribute, 0x70);
  EXPECT_EQ(bench.Row(8), "C");
  EXPECT_EQ(bench.screen.At(8, 2).character, ' ');
}

TEST(ScreenCells, NothingWrittenOutsideTheScreen) {
  test::FieldBench bench;
  const auto before = bench.screen.Cells();
  // Cells -3 to -1 all lie before the screen, and the run after it starts one past the last cell;
  // neither may change anything.
  WriteCellRun(bench.screen, 3, "ABC", "\x70\x70\x70", 0, -3);
  WriteCellRun(bench.screen, 3, "ABC", "\x70\x70\x70", 0, kScreenCells);
  EXPECT_EQ(bench.screen.Cells(), before);
  // 'A' fits in the last cell; 'B' and 'C' are dropped and do not wrap round to row 1.
  WriteCellRun(bench.screen, 3, "ABC", "\x70\x70\x70", 0, kScreenCells - 1);
  EXPECT_EQ(bench.screen.At(25, 80).character, 'A');
  EXPECT_EQ(bench.Row(1), "");
  // A short string ends the run rather than reading past it.
  WriteCellRun(bench.screen, 5, "DE", "\x70\x70\x70", 0, 0);
  EXPECT_EQ(bench.Row(1), "DE");
}

// The strings are read row by row: row 4, column 11 is the second cell of the second row, index 1
// * 3 + 1 = 4, hence attribute 0x05. The cursor is put at 20, 5 beforehand to show that drawing
// leaves it there.
TEST(ScreenCells, DrawCellsBlockRowAfterRowWithoutMovingCursor) {
  test::FieldBench bench;
  bench.screen.Locate(20, 5);
  const std::string text = "abcdefghi";
  const std::string attributes = "\x01\x02\x03\x04\x05\x06\x07\x08\x09";
  DrawCells(bench.screen, 3, 10, 3, 3, text, attributes);
  EXPECT_EQ(bench.Row(3), "         abc");
  EXPECT_EQ(bench.Row(4), "         def");
  EXPECT_EQ(bench.Row(5), "         ghi");
  EXPECT_EQ(bench.screen.At(4, 11).attribute, 0x05);
  EXPECT_EQ(bench.screen.At(5, 12).attribute, 0x09);
  EXPECT_EQ(bench.screen.Row(), 20);
  EXPECT_EQ(bench.screen.Column(), 5);

  const auto once = bench.screen.Cells();
  DrawCells(bench.screen, 3, 10, 3, 3, text, attributes);
  EXPECT_EQ(bench.screen.Cells(), once);
  EXPECT_EQ(bench.screen.Row(), 20);
  EXPECT_EQ(bench.screen.Column(), 5);
}

// The three cells end at row 25, column 80. "top" on row 1 would be gone if filling that last cell
// moved the screen up.
TEST(ScreenCells, LastCellOfScreenNeverScrolls) {
  test::FieldBench bench;
  bench.screen.Locate(1, 1);
  bench.screen.Write("top");
  DrawCells(bench.screen, 25, 78, 1, 3, "xyz", "\x70\x70\x70");
  EXPECT_EQ(bench.Row(1), "top");
  EXPECT_EQ(bench.Row(25), std::string(77, ' ') + "xyz");
}

}  // namespace
}  // namespace kwz
