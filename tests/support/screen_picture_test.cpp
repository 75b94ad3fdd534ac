// The whole-screen checks themselves: a wrong row is reported with its
// number, colours map to their letters, and both ways of writing a picture
// give the same 25 rows.
#include "support/screen_picture.h"

#include <gtest/gtest.h>

#include <string>

namespace kwz::test {
namespace {

std::string BlankPicture() { return std::string(kScreenRows, '\n'); }

TEST(ScreenPicture, AWrongRowIsReportedByItsNumber) {
  Screen screen;
  screen.Locate(12, 3);
  screen.Write("hello");
  EXPECT_TRUE(ScreenShows(screen, WithRow(BlankPicture(), 12, "  hello  ")));
  const ::testing::AssertionResult result = ScreenShows(screen, WithRow(BlankPicture(), 12, "  help"));
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("12-|  help|\n12+|  hello|\n"), std::string::npos) << message;
  EXPECT_EQ(message.find(" 1-"), std::string::npos) << "only the rows that differ: " << message;
}

TEST(ScreenPicture, APictureOfTheWrongSizeNeverMatches) {
  Screen screen;
  EXPECT_FALSE(ScreenShows(screen, std::string(kScreenRows - 1, '\n')));
  EXPECT_FALSE(ScreenShows(screen, ""));
  EXPECT_TRUE(ScreenShows(screen, BlankPicture()));
  // A raw string's line break before the first row does not count as a row.
  EXPECT_TRUE(ScreenShows(screen, "\n" + BlankPicture()));
  screen.Locate(1, 1);
  screen.Write("top");
  EXPECT_TRUE(ScreenShows(screen, "\ntop\n" + std::string(kScreenRows - 1, '\n')));
  EXPECT_TRUE(ScreenShows(screen, "top\n" + std::string(kScreenRows - 1, '\n')));
}

TEST(ScreenPicture, EachColourRoleHasItsLetter) {
  struct Role {
    std::uint8_t attribute;
    char letter;
  };
  Screen screen;
  screen.SetColours(3, 0);
  screen.Clear();
  const Role roles[] = {{3, '.'},  {14, 'h'},  {4, 'r'}, {112, 'f'},
                        {0x8E, 'B'}, {0x8F, 'W'}, {7, 'w'}, {0x1F, '?'}};
  std::string row;
  for (int i = 0; i < 8; ++i) {
    screen.PutCell(i, 'x', roles[i].attribute);
    EXPECT_EQ(ColourLetter(roles[i].attribute), roles[i].letter);
    row += roles[i].letter;
  }
  // The cleared rows are all cyan on black: nothing but trailing dots.
  EXPECT_TRUE(ColoursShow(screen, WithRow(BlankPicture(), 1, row + "....")));
  EXPECT_FALSE(ColoursShow(screen, WithRow(BlankPicture(), 1, ".hrfBWwh")));
}

}  // namespace
}  // namespace kwz::test
