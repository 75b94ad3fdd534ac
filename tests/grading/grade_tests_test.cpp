/*
 * Plays the grading dialogue from scripted keys and checks the printed marks and the screen. Tests
 * put answer keys in the rig's folder, queue the keystrokes, run the activity, then compare print
 * jobs with golden pages and screen rows with the expected text. When the script runs out, the
 * next wait for a key throws ScriptExhausted, so the number of queued keys decides at which prompt
 * the program stops and what the screen then shows. RunGrading turns that into false, and a normal
 * return by Esc into true. Tests that need another printer or the main menu call the program
 * directly.
 */
#include "grading/grade_tests.h"

#include <gtest/gtest.h>

#include <string>

#include "bank/question_record.h"
#include "grading/grading_fixtures.h"
#include "grading/print_sheets.h"
#include "input/field_editor.h"
#include "kernel/file_numbers.h"
#include "platform/base/failure.h"
#include "platform/files/file_table.h"
#include "platform/base/machine.h"
#include "platform/print/printer.h"
#include "shell/main_menu.h"
#include "support/screen_picture.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::GoldenPage;
using test::KeyFileOf;
using test::ScriptExhausted;
using test::TestRig;

// The 40-line key of the marks golden page: 10 true/false, 30 multiple choice.
std::string Key40() {
  std::string answers;
  for (int n = 1; n <= 10; ++n) answers += n % 2 ? 'T' : 'F';
  // Question 11 gives A, 15 gives E, 16 starts again at A, and 40 ends on E.
  for (int n = 11; n <= 40; ++n) answers += "ABCDE"[(n - 11) % 5];
  return answers;
}

// Joins the fixture's answers into the single string KeyFileOf takes. This key is long enough to
// need side two; cut to 150 answers it fits on side one.
std::string Key151() {
  std::string answers;
  for (const std::string& a : test::Chemistry151()) answers += a;
  return answers;
}

// Runs the G activity on the script; true when it returned (Esc at the
// booklet), false when the script ran out while it waited.
bool RunGrading(TestRig& rig) {
  // Only the end of the script is caught. A Failure from the program passes through and fails the
  // test.
  try {
    GradeTests(rig.context);
    return true;
  } catch (const ScriptExhausted&) {
    return false;
  }
}

// The first `length` glyphs of a screen row, trailing blanks included.
std::string RowStart(TestRig& rig, int row, std::size_t length) { return rig.screen.RowGlyphs(row).substr(0, length); }

TEST(GradeTests, TwoSheetsOfAFortyLineKeyGetTheSameMarks) {
  TestRig rig;
  rig.folder.Write("X7.ANS", KeyFileOf(Key40()));
  // The "a" and F3 answer the prompt after each of the two sheets, so a function key counts as any
  // key too; Esc then leaves at the booklet prompt.
  rig.Line("7").Line("2").Type("a").Press(KEY_F3).Press(KEY_ESC);
  ASSERT_TRUE(RunGrading(rig));
  ASSERT_EQ(rig.printer.jobs.size(), 2u);
  EXPECT_EQ(rig.printer.jobs[0], GoldenPage("marks40_side1.txt"));
  EXPECT_EQ(rig.printer.jobs[1], GoldenPage("marks40_side1.txt"));
  EXPECT_EQ(rig.Row(12), "What is the booklet # ? (ESC to return to MENU)");  // Esc at the empty booklet entry
  // No key left over means the dialogue asked for exactly as many keys as the script foresaw.
  EXPECT_EQ(rig.keyboard.Remaining(), 0u);
}

TEST(GradeTests, EachSheetIsPrintedBeforeTheNextOneIsAskedFor) {
  TestRig rig;
  rig.folder.Write("X7.ANS", KeyFileOf(Key40()));
  // Two sheets are asked for but no key follows, so the program stops at the prompt after the
  // first; a single job shows that sheets are not printed in one go.
  rig.Line("7").Line("2");
  ASSERT_FALSE(RunGrading(rig));
  EXPECT_EQ(rig.printer.jobs.size(), 1u);
  EXPECT_EQ(RowStart(rig, 16, 57), "Insert next test in printer and press any key...         ");
  EXPECT_EQ(rig.Row(12), "What is the booklet # ? (ESC to return to MENU) 7");
  EXPECT_EQ(rig.Row(14), "How many tests of booklet # 7 do you have to check ? 2");

  // After the last sheet the teacher is asked for a key too, then the list returns.
  TestRig last;
  last.folder.Write("X7.ANS", KeyFileOf(Key40()));
  last.Line("7").Line("1").Type(" ");
  ASSERT_FALSE(RunGrading(last));
  EXPECT_EQ(last.printer.jobs.size(), 1u);
  EXPECT_EQ(last.Row(1), "Booklet #'s already on file...");
  EXPECT_EQ(last.Row(3), "X7      .ANS");
  EXPECT_EQ(last.Row(12), "What is the booklet # ? (ESC to return to MENU)");
  EXPECT_EQ(last.Row(16), "");
}

// Marks printed to a file are said to be there, under the message, at every
// sheet; marks sent to a print queue leave the row empty.
TEST(GradeTests, MarksPrintedToAFileSayWhichFile) {
  TestRig rig;
  rig.folder.Write("X7.ANS", KeyFileOf(Key40()));
  const std::string path = (rig.folder.Path() / "LPT1.PRN").string();
  FilePrinter printer(path);
  Context c(Machine{rig.screen, rig.keyboard, rig.bell, rig.clock, printer, rig.files});
  // One key for two sheets: the script runs out at the second prompt, when both pages are already
  // in the file.
  rig.Line("7").Line("2").Type(" ");
  // Called directly, because RunGrading would use the rig's own context and with it the rig's
  // printer.
  EXPECT_THROW(GradeTests(c), ScriptExhausted);
  EXPECT_EQ(rig.Row(17), "Printed to the file: " + path);
  EXPECT_EQ(RowStart(rig, 16, 57), "Insert next test in printer and press any key...         ");
  // The second sheet is added behind the first; the file is not started anew for each job.
  EXPECT_EQ(rig.folder.Read("LPT1.PRN"), GoldenPage("marks40_side1.txt") + GoldenPage("marks40_side1.txt"));

  TestRig queue;
  queue.folder.Write("X7.ANS", KeyFileOf(Key40()));
  queue.Line("7").Line("2");
  ASSERT_FALSE(RunGrading(queue));
  EXPECT_EQ(queue.Row(17), "");
}

TEST(GradeTests, ALongKeyMarksSideOneOfEverySheetThenSideTwoAfterTheFlip) {
  TestRig rig;
  rig.folder.Write("X12.ANS", KeyFileOf(Key151()));
  rig.Line("12").Line("2").Type("1").Type("2");
  ASSERT_FALSE(RunGrading(rig));
  // Both first sides are printed, then the teacher is asked to flip the tests.
  ASSERT_EQ(rig.printer.jobs.size(), 2u);
  EXPECT_EQ(rig.printer.jobs[0], GoldenPage("marks151_side1.txt"));
  EXPECT_EQ(rig.printer.jobs[1], GoldenPage("marks151_side1.txt"));
  EXPECT_EQ(RowStart(rig, 16, 60), "Flip the tests to side 2 and press any key when ready...    ");

  TestRig full;
  full.folder.Write("X12.ANS", KeyFileOf(Key151()));
  // Keys 1 and 2 follow the two first sides, f answers the flip prompt, 3 and 4 follow the two
  // second sides, and Esc ends at the booklet prompt.
  full.Line("12").Line("2").Type("1").Type("2").Type("f").Type("3").Type("4").Press(KEY_ESC);
  ASSERT_TRUE(RunGrading(full));
  ASSERT_EQ(full.printer.jobs.size(), 4u);
  EXPECT_EQ(full.printer.jobs[2], GoldenPage("marks151_side2.txt"));
  EXPECT_EQ(full.printer.jobs[3], GoldenPage("marks151_side2.txt"));
  EXPECT_EQ(full.keyboard.Remaining(), 0u);
}

TEST(GradeTests, TheMessagesOfSideTwo) {
  TestRig rig;
  rig.folder.Write("X12.ANS", KeyFileOf(Key151()));
  rig.Line("12").Line("1").Type("1").Type("f");
  ASSERT_FALSE(RunGrading(rig));
  ASSERT_EQ(rig.printer.jobs.size(), 2u);
  // The flip message is 56 characters long and this one 48. Comparing 57 cells, blanks included,
  // shows that no tail of the longer text is left behind.
  EXPECT_EQ(RowStart(rig, 16, 57), "Insert next test in printer and press any key...         ");
}

TEST(GradeTests, TheCheckingMessageIsShownWhileTheSideIsPrinted) {
  // A printer that fails shows what the screen held while it printed.
  struct FailingPrinter : Printer {
    // Throws in the middle of the job, so the screen stays as it was while printing, before the
    // prompt for the next test could replace the message.
    void Deliver(const std::string&) override { Fail(FAIL_PRINTER_TIMEOUT); }
  };
  TestRig broken;
  FailingPrinter printer;
  Context c(Machine{broken.screen, broken.keyboard, broken.bell, broken.clock, printer, broken.files});
  broken.folder.Write("X7.ANS", KeyFileOf(Key40()));
  broken.Line("7").Line("1");
  try {
    GradeTests(c);
    FAIL() << "the printer failure was not reported";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.failureNumber, FAIL_PRINTER_TIMEOUT);
  }
  EXPECT_EQ(RowStart(broken, 16, 57), "Now checking side 1...please wait...                     ");
}

TEST(GradeTests, TheTypedCountAndTheCheckingMessageAreOnTheScreenWhileASheetPrints) {
  TestRig rig;
  rig.folder.Write("X7.ANS", KeyFileOf(Key40()));
  // Typed ahead: the program never waits for a key before the first sheet.
  rig.Line("7").Line("2").Type("a").Type("b").Press(KEY_ESC);
  ASSERT_TRUE(RunGrading(rig));
  // The rig's printer keeps a picture of the screen for each job, so the second sheet can be
  // checked as well as the first, without a failure to stop the program.
  ASSERT_EQ(rig.printer.screenAtJob.size(), 2u);
  for (const std::string& shown : rig.printer.screenAtJob) {
    EXPECT_EQ(test::ShownRow(shown, 14), "How many tests of booklet # 7 do you have to check ? 2") << shown;
    EXPECT_EQ(test::ShownRow(shown, 16), "Now checking side 1...please wait...") << shown;
  }
}

TEST(GradeTests, AnEmptyCountPrintsNothingButALongKeyStillWaitsForTheFlip) {
  TestRig rig;
  rig.folder.Write("X7.ANS", KeyFileOf(Key40()));
  // First an empty count, then a count of 0. Both go straight back to the booklet prompt: if
  // either asked for the next test, it would use up a key meant for the dialogue.
  rig.Line("7").Press(KEY_ENTER).Line("7").Line("0").Press(KEY_ESC);
  ASSERT_TRUE(RunGrading(rig));
  EXPECT_TRUE(rig.printer.jobs.empty());

  TestRig flip;
  flip.folder.Write("X12.ANS", KeyFileOf(Key151()));
  // With no count there is nothing to print on either side, yet the flip prompt of a two-sided key
  // still comes up and waits.
  flip.Line("12").Press(KEY_ENTER);
  ASSERT_FALSE(RunGrading(flip));
  EXPECT_TRUE(flip.printer.jobs.empty());
  EXPECT_EQ(RowStart(flip, 16, 60), "Flip the tests to side 2 and press any key when ready...    ");
}

TEST(GradeTests, EscAtTheCountCountsLikeEnter) {
  TestRig rig;
  rig.folder.Write("X7.ANS", KeyFileOf(Key40()));
  // Esc after the 1 accepts it as the count. The k answers the prompt after the sheet, and only
  // the second Esc, at the booklet prompt, returns.
  rig.Line("7").Type("1").Press(KEY_ESC).Type("k").Press(KEY_ESC);
  ASSERT_TRUE(RunGrading(rig));
  ASSERT_EQ(rig.printer.jobs.size(), 1u);
  EXPECT_EQ(rig.printer.jobs[0], GoldenPage("marks40_side1.txt"));
}

TEST(GradeTests, EscAtTheBookletReturnsAtOnceWhateverWasTyped) {
  TestRig rig;  // no key file for 5: reading it would fail
  rig.Type("5").Press(KEY_ESC);
  ASSERT_TRUE(RunGrading(rig));
  EXPECT_TRUE(rig.printer.jobs.empty());
  EXPECT_EQ(rig.Row(12), "What is the booklet # ? (ESC to return to MENU) 5");
}

TEST(GradeTests, AKeyOfExactlyOneHundredFiftyLinesMarksOnlySideOne) {
  TestRig rig;
  rig.folder.Write("X3.ANS", KeyFileOf(Key151().substr(0, 150)));
  // One key follows the sheet, then Esc. The 151-answer key starts with these same 150 answers, so
  // its first side is the page to expect.
  rig.Line("3").Line("1").Type(" ").Press(KEY_ESC);
  ASSERT_TRUE(RunGrading(rig));
  ASSERT_EQ(rig.printer.jobs.size(), 1u);
  EXPECT_EQ(rig.printer.jobs[0], GoldenPage("marks151_side1.txt"));
}

TEST(GradeTests, ATwoDigitBookletIsNotListedYetIsGraded) {
  TestRig rig;
  rig.folder.Write("X12.ANS", KeyFileOf(Key40()));
  rig.folder.Write("X7.ANS", KeyFileOf("E"));
  rig.Line("12");
  ASSERT_FALSE(RunGrading(rig));
  EXPECT_EQ(rig.Row(3), "X7      .ANS");
  // The line with the free bytes follows directly under X7, so X12.ANS has no row of its own in
  // the list.
  EXPECT_EQ(rig.Row(4).find("Bytes free") != std::string::npos, true);
  EXPECT_EQ(rig.Row(14), "How many tests of booklet # 12 do you have to check ?");

  TestRig graded;
  graded.folder.Write("X12.ANS", KeyFileOf(Key40()));
  graded.Line("12").Line("1").Type(" ").Press(KEY_ESC);
  ASSERT_TRUE(RunGrading(graded));
  ASSERT_EQ(graded.printer.jobs.size(), 1u);
  EXPECT_EQ(graded.printer.jobs[0], GoldenPage("marks40_side1.txt"));
}

TEST(GradeTests, FieldsStandAfterTheirPromptsInTheirColours) {
  TestRig rig;
  rig.folder.Write("X12.ANS", KeyFileOf("A"));
  rig.Type("12").Press(KEY_ENTER).Type("9");
  ASSERT_FALSE(RunGrading(rig));
  // Each prompt in cyan, its three field cells black on grey; the count's field starts
  // one column later than for a one-digit booklet.
  const std::vector<std::string> colours = test::ColourPicture(rig.screen);
  // The picture counts rows from 0 and the screen from 1, so index 11 is row 12. The prompt is 47
  // characters and a blank follows, which puts the field at columns 49 to 51.
  EXPECT_EQ(colours[11], "................................................fffwwwwwwwwwwwwwwwwwwwwwwwwwwwww");
  EXPECT_EQ(colours[13], "......................................................fffwwwwwwwwwwwwwwwwwwwwwww");
  // With booklet 12 the prompt is 53 characters; after one blank the field starts at column 55,
  // where the typed 9 must stand.
  EXPECT_EQ(rig.screen.At(14, 55).character, '9');
}

TEST(GradeTests, OnlyDigitsAndAtMostTwoOfThemAreTaken) {
  TestRig rig;
  rig.folder.Write("X12.ANS", KeyFileOf("A"));
  // The x is refused as no digit and the 3 as a third one, which leaves 12. Each refusal rings the
  // bell, hence at least two rings.
  rig.Type("1x23").Press(KEY_ENTER);
  ASSERT_FALSE(RunGrading(rig));
  EXPECT_EQ(rig.Row(14), "How many tests of booklet # 12 do you have to check ?");
  EXPECT_GE(rig.bell.rings, 2);
}

TEST(GradeTests, ABookletWithoutAKeyFileIsReportedWithFiftyFour) {
  TestRig rig;
  // G opens grading from the menu and 5 has no key file. No key follows, so the script runs out
  // while the failure report waits for the space bar.
  rig.Type("G").Line("5");
  try {
    RunMenuLoop(rig.context);
    FAIL() << "the program went on past the failure report";
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(rig.Row(24), "Handler caught run-time error 54 ...press SPACEBAR to resume!");
  // The failed open must not leave the key's file number in use, or the next booklet could not be
  // read under it.
  EXPECT_FALSE(rig.files.IsOpen(FILE_ANSWER_KEY));
  EXPECT_TRUE(rig.printer.jobs.empty());

  // After the space bar the menu returns and works as before.
  TestRig resumed;
  // The space bar leaves the report, G opens grading again, Esc returns to the menu and Q ends the
  // loop. An unforeseen wait would throw ScriptExhausted and fail the test.
  resumed.Type("G").Line("5").Type(" G").Press(KEY_ESC).Type("Q");
  RunMenuLoop(resumed.context);
  EXPECT_EQ(resumed.keyboard.Remaining(), 0u);
}

TEST(GradeTests, WithNoKeyFileTheListIsEmptyAndTheBookletIsAskedFor) {
  TestRig rig;
  // The folder does hold a key, but one for a two-digit booklet, which the list leaves out.
  rig.folder.Write("X12.ANS", "");
  ASSERT_FALSE(RunGrading(rig));
  EXPECT_EQ(rig.Row(1), "Booklet #'s already on file...");
  EXPECT_EQ(rig.Row(2), "");
  EXPECT_EQ(rig.Row(3), "");
  EXPECT_EQ(rig.Row(12), "What is the booklet # ? (ESC to return to MENU)");
}

// The X of every keyed answer stands on that answer's letter of the student sheet.
TEST(GradeTests, EveryXLandsOnTheLetterOfTheCorrectAnswer) {
  // All five letters plus T and F, so each kind of answer is tried once.
  const std::string answers = "ABCDETF";
  TestRig rig;
  std::vector<std::string> list;
  for (char a : answers) list.push_back(std::string(1, a));
  rig.Type("Y ").Type("Y ");
  // Also leaves the key of booklet 4 in the rig's folder, where the grading below reads it; the
  // test writes none itself.
  PrintSheets(rig.context, test::BookletOf("QUIZ", "4", list));
  ASSERT_EQ(rig.printer.jobs.size(), 2u);
  // Job 0 is the teacher's key and job 1 the answer sheet.
  const std::string sheet = rig.printer.jobs[1];

  // The old jobs are dropped so that the marks page becomes job 0.
  rig.printer.jobs.clear();
  rig.Line("4").Line("1").Type(" ").Press(KEY_ESC);
  ASSERT_TRUE(RunGrading(rig));
  ASSERT_EQ(rig.printer.jobs.size(), 1u);
  const std::string marks = rig.printer.jobs[0];

  auto lineOf = [](const std::string& job, int number) {
    std::size_t at = 0;
    for (int i = 1; i < number; ++i) at = job.find("\r\n", at) + 2;
    return job.substr(at, job.find("\r\n", at) - at);
  };
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const int line = 2 * static_cast<int>(i + 1) + 1;
    const std::string mark = lineOf(marks, line);
    const std::size_t x = mark.find('X');
    ASSERT_NE(x, std::string::npos) << "question " << i + 1;
    // Nothing but blanks may follow the X, so a question cannot have two marks.
    EXPECT_EQ(mark.find_first_not_of(' ', x + 1), std::string::npos) << "question " << i + 1;
    // The same index is read in the sheet's line, so the letter under the X has to be the keyed
    // answer itself.
    EXPECT_EQ(lineOf(sheet, line)[x], answers[i]) << "question " << i + 1;
  }
  EXPECT_EQ(lineOf(marks, 3).find('X'), 7u);  // the A of question 1: printer column 8
}

}  // namespace
}  // namespace kwz
