/*
 * Plays typed keys into the console's entry functions and checks the value returned, the text left
 * on the screen and the number of alerts. A test queues its keys on a TestRig first, then calls
 * the entry, which takes them from that script. Several calls on one rig share the queue, so each
 * starts where the one before stopped reading.
 */
#include "kernel/console_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_rig.h"

namespace kwz {
namespace {

using test::TestRig;

TEST(ConsoleEntry, ItemEntryEchoesPromptAndLineThenEndsTheLine) {
  TestRig rig;
  // The value loses the leading blanks and stops at the comma, but the echo keeps both: "Name", "?
  // ", then the ten typed characters.
  rig.Type("  abc, def").Press(KEY_ENTER);
  EXPECT_EQ(ItemEntry(rig.context, "Name"), "abc");
  EXPECT_EQ(rig.Row(1), "Name?   abc, def");
  EXPECT_EQ(rig.screen.Row(), 2);
  EXPECT_EQ(rig.screen.Column(), 1);
}

struct TextCase {
  const char* typed;
  std::string value;
};

// Text entries (names, the heading) take the whole line; only the quotes of
// a quoted value are dropped.
TEST(ConsoleEntry, TextEntryTakesTheWholeLineCommasAndAll) {
  const std::vector<TextCase> cases = {
      {"Unit 1, Plants", "Unit 1, Plants"},
      {"  Unit 1, Plants", "Unit 1, Plants"},
      {"a,b,c", "a,b,c"},
      {",", ","},
      {"\"Unit 1, Plants\"", "Unit 1, Plants"},
      {"  \"Quoted\", rest", "Quoted"},
      {"\"unclosed, quote", "unclosed, quote"},
      {"MATH", "MATH"},
      {"", ""},
  };
  for (const TextCase& k : cases) {
    TestRig rig;
    rig.Line(k.typed);
    EXPECT_EQ(TextEntry(rig.context, "Heading"), k.value) << k.typed;
    std::string echoed = "Heading? " + std::string(k.typed);
    // Row gives no trailing blanks, so an empty entry is compared with "Heading?" and not
    // "Heading? ".
    echoed.erase(echoed.find_last_not_of(' ') + 1);
    EXPECT_EQ(rig.Row(1), echoed) << k.typed;
    EXPECT_EQ(rig.screen.Row(), 2) << k.typed;
  }
}

TEST(ConsoleEntry, NumericEntryStillStopsAtTheComma) {
  TestRig rig;
  rig.Line("12,5").Line("\"7\"");
  EXPECT_EQ(NumericItemEntry(rig.context, ""), 12);
  EXPECT_EQ(NumericItemEntry(rig.context, ""), 7);
}

TEST(ConsoleEntry, BackspaceErasesTheLastCharacterOnScreenAndInTheLine) {
  TestRig rig;
  rig.Type("abx").Press({KEY_BACKSPACE, KEY_BACKSPACE}).Type("c").Press(KEY_ENTER);
  EXPECT_EQ(LineEntry(rig.context, ">"), "ac");
  EXPECT_EQ(rig.Row(1), ">ac");
}

TEST(ConsoleEntry, BackspaceOnAnEmptyLineAndExtendedKeysDoNothing) {
  TestRig rig;
  rig.Press({KEY_BACKSPACE, KEY_UP, KEY_F1}).Type("a").Press(KEY_ENTER);
  EXPECT_EQ(LineEntry(rig.context, ""), "a");
  EXPECT_EQ(rig.bell.rings, 0);
}

TEST(ConsoleEntry, BackspaceAcrossAWrappedLine) {
  TestRig rig;
  // The 81st x stands alone on row 2; the first Backspace removes it, the second must climb to the
  // end of row 1.
  rig.Type(std::string(81, 'x')).Press({KEY_BACKSPACE, KEY_BACKSPACE}).Press(KEY_ENTER);
  EXPECT_EQ(LineEntry(rig.context, ""), std::string(79, 'x'));
  EXPECT_EQ(rig.Row(1), std::string(79, 'x'));
  EXPECT_EQ(rig.Row(2), "");
}

TEST(ConsoleEntry, LinesHoldAtMost255Characters) {
  TestRig rig;
  // Two characters over the limit of 255 are refused with one alert each, and Enter still ends the
  // line.
  rig.Type(std::string(257, 'y')).Press(KEY_ENTER);
  EXPECT_EQ(LineEntry(rig.context, "").size(), 255u);
  EXPECT_EQ(rig.bell.rings, 2);
}

TEST(ConsoleEntry, NumericEntryRoundsHalfToEven) {
  TestRig rig;
  // Text that is no number gives 0, and a value too large stops at 32767.
  rig.Line("2.5").Line("3.5").Line("abc").Line("1e9");
  EXPECT_EQ(NumericItemEntry(rig.context, ""), 2);
  EXPECT_EQ(NumericItemEntry(rig.context, ""), 4);
  EXPECT_EQ(NumericItemEntry(rig.context, ""), 0);
  EXPECT_EQ(NumericItemEntry(rig.context, ""), 32767);
}

TEST(ConsoleEntry, OneKeyReadsAndYesNo) {
  TestRig rig;
  // F1 has no character and gives '\0'. The three alerts are for x, Enter and Down, refused before
  // y.
  rig.Type("q").Press(KEY_F1).Press({'x', KEY_ENTER, KEY_DOWN}).Type("y");
  EXPECT_EQ(ReadKeyChar(rig.context.keyboard), 'Q');
  EXPECT_EQ(ReadKeyChar(rig.context.keyboard), '\0');
  EXPECT_EQ(AskYesNo(rig.context.keyboard, rig.context.bell), 'Y');
  EXPECT_EQ(rig.bell.rings, 3);
}

TEST(ConsoleEntry, WaitForSpaceAlertsForEveryOtherKey) {
  TestRig rig;
  rig.Press({KEY_ENTER, 'a', ' '});
  WaitForSpace(rig.context.keyboard, rig.context.bell);
  EXPECT_EQ(rig.bell.rings, 2);
  EXPECT_EQ(rig.keyboard.Remaining(), 0u);
}

}  // namespace
}  // namespace kwz
