/*
 * Checks the text screen's cells, cursor and colours: wrapping, scrolling, clearing, attributes
 * and glyph conversion. Each test starts from its own new screen, places the cursor where position
 * matters, and reads the result back as row text, attributes or cursor position.
 */
#include "platform/base/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace kwz {
namespace {

TEST(Screen, TeletypeWrapsAfterColumn80AndScrollsBelowRow25) {
  Screen s;
  s.Locate(25, 75);
  s.Write("ABCDEFGH");  // 6 characters fit, the rest wraps onto a new bottom row
  EXPECT_EQ(s.RowText(24), std::string(74, ' ') + "ABCDEF");
  EXPECT_EQ(s.RowText(25), "GH");
  EXPECT_EQ(s.Row(), 25);
  EXPECT_EQ(s.Column(), 3);
}

TEST(Screen, WritingTheLastColumnDoesNotScrollUntilMoreFollows) {
  Screen s;
  s.Locate(25, 1);
  s.Write(std::string(80, 'x'));
  EXPECT_EQ(s.RowText(25), std::string(80, 'x'));
  // The wrap after column 80 is held back until another character comes, so a full bottom row
  // stays in place and the line end below uses up the wrap.
  EXPECT_TRUE(s.WrapPending());
  s.NewLine();  // one line end, not two
  EXPECT_EQ(s.RowText(24), std::string(80, 'x'));
  EXPECT_EQ(s.RowText(25), "");
}

TEST(Screen, ClearUsesTheCurrentColoursAndHomesTheCursor) {
  Screen s;
  s.SetColours(3, 1);
  s.Locate(10, 10);
  s.Clear();
  // The background sits in the high four bits and the foreground in the low four: 1 * 16 + 3 is
  // 0x13.
  EXPECT_EQ(s.At(25, 80).attribute, 0x13);
  EXPECT_EQ(s.Row(), 1);
  EXPECT_EQ(s.Column(), 1);
}

TEST(Screen, AttributesOfBlinkingAndPlainColours) {
  EXPECT_EQ(MakeAttribute(3, 0), 3);
  EXPECT_EQ(MakeAttribute(0, 7), 112);
  // Foregrounds from 16 up blink: 30 is 16 + 14, which becomes the blink bit plus colour 14.
  EXPECT_EQ(MakeAttribute(30, 0), 0x80 + 14);  // blinking yellow
  EXPECT_TRUE(AttributeBlinks(MakeAttribute(31, 0)));
}

TEST(Screen, CellsOutsideTheScreenAreNeverWritten) {
  Screen s;
  auto before = s.Cells();
  // These are the nearest indexes outside either end, since cells count from 0.
  s.PutCell(-1, 'X', 7);
  s.PutCell(kScreenCells, 'X', 7);
  EXPECT_EQ(s.Cells(), before);
}

TEST(Screen, ParkingTheCursorBelowTheScreenHidesItAndKeepsItsRow) {
  Screen s;
  // Positions here count from 0, so 4 and 9 read back as row 5 and column 10.
  s.SetCursorPosition(4, 9);
  EXPECT_TRUE(s.CursorShown());
  s.SetCursorPosition(43, 9);
  EXPECT_FALSE(s.CursorShown());
  EXPECT_EQ(s.Row(), 5);
  s.SetCursorPosition(4, 9);
  EXPECT_TRUE(s.CursorShown());
  EXPECT_EQ(s.Column(), 10);
}

TEST(Screen, RowGlyphsShowCp437AsUnicode) {
  Screen s;
  s.Locate(1, 1);
  s.Write("\xC9\xCD\xBB\x82");
  EXPECT_EQ(s.RowText(1), "╔═╗é");
}

}  // namespace
}  // namespace kwz
