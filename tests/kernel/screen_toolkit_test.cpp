/*
 * Checks the drawing helpers by calling them on a test rig's screen and reading back rows, cell
 * attributes and the cursor. Rows and columns count from 1, and a row's text comes back without
 * its trailing blanks, which is why expected rows are padded on the left only. Tests that compare
 * separate drawings build a fresh rig for each, because cells and colours stay on the screen
 * between calls.
 */
#include "kernel/screen_toolkit.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_rig.h"

namespace kwz {
namespace {

using test::TestRig;

TEST(DrawFrame, BoxWithCornersEdgesAndColours) {
  TestRig rig;
  // The arguments are foreground, background, then row and column of two opposite corners. Columns
  // 15 to 20 give 14 blanks and a box six characters wide.
  DrawFrame(rig.context.screen, 4, 0, 3, 15, 6, 20);
  EXPECT_EQ(rig.Row(3), std::string(14, ' ') + "╔════╗");
  EXPECT_EQ(rig.Row(4), std::string(14, ' ') + "║    ║");
  EXPECT_EQ(rig.Row(5), std::string(14, ' ') + "║    ║");
  EXPECT_EQ(rig.Row(6), std::string(14, ' ') + "╚════╝");
  EXPECT_EQ(rig.screen.At(3, 15).attribute, 4);
  EXPECT_EQ(rig.screen.At(4, 16).attribute, 7);  // the inside is not touched
  EXPECT_EQ(rig.screen.Foreground(), 4);        // the frame's colours stay set
}

TEST(DrawFrame, ArgumentsInEitherOrderDrawTheSameBox) {
  TestRig a, b;
  DrawFrame(a.context.screen, 4, 0, 22, 65, 3, 15);
  DrawFrame(b.context.screen, 4, 0, 3, 15, 22, 65);
  EXPECT_EQ(a.screen.Cells(), b.screen.Cells());
}

TEST(DrawFrame, ClampsToRow24AndColumn79) {
  TestRig rig;
  // The corner at row 25, column 80 is pulled in to 24 and 79, so the bottom edge runs from column
  // 70 to 79, ten characters.
  DrawFrame(rig.context.screen, 4, 0, 20, 70, 25, 80);
  EXPECT_EQ(rig.Row(24), std::string(69, ' ') + "╚════════╝");
  EXPECT_EQ(rig.Row(25), "");
  EXPECT_EQ(rig.screen.At(20, 80).character, ' ');
}

TEST(DrawFrame, DividerRowDividerColumnCrossingAndAdjacentCorners) {
  TestRig rig;
  // Equal rows make a horizontal divider, equal columns a vertical one, and a single point a
  // crossing. Corners next to each other leave no room for edges, so only the four corner glyphs
  // appear.
  DrawFrame(rig.context.screen, 4, 0, 2, 1, 2, 5);
  DrawFrame(rig.context.screen, 4, 0, 4, 10, 7, 10);
  DrawFrame(rig.context.screen, 4, 0, 9, 3, 9, 3);
  DrawFrame(rig.context.screen, 4, 0, 11, 1, 12, 2);
  EXPECT_EQ(rig.Row(2), "╠═══╣");
  EXPECT_EQ(rig.Row(4), std::string(9, ' ') + "╦");
  EXPECT_EQ(rig.Row(5), std::string(9, ' ') + "║");
  EXPECT_EQ(rig.Row(7), std::string(9, ' ') + "╩");
  EXPECT_EQ(rig.Row(9), "  ╬");
  EXPECT_EQ(rig.Row(11), "╔╗");
  EXPECT_EQ(rig.Row(12), "╚╝");
}

TEST(CenterText, StartsAtFortyMinusHalfTheLength) {
  struct Case {
    std::size_t length;
    int column;
  };
  // The half is a whole-number division: 21 / 2 is 10, so lengths 20 and 21 both start at column
  // 30.
  for (Case c : {Case{20, 30}, Case{21, 30}, Case{79, 1}, Case{1, 40}}) {
    TestRig rig;
    CenterText(rig.context.screen, 5, std::string(c.length, 'x'));
    EXPECT_EQ(rig.Row(5), std::string(c.column - 1, ' ') + std::string(c.length, 'x')) << c.length;
    EXPECT_EQ(rig.screen.Column(), c.column + static_cast<int>(c.length));
  }
  TestRig rig;
  // Empty text writes nothing but still moves the cursor to column 40.
  CenterText(rig.context.screen, 5, "");
  EXPECT_EQ(rig.screen.Column(), 40);
}

TEST(Highlight, SwitchesBetweenYellowAndCyanOnBlack) {
  TestRig rig;
  HighlightOn(rig.context.screen);
  EXPECT_EQ(rig.screen.TextAttribute(), 14);
  HighlightOff(rig.context.screen);
  EXPECT_EQ(rig.screen.TextAttribute(), 3);
  EXPECT_EQ(rig.screen.Border(), 0);
}

TEST(DetectDisplay, ColourAndMonochromeModes) {
  TestRig rig;
  rig.screen.SetVideoMode(3);
  DetectDisplay(rig.context.screen, rig.context.display);
  EXPECT_TRUE(rig.context.display.colourDisplay);
  rig.screen.SetVideoMode(6);
  DetectDisplay(rig.context.screen, rig.context.display);
  EXPECT_TRUE(rig.context.display.colourDisplay);
  // The flag is still true from the mode before, so detection has to clear it and not merely leave
  // it unset.
  rig.screen.SetVideoMode(7);
  DetectDisplay(rig.context.screen, rig.context.display);
  EXPECT_FALSE(rig.context.display.colourDisplay);
}

}  // namespace
}  // namespace kwz
