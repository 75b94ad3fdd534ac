#include "input/screen_cells.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_rig.h"

namespace kwz {
namespace {

TEST(ScreenCells, PollKeyPassesCodesAndNeverBlocks) {
  test::TestRig rig;
  rig.Press({KEY_F1, 'A', KEY_DELETE});
  EXPECT_EQ(PollKey(rig.context), 314);
  EXPECT_EQ(PollKey(rig.context), 65);
  EXPECT_EQ(PollKey(rig.context), 338);
  EXPECT_EQ(PollKey(rig.context), KEY_NONE);
  EXPECT_THROW(WaitForKey(rig.context), test::ScriptExhausted);
}

TEST(ScreenCells, HiddenCursorParksBelowScreenAndComesBack) {
  test::TestRig rig;
  Context& c = rig.context;
  PlaceCursor(c, 5, 10, 1, 6, 7);
  EXPECT_TRUE(rig.screen.CursorShown());
  EXPECT_EQ(rig.screen.Row(), 5);
  EXPECT_EQ(rig.screen.Column(), 10);

  PlaceCursor(c, -1, -1, 0, -1, -1);
  EXPECT_FALSE(rig.screen.CursorShown());
  EXPECT_TRUE(rig.screen.CursorParked());
  EXPECT_EQ(rig.screen.Column(), 10);
  EXPECT_EQ(rig.screen.GetCursorShape(), CursorShape::Underline);
  EXPECT_EQ(c.field.cursor.firstScanLine, 6);
  EXPECT_EQ(c.field.cursor.lastScanLine, 7);
  EXPECT_EQ(c.field.cursor.row, 5) << "hiding keeps the remembered row";

  PlaceCursor(c, -1, -1, 1, -1, -1);
  EXPECT_TRUE(rig.screen.CursorShown());
  EXPECT_EQ(rig.screen.Row(), 5);
  EXPECT_EQ(rig.screen.Column(), 10);
  EXPECT_EQ(rig.screen.GetCursorShape(), CursorShape::Underline);
}

TEST(ScreenCells, VisibleBeforeAnyPlaceGoesToRowOneColumnOne) {
  test::TestRig rig;
  rig.screen.Locate(12, 30);
  PlaceCursor(rig.context, -1, -1, 1, -1, -1);
  EXPECT_TRUE(rig.screen.CursorShown());
  EXPECT_EQ(rig.screen.Row(), 1);
  EXPECT_EQ(rig.screen.Column(), 1);
  EXPECT_EQ(rig.context.field.cursor.row, 1);
  EXPECT_EQ(rig.context.field.cursor.column, 1);
}

TEST(ScreenCells, ProgramStartCursorMemoryIsHidden) {
  test::TestRig rig;
  PlaceCursor(rig.context, -1, -1, -1, -1, -1);
  EXPECT_FALSE(rig.screen.CursorShown());
}

TEST(ScreenCells, ShapeIsSetAgainOnEveryPlace) {
  test::TestRig rig;
  PlaceCursor(rig.context, 3, 4, 1, 0, 7);
  rig.screen.SetCursorShape(CursorShape::Underline);  // changed behind the field's back
  PlaceCursor(rig.context, -1, 5, -1, -1, -1);
  EXPECT_EQ(rig.screen.GetCursorShape(), CursorShape::Block);
  EXPECT_EQ(rig.screen.Column(), 5);
  EXPECT_EQ(rig.screen.Row(), 3);
}

TEST(ScreenCells, AFirstScanLineOfZeroIsABlock) {
  struct Lines {
    int first, last;
    CursorShape shape;
  };
  for (const Lines& l : {Lines{6, 7, CursorShape::Underline}, Lines{12, 13, CursorShape::Underline},
                         Lines{0, 7, CursorShape::Block}, Lines{0, 13, CursorShape::Block}}) {
    test::TestRig rig;
    rig.screen.SetCursorShape(l.shape == CursorShape::Block ? CursorShape::Underline : CursorShape::Block);
    SetCursorShape(rig.context, l.first, l.last);
    EXPECT_EQ(rig.screen.GetCursorShape(), l.shape) << l.first << "-" << l.last;
  }
}

TEST(ScreenCells, RunFromColumn79WrapsToNextRow) {
  test::TestRig rig;
  const int index = (7 - 1) * 80 + (79 - 1);
  WriteCellRun(rig.context, 3, "xxABC", "\x01\x01\x1e\x2f\x70", 2, index);
  EXPECT_EQ(rig.screen.At(7, 79).character, 'A');
  EXPECT_EQ(rig.screen.At(7, 79).attribute, 0x1e);
  EXPECT_EQ(rig.screen.At(7, 80).character, 'B');
  EXPECT_EQ(rig.screen.At(7, 80).attribute, 0x2f);
  EXPECT_EQ(rig.screen.At(8, 1).character, 'C');
  EXPECT_EQ(rig.screen.At(8, 1).attribute, 0x70);
  EXPECT_EQ(rig.Row(8), "C");
  EXPECT_EQ(rig.screen.At(8, 2).character, ' ');
}

TEST(ScreenCells, NothingWrittenOutsideTheScreen) {
  test::TestRig rig;
  const auto before = rig.screen.Cells();
  WriteCellRun(rig.context, 3, "ABC", "\x70\x70\x70", 0, -3);
  WriteCellRun(rig.context, 3, "ABC", "\x70\x70\x70", 0, kScreenCells);
  EXPECT_EQ(rig.screen.Cells(), before);
  WriteCellRun(rig.context, 3, "ABC", "\x70\x70\x70", 0, kScreenCells - 1);
  EXPECT_EQ(rig.screen.At(25, 80).character, 'A');
  EXPECT_EQ(rig.Row(1), "");
  // A short string ends the run rather than reading past it.
  WriteCellRun(rig.context, 5, "DE", "\x70\x70\x70", 0, 0);
  EXPECT_EQ(rig.Row(1), "DE");
}

TEST(ScreenCells, DrawCellsBlockRowAfterRowWithoutMovingCursor) {
  test::TestRig rig;
  rig.screen.Locate(20, 5);
  const std::string text = "abcdefghi";
  const std::string attributes = "\x01\x02\x03\x04\x05\x06\x07\x08\x09";
  DrawCells(rig.context, 3, 10, 3, 3, text, attributes);
  EXPECT_EQ(rig.Row(3), "         abc");
  EXPECT_EQ(rig.Row(4), "         def");
  EXPECT_EQ(rig.Row(5), "         ghi");
  EXPECT_EQ(rig.screen.At(4, 11).attribute, 0x05);
  EXPECT_EQ(rig.screen.At(5, 12).attribute, 0x09);
  EXPECT_EQ(rig.screen.Row(), 20);
  EXPECT_EQ(rig.screen.Column(), 5);

  const auto once = rig.screen.Cells();
  DrawCells(rig.context, 3, 10, 3, 3, text, attributes);
  EXPECT_EQ(rig.screen.Cells(), once);
  EXPECT_EQ(rig.screen.Row(), 20);
  EXPECT_EQ(rig.screen.Column(), 5);
}

TEST(ScreenCells, LastCellOfScreenNeverScrolls) {
  test::TestRig rig;
  rig.screen.Locate(1, 1);
  rig.screen.Write("top");
  DrawCells(rig.context, 25, 78, 1, 3, "xyz", "\x70\x70\x70");
  EXPECT_EQ(rig.Row(1), "top");
  EXPECT_EQ(rig.Row(25), std::string(77, ' ') + "xyz");
}

}  // namespace
}  // namespace kwz
