#pragma once
// Whole-screen checks: all 25 rows at once against a picture, with a
// numbered diff of the rows that differ when they do not match.
//
//   EXPECT_TRUE(ScreenShows(rig.screen, GoldenPicture("main_menu.txt")));
//   EXPECT_TRUE(ColoursShow(rig.screen, R"(
//   ...
//   )"));
//
// A picture is 25 lines, each ended by a line break (a raw string may
// start with one more before the first row); trailing blanks do not count, so a row's text is as Row gives
// it. A colour picture has one letter a cell by the role of its colours:
//
//   .  normal text and prompts: cyan on black (3)
//   h  highlighted: yellow on black (14)
//   r  the frame: red on black (4)
//   f  an input field: black on light grey (112)
//   B  the failure report: blinking yellow on black (142)
//   W  a warning: blinking white on black (143)
//   w  the screen as the terminal starts it: light grey on black (7)
//   ?  any other colours
//
// and trailing '.' do not count either.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/screen.h"

namespace kwz::test {

// The rows of a picture, trailing blanks (or '.' for a colour picture) removed.
std::vector<std::string> PictureRows(std::string_view picture, char trailing = ' ');

// Rows 1 to 25 of the screen as text (UTF-8), trailing blanks removed.
std::vector<std::string> TextPicture(const Screen& screen);
// Rows 1 to 25 of the screen as colour letters, trailing '.' removed.
std::vector<std::string> ColourPicture(const Screen& screen);
// The letter of one attribute in a colour picture.
char ColourLetter(std::uint8_t attribute);

// True when the rows are the same; else a numbered diff of the rows that differ.
::testing::AssertionResult RowsMatch(const std::vector<std::string>& expected, const std::vector<std::string>& actual);
::testing::AssertionResult ScreenShows(const Screen& screen, std::string_view picture);
::testing::AssertionResult ColoursShow(const Screen& screen, std::string_view picture);

// A picture kept under tests/golden, for example the main menu, which the
// in-memory tests and the terminal tests both compare with.
std::string GoldenPicture(const std::string& name);
// The picture with row `row` (from 1) replaced.
std::string WithRow(std::string_view picture, int row, std::string_view text);

}  // namespace kwz::test
