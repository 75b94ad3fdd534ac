// Reading a tmux screen's colours back: what the colour checks of the tmux
// tests stand on.
#include "e2e/captured_cells.h"

#include <gtest/gtest.h>

namespace kwz::test {
namespace {

TEST(CapturedCells, ColoursCarryOnUntilTheyChangeAcrossRowsAndLeftOutCellsAreMarked) {
  // As tmux writes a row of a cyan prompt and a field, then a bright
  // yellow letter on the next row and a frame in 256-colour form.
  const CapturedScreen screen =
      ParseCapture("\x1b[36m\x1b[40mQ:\x1b[30m\x1b[47m \n\x1b[1m\x1b[93m\x1b[40mA\x1b[0m\x1b[38;5;1m\xe2\x95\x94 ", 4, 3);
  ASSERT_EQ(screen.size(), 3u);
  for (const auto& row : screen) ASSERT_EQ(row.size(), 4u);
  struct Case {
    int row, column;
    CapturedCell expected;
  };
  const Case cases[] = {
      {0, 0, {"Q", 6, 0, false, false, false}},
      {0, 2, {" ", 0, 7, false, false, false}},
      {1, 0, {"A", 11, 0, true, false, false}},
      {1, 1, {"\xe2\x95\x94", 1, -1, false, false, false}},  // after a reset: the terminal's own background
      {1, 2, {" ", 1, -1, false, false, false}},
      // What tmux left out at a row's end, and a row it left out whole.
      {0, 3, {" ", -1, kNotWritten, false, false, false}},
      {2, 0, {" ", -1, kNotWritten, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    EXPECT_EQ(screen[c.row][c.column], c.expected) << Describe(screen[c.row][c.column]);
  }
}

}  // namespace
}  // namespace kwz::test
