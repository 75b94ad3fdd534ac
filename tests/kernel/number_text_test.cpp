/*
 * Checks the conversions between numbers and text in both directions, and how one item is taken
 * from the start of an input line. The table-driven tests stream the input into the failure
 * message, so a failing row can be told from its neighbours.
 */
#include "kernel/number_text.h"

#include <gtest/gtest.h>

#include "kernel/console_entry.h"

namespace kwz {
namespace {

TEST(NumberText, SignDigitsAndTrailingBlank) {
  EXPECT_EQ(NumberText(25), " 25 ");
  EXPECT_EQ(NumberText(0), " 0 ");
  EXPECT_EQ(NumberText(-7), "-7 ");
  // The short form drops the trailing blank but keeps the sign column, so 25 still starts with a
  // blank.
  EXPECT_EQ(ShortNumberText(25), " 25");
  EXPECT_EQ(ShortNumberText(-32768), "-32768");
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    long rounded;
  };
  // Only exact halves are ties: 2.5 goes down to 2 and 3.5 up to 4, while 2.4999 and 2.51 go to
  // the nearest number.
  for (Case c : {Case{2.5, 2}, Case{3.5, 4}, Case{-2.5, -2}, Case{0.5, 0}, Case{1.5, 2}, Case{2.4999, 2},
                 Case{2.51, 3}, Case{-0.6, -1}}) {
    EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
  }
}

TEST(ToWholeNumber, HoldsToSixteenBitsInsteadOfWrapping) {
  EXPECT_EQ(ToWholeNumber(40000), 32767);
  EXPECT_EQ(ToWholeNumber(-40000), -32768);
  EXPECT_EQ(ToWholeNumber(65836), 32767);  // would wrap to 300
  // This value fits no integer type, so the limit has to be applied while it is still a double.
  EXPECT_EQ(ToWholeNumber(1e300), 32767);
}

TEST(NumberAtStart, SignDigitsPointAndExponent) {
  struct Case {
    const char* text;
    double value;
  };
  // Reading stops at the first character that cannot continue the number: "1e" keeps the 1, and
  // "0x1A" gives 0 because the x ends it. A d marks an exponent just as E does.
  const Case cases[] = {{"300", 300},     {"2.5", 2.5},   {"-4", -4},      {"+3", 3},   {".5", 0.5},
                        {"1E2", 100},     {"1.5d1", 15},  {"12abc", 12},   {"abc", 0},  {"", 0},
                        {"-", 0},         {"1e", 1},      {"0x1A", 0},     {"inf", 0},  {"3 4", 3},
                        {"7.", 7}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(NumberAtStart(c.text), c.value) << c.text;
}

TEST(FirstItem, LeadingBlanksCommasAndQuotes) {
  struct Case {
    const char* line;
    const char* item;
  };
  // A comma ends an item unless quotes enclose it, a missing closing quote takes the rest of the
  // line, and trailing blanks stay.
  const Case cases[] = {{"MATH", "MATH"},
                        {"   MATH", "MATH"},
                        {"Unit 1, Part 2", "Unit 1"},
                        {"  \"Unit 1, Part 2\" ignored", "Unit 1, Part 2"},
                        {"\"unclosed, text", "unclosed, text"},
                        {"", ""},
                        {"   ", ""},
                        {"trailing  ", "trailing  "}};
  for (const Case& c : cases) EXPECT_EQ(FirstItem(c.line), c.item) << c.line;
}

}  // namespace
}  // namespace kwz
