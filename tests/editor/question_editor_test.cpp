/*
 * Drives the question editor with scripted keys on small banks made in a scratch folder, then
 * checks the screen, the bell count and the bytes left on disk. A run ends in one of two ways: the
 * keys run out, which leaves the screen as it stood at that moment, or F10 and Y quit the editor,
 * after which the record and count files are compared. Failure tests go through the main menu
 * instead, because the handler that shows an error and waits for the space bar is reached there.
 * Where something must happen in the middle of a run, such as a file turning into a folder or a
 * stop signal, a hook tied to a key's position in the script does it just before that key is
 * taken.
 */
#include "editor/question_editor.h"

#include <gtest/gtest.h>

#include <csignal>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bank/question_record.h"
#include "editor/editor_fixture.h"
#include "kernel/file_numbers.h"
#include "platform/base/failure_words.h"
#include "platform/files/file_table.h"
#include "platform/base/keyboard.h"
#include "platform/base/terminal_signals.h"
#include "shell/main_menu.h"
#include "support/screen_picture.h"

namespace kwz {
namespace {

using test::BlankRecords;
using test::KeyboardWithHooks;
using test::MakeBank;
using test::Record;
using test::RecordOnDisk;
using test::Repeat;
using test::RowOf;
using test::RunEditor;
using test::TestRig;

const std::string kBlank70(70, ' ');

// Stored fields have a fixed width and come back with their trailing spaces, so expected texts
// need the same filling: "4" at width 12 becomes "4" and 11 spaces. The width counts bytes, which
// equals characters in CP437 but not in UTF-8. A text longer than the width is cut, not refused.
std::string Padded(const std::string& text, std::size_t width) {
  std::string s = text;
  s.resize(width, ' ');
  return s;
}

// The script ends right after the bank's name, so the run stops at the editor's first wait for a
// key and the whole form can be compared as first drawn.
TEST(QuestionEditorScreen, TheFormOfAFreshBank) {
  TestRig rig;
  MakeBank(rig, "MATH", BlankRecords(3), " 1 \r\n");
  rig.Line("MATH");
  ASSERT_FALSE(RunEditor(rig));

  // The header, the ten labelled fields, the hint box and the key line.
  EXPECT_TRUE(test::ScreenShows(rig.screen, test::kEditorScreen));
}

// With a blank record no text stands in the fields, so the colours alone show where each field's
// cells begin and end; the answer's run is much shorter than the others.
TEST(QuestionEditorScreen, ColoursOfTheForm) {
  TestRig rig;
  MakeBank(rig, "MATH", BlankRecords(1), " 1 \r\n");
  rig.Line("MATH");
  ASSERT_FALSE(RunEditor(rig));
  // The header normal; labels in the prompt colour, field cells black on grey; the hint
  // box's frame red and its first line highlighted; on row 25 each key name yellow and
  // each caption cyan. What the form does not draw keeps the colours it had.
  EXPECT_TRUE(test::ColoursShow(rig.screen, R"(
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww............wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
........fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffw
........fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffw
........fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffw
........fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffw
........fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffw
........fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffw
........fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffw
........fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffw
........fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffw
........fffffffffffffwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwwwwww
wwwwwwrwwhhhhhhhhhhhhhhhhhhhhhhhhhhhhwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrwwwwwww
wwwwwwrww...............................................................rwwwwwww
wwwwwwrww.......................................wwwwwwwwwwwwwwwwwwwwwwwwrwwwwwww
wwwwwwrww..............wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrwwwwwww
wwwwwwrww...........................................................wwwwrwwwwwww
wwwwwwrww..................................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwrwwwwwww
wwwwwwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
hh......hh......hh......hh......hh......hh......hh......hh......hh......hh.....w
)"));
  // Editing starts in question line 1 with the cursor in its first cell.
  EXPECT_TRUE(rig.screen.CursorShown());
  // The label "Q.Pt 1: " fills columns 1 to 8 of row 4, which puts the field's first cell at
  // column 9.
  EXPECT_EQ(rig.screen.Row(), 4);
  EXPECT_EQ(rig.screen.Column(), 9);
}

// The bank has three records but a count of 2, so record 2 must open: neither the first record nor
// the last one in the file. Fields 3, 4, 6, 7 and 8 are left blank to show that texts land on
// their own rows.
TEST(QuestionEditorScreen, OpensOnTheLastActiveRecordWithItsFieldsPainted) {
  TestRig rig;
  MakeBank(rig, "BIO",
           {Record({{1, "first"}}),
            Record({{1, "What do plants make?"}, {2, "(one word)"}, {5, "Sugar"}, {9, "Salt"}, {10, "A"}}),
            Record({{1, "third"}})},
           " 2 \r\n");
  rig.Line("BIO");
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_EQ(rig.Row(2), RowOf({{35, "Record # 2"}}));
  EXPECT_EQ(rig.Row(4), "Q.Pt 1: What do plants make?");
  EXPECT_EQ(rig.Row(5), "Q.Pt 2: (one word)");
  EXPECT_EQ(rig.Row(6), "Q.Pt 3:");
  EXPECT_EQ(rig.Row(8), "Choi A: Sugar");
  EXPECT_EQ(rig.Row(12), "Choi E: Salt");
  EXPECT_EQ(rig.Row(13), "Answer: A");
  // A filled field starts editing with its text: the cursor after its last character.
  EXPECT_EQ(rig.screen.Row(), 4);
  // "What do plants make?" has 20 characters from column 9 to 28, so the cursor waits in column
  // 29.
  EXPECT_EQ(rig.screen.Column(), 9 + 20);
}

// "Record # 300" is 12 characters long, two more than with a one-digit number, and centring moves
// its start from column 35 to 34.
TEST(QuestionEditorScreen, AThreeDigitHeaderIsCentred) {
  TestRig rig;
  MakeBank(rig, "BIG", BlankRecords(300), " 300 \r\n");
  rig.Line("BIG");
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_EQ(rig.Row(2), RowOf({{34, "Record # 300"}}));
}

// Nine characters is one over the limit. The refusal must come before any file is opened, or a new
// NINECHARS.FIL would be left behind and show up in the list of banks.
TEST(QuestionEditorBankName, ListsTheBanksAndRefusesALongNameWithFifteenAlerts) {
  TestRig rig;
  MakeBank(rig, "OLD", BlankRecords(1), " 1 \r\n");
  rig.Line("NINECHARS");
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_EQ(rig.bell.rings, 15);
  EXPECT_FALSE(rig.folder.Exists("NINECHARS.FIL"));
  // Asked again from a cleared screen with the banks listed again.
  EXPECT_EQ(rig.Row(1), "");
  EXPECT_EQ(rig.Row(2), "OLD     .FIL");
  // The number in front depends on the disk the test runs on, so only the last 11 characters of
  // the row, the length of " Bytes free", are compared.
  EXPECT_EQ(rig.Row(3).substr(rig.Row(3).size() - 11), " Bytes free");
  EXPECT_EQ(rig.Row(4), "");
  EXPECT_EQ(rig.Row(5), "");
  EXPECT_EQ(rig.Row(6), "What is your file name (8 characters...no extension)?");
  EXPECT_EQ(rig.Row(7), "");
}

// Eight characters is the longest name accepted, the other side of the nine-character refusal. The
// name must also stay in the context after the editor has taken it.
TEST(QuestionEditorBankName, AnEightCharacterNameOpensTheBankAndIsKept) {
  TestRig rig;
  MakeBank(rig, "EIGHTCHR", {Record({{1, "eight"}})}, " 1 \r\n");
  rig.Line("EIGHTCHR");
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_EQ(rig.bell.rings, 0);
  EXPECT_EQ(rig.Row(4), "Q.Pt 1: eight");
  EXPECT_EQ(rig.context.bankName, "EIGHTCHR");
}

TEST(QuestionEditorEditing, TypingThenAFunctionKeyKeepsTheTyping) {
  TestRig rig;
  MakeBank(rig, "MATH", BlankRecords(2), " 1 \r\n");
  rig.Line("MATH").Type("What is 2+2?").Press(KEY_UP).Type("4").Press(KEY_F5);
  ASSERT_FALSE(RunEditor(rig));
  QuestionRecord stored = RecordOnDisk(rig, "MATH", 1);
  EXPECT_EQ(stored.Field(1), Padded("What is 2+2?", 70));
  EXPECT_EQ(stored.Field(10), Padded("4", 12));
  EXPECT_TRUE(stored.FieldBlank(2));
  EXPECT_EQ(rig.Row(2), RowOf({{35, "Record # 2"}}));
}

// Typed text sits in memory until a function key writes the record. Without the word typed first,
// a wrongly written record would be all spaces too and the comparison could not tell.
TEST(QuestionEditorEditing, MovingBetweenFieldsNeverWrites) {
  TestRig rig;
  MakeBank(rig, "MATH", BlankRecords(1), " 1 \r\n");
  rig.Line("MATH").Type("typed").Press({KEY_ENTER, KEY_DOWN, KEY_UP, KEY_UP});
  ASSERT_FALSE(RunEditor(rig));
  // One record is 642 bytes, so this is the single blank record exactly as it was made.
  EXPECT_EQ(rig.folder.Read("MATH.FIL"), std::string(642, ' '));
}

// Field 10 collects "T" and later "!", field 1 collects "Q" and later "R". The results "T!" and
// "QR" hold only if every wrap lands on the right field and coming back to a field puts the cursor
// after its text.
TEST(QuestionEditorEditing, EnterDownAndUpWrapBetweenTheAnswerAndLineOne) {
  TestRig rig;
  MakeBank(rig, "MATH", BlankRecords(1), " 1 \r\n");
  rig.Line("MATH");
  rig.Press(KEY_UP).Type("T");                  // before line 1 comes the answer
  rig.Press(KEY_ENTER).Type("Q");               // after the answer comes line 1
  for (int i = 0; i < 9; ++i) rig.Press(KEY_DOWN);
  rig.Type("!");                                // Down nine times: the answer again
  rig.Press(KEY_DOWN).Type("R");                // and Down from it: line 1
  rig.Press(KEY_ENTER).Type("two");             // Enter from line 1: line 2
  rig.Press(KEY_F10).Type("Y");
  ASSERT_TRUE(RunEditor(rig));
  QuestionRecord stored = RecordOnDisk(rig, "MATH", 1);
  EXPECT_EQ(stored.Field(10), Padded("T!", 12));
  EXPECT_EQ(stored.Field(1), Padded("QR", 70));
  EXPECT_EQ(stored.Field(2), Padded("two", 70));
  EXPECT_EQ(rig.bell.rings, 0);
}

TEST(QuestionEditorEditing, AFieldClearedToEmptyIsStoredAsSpacesAndKeepsThemWhileLoaded) {
  // Tab moves only over text the field holds: over the stored spaces of a
  // field cleared in this record, but not in an empty field.
  TestRig rig;
  MakeBank(rig, "MATH", {Record({{1, "old line one"}, {2, "old line two"}})}, " 1 \r\n");
  rig.Line("MATH");
  rig.Press({KEY_CLEAR, KEY_ENTER, KEY_CLEAR, KEY_UP, KEY_TAB}).Type("X");
  rig.Press({KEY_ENTER, KEY_F1}).Press({KEY_ENTER, KEY_TAB}).Type("Y");
  rig.Press(KEY_F10).Type("Y");
  ASSERT_TRUE(RunEditor(rig));
  QuestionRecord stored = RecordOnDisk(rig, "MATH", 1);
  EXPECT_EQ(stored.Field(1), Padded("     X", 70));
  EXPECT_EQ(stored.Field(2), Padded("Y", 70));  // after the load it started empty
  EXPECT_EQ(rig.bell.rings, 0);
}

// One field is left by a move and the other by F10 while still being edited; both ways of leaving
// an emptied field must overwrite the old text on disk with spaces.
TEST(QuestionEditorEditing, AClearedFieldLeftEmptyIsWrittenAsBlanks) {
  TestRig rig;
  MakeBank(rig, "MATH", {Record({{1, "old"}, {10, "T"}})}, " 1 \r\n");
  rig.Line("MATH").Press({KEY_CLEAR, KEY_UP, KEY_CLEAR, KEY_F10}).Type("Y");
  ASSERT_TRUE(RunEditor(rig));
  EXPECT_EQ(rig.folder.Read("MATH.FIL"), std::string(642, ' '));
}

TEST(QuestionEditorEditing, CharactersOutsideAsciiAreStoredAsCp437AndShownAsTyped) {
  TestRig rig;
  MakeBank(rig, "FR", BlankRecords(1), " 1 \r\n");
  rig.Line("FR").Type("Café über ½").Press(KEY_F10).Type("Y");
  ASSERT_TRUE(RunEditor(rig));
  // In CP437 é is 82, ü is 81 and ½ is AB in hexadecimal, one byte each, so the padding to 70
  // comes out right. The literal is split after \x81 because the letters "be" that follow are
  // hexadecimal digits and would be read as part of the escape.
  EXPECT_EQ(RecordOnDisk(rig, "FR", 1).Field(1), Padded("Caf\x82 \x81" "ber \xAB", 70));

  // A second rig with a folder of its own gets only the stored bytes, so the text on screen must
  // come from converting CP437 back and not from anything the first run still held.
  TestRig again;
  again.folder.Write("FR.FIL", rig.folder.Read("FR.FIL"));
  again.folder.Write("FR.REC", " 1 \r\n");
  again.Line("FR");
  ASSERT_FALSE(RunEditor(again));
  EXPECT_EQ(again.Row(4), "Q.Pt 1: Café über ½");
}

TEST(QuestionEditorEditing, AFullLineOfSeventyCharactersIsKept) {
  TestRig rig;
  MakeBank(rig, "MATH", BlankRecords(1), " 1 \r\n");
  // Exactly 70 characters, the width of a question line, in two halves of different letters so
  // that lost or shifted text would show.
  const std::string full = std::string(35, 'a') + std::string(35, 'b');
  rig.Line("MATH").Type(full).Type("c").Press(KEY_F10).Type("Y");
  ASSERT_TRUE(RunEditor(rig));
  EXPECT_EQ(RecordOnDisk(rig, "MATH", 1).Field(1), full);
  EXPECT_EQ(rig.bell.rings, 1);  // the 71st character is refused
}

// Record moves: where the editor ends up and what the count file then holds.
struct MoveCase {
  // Becomes the end of the test's name, so it must be unique in the list and made of letters and
  // digits.
  const char* name;
  // How many records the bank file holds, which may be more or fewer than the count file says.
  int capacity;
  const char* countFile;
  std::vector<KeyCode> keys;
  int recordShown;
  // The whole count file after F10 and Y, spaces and line end included.
  const char* countWritten;
};

class QuestionEditorMoves : public ::testing::TestWithParam<MoveCase> {};

// Runs each case twice on separate rigs: once stopping after the moves to look at the screen, once
// going on to F10 and Y to look at the files. The keys in a case must not type text, because the
// bank is expected to come out byte for byte unchanged.
TEST_P(QuestionEditorMoves, ShowsTheRecordAndKeepsTheCount) {
  const MoveCase& m = GetParam();
  std::vector<QuestionRecord> records;
  // Each question carries its own number, so row 4 proves which record was loaded even if the
  // header showed a wrong number.
  for (int n = 1; n <= m.capacity; ++n) records.push_back(Record({{1, "question " + std::to_string(n)}}));

  TestRig shown;
  MakeBank(shown, "MOVE", records, m.countFile);
  shown.Line("MOVE");
  for (KeyCode k : m.keys) shown.Press(k);
  ASSERT_FALSE(RunEditor(shown));
  EXPECT_EQ(shown.Row(2), RowOf({{35, "Record # " + std::to_string(m.recordShown)}}));
  EXPECT_EQ(shown.Row(4), "Q.Pt 1: question " + std::to_string(m.recordShown));
  EXPECT_EQ(shown.bell.rings, 0);

  TestRig quit;
  MakeBank(quit, "MOVE", records, m.countFile);
  quit.Line("MOVE");
  for (KeyCode k : m.keys) quit.Press(k);
  quit.Press(KEY_F10).Type("Y");
  ASSERT_TRUE(RunEditor(quit));
  EXPECT_EQ(quit.folder.Read("MOVE.REC"), m.countWritten);
  // Every move writes the record it leaves, so this also checks that loading and writing back an
  // untouched record changes no byte.
  EXPECT_EQ(quit.folder.Read("MOVE.FIL"), test::BankBytes(records));
}

// F5 raises the count only when it steps past it: from record 1 with a count of 1 it gives 2, but
// with a count of 3 it stays 3. F6 to record 3 raises nothing, so a count of 0 is still 0 and F2
// then shows record 1. A count of 5 over two records opens on record 2, yet 5 is what goes back to
// disk; the limit applies to the record shown, not to the stored count.
INSTANTIATE_TEST_SUITE_P(
    Keys, QuestionEditorMoves,
    ::testing::Values(
        MoveCase{"F5AtTheCountRaisesIt", 3, " 1 \r\n", {KEY_F5}, 2, " 2 \r\n"},
        MoveCase{"F5TwiceRaisesItTwice", 3, " 1 \r\n", {KEY_F5, KEY_F5}, 3, " 3 \r\n"},
        MoveCase{"F5OnTheLastRecordStaysThere", 2, " 2 \r\n", {KEY_F5}, 2, " 2 \r\n"},
        MoveCase{"F5BelowTheCountLeavesIt", 3, " 3 \r\n", {KEY_F1, KEY_F5}, 2, " 3 \r\n"},
        MoveCase{"F4OnRecordOneStaysThere", 2, " 1 \r\n", {KEY_F4}, 1, " 1 \r\n"},
        MoveCase{"F4GoesBack", 3, " 3 \r\n", {KEY_F4}, 2, " 3 \r\n"},
        MoveCase{"F1GoesToTheFirst", 3, " 3 \r\n", {KEY_F1}, 1, " 3 \r\n"},
        MoveCase{"F2GoesToTheCount", 3, " 2 \r\n", {KEY_F1, KEY_F2}, 2, " 2 \r\n"},
        MoveCase{"ACountAboveTheCapacityOpensOnTheLast", 2, " 5 \r\n", {}, 2, " 5 \r\n"},
        MoveCase{"F2WithACountAboveTheCapacityGoesToTheLast", 2, " 5 \r\n", {KEY_F1, KEY_F2}, 2, " 5 \r\n"},
        MoveCase{"ACountOfZeroOpensOnRecordOne", 2, " 0 \r\n", {}, 1, " 0 \r\n"},
        MoveCase{"F2WithACountOfZeroShowsRecordOne", 3, " 0 \r\n", {KEY_F6, '3', KEY_ENTER, KEY_F2}, 1, " 0 \r\n"}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// Each record is visited twice, in the order 3, 2, 1, 2, 3, 1. The second letter joins the first,
// giving "cf", "bd" and "ae", only if the first visit was written and then loaded again with the
// cursor after the text.
TEST(QuestionEditorMoves, EveryFunctionKeyWritesTheRecordOnScreen) {
  TestRig rig;
  MakeBank(rig, "MATH", BlankRecords(3), " 3 \r\n");
  // One letter typed in record 3, 2, 1 ... each left with another key.
  rig.Line("MATH").Type("a").Press(KEY_F4).Type("b").Press(KEY_F4).Type("c").Press(KEY_F5);
  rig.Type("d").Press(KEY_F2).Type("e").Press(KEY_F1).Type("f").Press(KEY_F10).Type("Y");
  ASSERT_TRUE(RunEditor(rig));
  EXPECT_EQ(RecordOnDisk(rig, "MATH", 1).Field(1), Padded("cf", 70));
  EXPECT_EQ(RecordOnDisk(rig, "MATH", 2).Field(1), Padded("bd", 70));
  EXPECT_EQ(RecordOnDisk(rig, "MATH", 3).Field(1), Padded("ae", 70));
}

// Up moves to the answer before F4 changes the record. If the field were carried over, the x would
// land in record 1's answer, which is why field 10 is checked as well.
TEST(QuestionEditorMoves, AfterEveryMoveEditingStartsAtFieldOne) {
  TestRig rig;
  MakeBank(rig, "MATH", BlankRecords(2), " 2 \r\n");
  rig.Line("MATH").Press({KEY_UP, KEY_F4}).Type("x").Press(KEY_F10).Type("Y");
  ASSERT_TRUE(RunEditor(rig));
  EXPECT_EQ(RecordOnDisk(rig, "MATH", 1).Field(1), Padded("x", 70));
  EXPECT_TRUE(RecordOnDisk(rig, "MATH", 1).FieldBlank(10));
}

TEST(QuestionEditorMoves, F9EscAndAltLettersAreRefusedInsideAField) {
  TestRig rig;
  MakeBank(rig, "MATH", BlankRecords(1), " 1 \r\n");
  rig.Line("MATH").Press({KEY_F9, KEY_ESC, AltLetter('X')}).Type("ok").Press(KEY_F10).Type("Y");
  ASSERT_TRUE(RunEditor(rig));
  EXPECT_EQ(rig.bell.rings, 3);
  EXPECT_EQ(RecordOnDisk(rig, "MATH", 1).Field(1), Padded("ok", 70));
}

TEST(QuestionEditorQuit, TheQuestionBlinksWhiteOnRowTwo) {
  TestRig rig;
  MakeBank(rig, "MATH", BlankRecords(1), " 1 \r\n");
  rig.Line("MATH").Press(KEY_F10);
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_EQ(rig.Row(2), RowOf({{30, "ARE YOU SURE (Y/N) ?"}}));
  // 128 is the blink bit of a text-mode attribute and 15 is bright white. The question's 20
  // characters run from column 30 to 49, so both of its ends are checked.
  EXPECT_EQ(rig.screen.At(2, 30).attribute, 128 + 15);
  EXPECT_EQ(rig.screen.At(2, 49).attribute, 128 + 15);
  EXPECT_FALSE(rig.screen.CursorShown());
  EXPECT_EQ(rig.bell.rings, 0);
}

TEST(QuestionEditorQuit, NReturnsToTheSameFieldAndOtherKeysAlert) {
  TestRig rig;
  MakeBank(rig, "MATH", {Record({{3, "line"}})}, " 1 \r\n");
  rig.Line("MATH").Press({KEY_ENTER, KEY_ENTER, KEY_F10}).Type("x").Press(KEY_F1).Type("n");
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_EQ(rig.bell.rings, 2);
  // The question covered columns 30 to 49 but the header fills only 35 to 44. Redrawing the header
  // alone would leave pieces of the question on both sides.
  EXPECT_EQ(rig.Row(2), RowOf({{35, "Record # 1"}}));
  EXPECT_EQ(rig.screen.At(2, 35).attribute, 3);
  EXPECT_EQ(rig.screen.At(2, 30).attribute, 3);  // the erased question is in the normal colours
  EXPECT_EQ(rig.screen.Foreground(), 3);
  // Back in question line 3, the cursor after its text.
  EXPECT_TRUE(rig.screen.CursorShown());
  EXPECT_EQ(rig.screen.Row(), 6);
  EXPECT_EQ(rig.screen.Column(), 9 + 4);
  // The record was written by F10 all the same.
  EXPECT_EQ(RecordOnDisk(rig, "MATH", 1).Field(3), Padded("line", 70));
}

// F10 has already written "ab" when N is pressed. The c must continue that text, and the second
// F10 must write the record again, to end with "abc".
TEST(QuestionEditorQuit, NKeepsTheTypingInTheBuffer) {
  TestRig rig;
  MakeBank(rig, "MATH", BlankRecords(1), " 1 \r\n");
  rig.Line("MATH").Type("ab").Press(KEY_F10).Type("N").Type("c").Press(KEY_F10).Type("Y");
  ASSERT_TRUE(RunEditor(rig));
  EXPECT_EQ(RecordOnDisk(rig, "MATH", 1).Field(1), Padded("abc", 70));
}

// The count itself stays 1, so the changed spacing is what proves that Y really wrote the file.
TEST(QuestionEditorQuit, YRewritesTheCountFileAndClosesEverything) {
  TestRig rig;
  MakeBank(rig, "MATH", BlankRecords(2), "1\r\n");  // rewritten in the system's own form
  rig.Line("MATH").Press(KEY_F10).Type("y");
  ASSERT_TRUE(RunEditor(rig));
  EXPECT_EQ(rig.folder.Read("MATH.REC"), " 1 \r\n");
  EXPECT_FALSE(rig.files.IsOpen(FILE_BANK));
  EXPECT_FALSE(rig.files.IsOpen(FILE_COUNT));
  EXPECT_EQ(rig.screen.Foreground(), 3);
  EXPECT_EQ(rig.screen.Background(), 0);
  EXPECT_EQ(rig.screen.Border(), 0);
}

// E and Q are menu keys around a whole editor run, so the loop ends normally only if Y gives
// control back to the menu. F5 on the last record in use raises the count from 1 to 2 on the way.
TEST(QuestionEditorQuit, TheMenuComesBackAfterY) {
  TestRig rig;
  MakeBank(rig, "MATH", BlankRecords(2), " 1 \r\n");
  rig.Type("E").Line("MATH").Type("Hello").Press(KEY_F5).Press(KEY_F10).Type("Y").Type("Q");
  RunMenuLoop(rig.context);
  EXPECT_EQ(rig.Row(23), "Program terminated...");
  EXPECT_EQ(rig.folder.Read("MATH.REC"), " 2 \r\n");
  EXPECT_EQ(RecordOnDisk(rig, "MATH", 1).Field(1), Padded("Hello", 70));
}

// Failures of the bank's files reach the handler, which shows them on row 24.
struct FailureCase {
  const char* name;
  // Whether MATH.FIL exists before the run; when false, bankBytes is not used. A missing file and
  // an empty one are different cases.
  bool bankFile;
  std::string bankBytes;
  bool countFile;
  std::string countBytes;
  int failureNumber;
  const char* reason;  // row 25: the words, then the file's path
  // The file the message must name, which is the count file in some cases and the bank file in
  // others.
  const char* file;
};

class QuestionEditorFailures : public ::testing::TestWithParam<FailureCase> {};

// Makes only the files the case asks for and scripts the keys as far as the bank's name. Nothing
// runs yet, so the caller can add more keys first.
void Prepare(TestRig& rig, const FailureCase& f) {
  if (f.bankFile) rig.folder.Write("MATH.FIL", f.bankBytes);
  if (f.countFile) rig.folder.Write("MATH.REC", f.countBytes);
  rig.Type("E").Line("MATH");
}

// The first run stops while the message waits for the space bar, so rows 24 and 25 can be read.
// The second answers it, quits from the menu and checks that the failed opening left the files as
// they were.
TEST_P(QuestionEditorFailures, AreReportedOnRow24AndTheMenuReturns) {
  const FailureCase& f = GetParam();
  TestRig shown;
  Prepare(shown, f);
  // The script runs out inside the handler's wait for a key, and that exception passes through the
  // menu loop to the test.
  EXPECT_THROW(RunMenuLoop(shown.context), test::ScriptExhausted);
  EXPECT_EQ(shown.Row(24), "Handler caught run-time error " + std::to_string(f.failureNumber) +
                               " ...press SPACEBAR to resume!");
  // Row 25 says what failed on what, over the function-key line.
  EXPECT_EQ(shown.Row(25), FitReason(std::string(f.reason) + ": " + (shown.folder.Path() / f.file).string()));

  TestRig resumed;
  Prepare(resumed, f);
  const std::string countBefore = f.countFile ? f.countBytes : "";
  // The space answers the error message and Q then ends the menu that comes back.
  resumed.Type(" Q");
  RunMenuLoop(resumed.context);
  EXPECT_EQ(resumed.Row(23), "Program terminated...");
  EXPECT_FALSE(resumed.files.IsOpen(FILE_BANK));
  // A bank file the failed editor created, still empty, is not left behind as a bank.
  EXPECT_EQ(resumed.folder.Exists("MATH.FIL"), f.bankFile);
  EXPECT_EQ(resumed.folder.Exists("MATH.REC"), f.countFile);
  if (f.countFile) {
    // A damaged count must stay on disk exactly as found; writing a number over it would hide the
    // damage and lose the teacher's only trace of the old count.
    EXPECT_EQ(resumed.folder.Read("MATH.REC"), countBefore);
  }
  if (f.bankFile) {
    EXPECT_EQ(resumed.folder.Read("MATH.FIL"), f.bankBytes);
  }
}

// A bank of 641 bytes is one short of a record, so it holds 0 whole records; a count of 1 is then
// limited to record 0, which does not exist. Hexadecimal, inf and nan are there because the C
// library's number reader accepts them, so a count needs a stricter check. Those banks are filled
// with q instead of spaces so that any write to them would show.
INSTANTIATE_TEST_SUITE_P(
    BankFiles, QuestionEditorFailures,
    ::testing::Values(
        FailureCase{"NoCountFile", true, std::string(642, ' '), false, "", 54, "Bank count file not found", "MATH.REC"},
        FailureCase{"NeitherFile", false, "", false, "", 54, "Bank count file not found", "MATH.REC"},
        FailureCase{"AnEmptyCountFile", true, std::string(642, ' '), true, "", 62, "Bank count file ends too soon",
                    "MATH.REC"},
        FailureCase{"AnEmptyBankFile", true, "", true, " 1 \r\n", 63, "Bank file has no record 0", "MATH.FIL"},
        FailureCase{"ABankShorterThanARecord", true, std::string(641, ' '), true, " 1 \r\n", 63,
                    "Bank file has no record 0", "MATH.FIL"},
        // A count file that holds no count is damage, never a count of 0.
        FailureCase{"AWordForACount", true, std::string(642, 'q'), true, "abc\r\n", 72, "Bank count file is damaged",
                    "MATH.REC"},
        FailureCase{"ANegativeCount", true, std::string(642, 'q'), true, " -5 \r\n", 72,
                    "Bank count file is damaged", "MATH.REC"},
        FailureCase{"StrayBytesForACount", true, std::string(642, 'q'), true, "\xff\xfe", 72,
                    "Bank count file is damaged", "MATH.REC"},
        FailureCase{"AHexadecimalCount", true, std::string(642, 'q'), true, " 0x1A \r\n", 72,
                    "Bank count file is damaged", "MATH.REC"},
        FailureCase{"AnInfiniteCount", true, std::string(642, 'q'), true, "inf\r\n", 72,
                    "Bank count file is damaged", "MATH.REC"},
        FailureCase{"NotANumberForACount", true, std::string(642, 'q'), true, "nan\r\n", 72,
                    "Bank count file is damaged", "MATH.REC"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// F10 Y that cannot write the count file (a full disk, a folder in its
// place) is reported, and the teacher stays in the editor with every record
// and the raised count: once the cause is gone, F10 Y again keeps them all.
TEST(QuestionEditorFailures, ACountFileThatCannotBeRewrittenCanBeWrittenAgainWithF10) {
  TestRig rig;
  MakeBank(rig, "MATH", BlankRecords(2), " 1 \r\n");
  rig.Type("E").Line("MATH").Type("kept").Press(KEY_F5).Type("also kept");
  // No key has been taken yet, so the number of keys remaining is also the position of the next
  // one added, here F10.
  const std::size_t quit = rig.keyboard.Remaining();
  rig.Press(KEY_F10);
  const std::size_t yes = rig.keyboard.Remaining();
  rig.Type("Y").Type(" ").Press(KEY_F10).Type("Y").Type("Q");
  KeyboardWithHooks keys(rig.keyboard);
  std::string keyLine;
  keys.At(quit, [&] { keyLine = rig.Row(25); });
  // While the question is asked, the count file's name comes to belong to a folder.
  keys.At(yes, [&] {
    std::filesystem::remove(rig.folder.Path() / "MATH.REC");
    std::filesystem::create_directory(rig.folder.Path() / "MATH.REC");
    // With a file inside, the folder cannot be removed by a plain delete that takes empty folders,
    // so the name stays blocked until remove_all below.
    rig.folder.Write("MATH.REC/inside", "x");
  });
  std::string reported;
  // Position yes + 1 is the space bar: Y has been taken and the failure is on screen, but nobody
  // has answered it yet.
  keys.At(yes + 1, [&] { reported = rig.Row(24); });
  std::string afterReport;
  // Position yes + 2 is the second F10, after the space bar. The editor must be back on record 2
  // with its text, row 24 cleared and the key line as it was before the first F10.
  keys.At(yes + 2, [&] {
    afterReport = rig.Dump();
    EXPECT_EQ(rig.Row(2), std::string(34, ' ') + "Record # 2");
    EXPECT_EQ(rig.Row(24), "");
    EXPECT_EQ(rig.Row(25).rfind("F1>FRST", 0), 0u) << rig.Row(25);
    EXPECT_EQ(rig.Row(25), keyLine);
    EXPECT_EQ(rig.Row(4), "Q.Pt 1: also kept");
    std::filesystem::remove_all(rig.folder.Path() / "MATH.REC");  // the teacher makes it right
  });
  // A machine of its own puts the hooked keyboard in place of the rig's plain one; everything else
  // is shared with the rig, so its screen and files can still be checked.
  Machine machine{rig.screen, keys, rig.bell, rig.clock, rig.printer, rig.files, rig.display};
  Context c(machine);
  RunMenuLoop(c);
  EXPECT_EQ(reported.rfind("Handler caught run-time error ", 0), 0u) << reported;
  // The checks inside the hook run only if that key is reached. An empty dump means it never was,
  // and those checks would otherwise be skipped in silence.
  EXPECT_FALSE(afterReport.empty()) << "the editor did not come back";
  EXPECT_EQ(rig.Row(23), "Program terminated...");
  EXPECT_EQ(RecordOnDisk(rig, "MATH", 1).Field(1), Padded("kept", 70));
  EXPECT_EQ(RecordOnDisk(rig, "MATH", 2).Field(1), Padded("also kept", 70));
  // The count of 2 existed only in memory while the first write failed, so it must have survived
  // the failure for the second F10 to write it.
  EXPECT_EQ(rig.folder.Read("MATH.REC"), " 2 \r\n");
  EXPECT_FALSE(rig.files.IsOpen(FILE_BANK));
  EXPECT_FALSE(rig.files.IsOpen(FILE_COUNT));
}

// A stop signal (the window closed: SIGHUP; SIGTERM) ends the program, and
// the editor first keeps the work as F10 Y would: the record on screen with
// what is typed into its field, and the raised count.
TEST(QuestionEditorStop, KeepsTheRecordOnScreenAndTheCountAsF10YDoes) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keysAfterF5;  // in record 2, before the stop
    int signal;
    std::string record2;
  };
  // The cases stop the editor with text still in the field, with text already moved out of it, at
  // the quit question where no Y was given, and with nothing typed. In the last one record 2 stays
  // blank but F5 has still raised the count to 2.
  const Case cases[] = {
      {"half typed into a field", {'s', 'e', 'c'}, SIGHUP, "sec"},
      {"a field left with Enter", {'t', 'w', 'o', KEY_ENTER}, SIGTERM, "two"},
      {"at the quit question", {'q', 'u', 'i', 't', KEY_F10}, SIGHUP, "quit"},
      {"nothing typed", {}, SIGHUP, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TestRig rig;
    MakeBank(rig, "MATH", BlankRecords(3), " 1 \r\n");
    rig.Line("MATH").Type("first").Press(KEY_F5);
    for (KeyCode key : k.keysAfterF5) rig.Press(key);
    // The position just after the keys so far, so the stop comes while the editor waits for its
    // next key.
    const std::size_t stopAt = rig.keyboard.Taken() + rig.keyboard.Remaining();
    // Gives the editor keys it could go on with; if it took them instead of stopping, they would
    // show up in record 2.
    rig.Type("never read");
    KeyboardWithHooks keys(rig.keyboard);
    // The stop leaves the keyboard call as an exception, so the editor has to save its work while
    // that exception passes through it.
    keys.At(stopAt, [&] { throw TerminalStop(k.signal); });
    Machine machine{rig.screen, keys, rig.bell, rig.clock, rig.printer, rig.files, rig.display};
    Context c(machine);
    try {
      RunQuestionEditor(c);
      ADD_FAILURE() << "the stop did not end the editor";
    } catch (const TerminalStop& stop) {
      // The same signal must come out at the top, so that the caller can still tell which one
      // ended the program.
      EXPECT_EQ(stop.signalNumber, k.signal);
    }
    EXPECT_EQ(RecordOnDisk(rig, "MATH", 1).Field(1), Padded("first", 70));
    EXPECT_EQ(RecordOnDisk(rig, "MATH", 2).Field(1), Padded(k.record2, 70));
    // Saving must touch only the record on screen; record 3 lies above the raised count and stays
    // blank.
    EXPECT_EQ(RecordOnDisk(rig, "MATH", 3).Field(1), Padded("", 70));
    EXPECT_EQ(rig.folder.Read("MATH.REC"), " 2 \r\n");
    EXPECT_FALSE(rig.files.IsOpen(FILE_BANK));
  }
}

// At three characters the name passes the length check, so it is not asked for again with alerts
// but fails when the files are opened, and the handler reports it. The script ends at the
// handler's wait for the space bar.
TEST(QuestionEditorFailures, ABankNameTheDiskRefusesIsReported) {
  TestRig rig;
  rig.Type("E").Line("A*B");
  EXPECT_THROW(RunMenuLoop(rig.context), test::ScriptExhausted);
  EXPECT_EQ(rig.Row(24), "Handler caught run-time error 64 ...press SPACEBAR to resume!");
}

}  // namespace
}  // namespace kwz
