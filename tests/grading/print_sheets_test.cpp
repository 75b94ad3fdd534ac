/*
 * Drives PrintSheets with a scripted keyboard and compares what comes out: the printed jobs, the
 * X*.ANS key file, the screen rows and the bell. A run makes two passes, the teacher's key and
 * then the answer sheet, and each pass reads Y or N, a space bar and, above 150 questions, one
 * more key before side 2. The typed script must follow that order. A script that is deliberately
 * too short makes the next wait throw ScriptExhausted, which freezes the run at that prompt so
 * that the half-finished state can be checked. Whole pages are compared with the golden files,
 * several of which serve more than one test.
 */
#include "grading/print_sheets.h"
#include "grading/sheet_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bank/question_record.h"
#include "grading/grading_fixtures.h"
#include "kernel/error_handler.h"
#include "kernel/file_numbers.h"
#include "platform/base/failure.h"
#include "platform/files/file_table.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::GoldenPage;
using test::KeyFileOf;
using test::ScriptExhausted;
using test::TestRig;

// The booklet as the P activity hands it to the printing, its files closed.
Booklet SetUpTest(const std::string& heading, const std::string& booklet, const std::vector<std::string>& answers) {
  // Only builds the booklet in memory: no file is opened here, so a test may call it again for a
  // second booklet in the same run.
  return test::BookletOf(heading, booklet, answers);
}

// The plain run that later tests vary: one side for the key and one for the sheet, with two keys
// typed for each pass.
TEST(PrintSheets, TwentyQuestionsPrintEveryNumberOfSideOneAndCellsOnlyForTheTest) {
  TestRig rig;
  Booklet rigBooklet = SetUpTest("BIOLOGY", "7", test::Biology20());
  rig.Type("Y ").Type("Y ");
  PrintSheets(rig.context, rigBooklet);
  ASSERT_EQ(rig.printer.jobs.size(), 2u);
  EXPECT_EQ(rig.printer.jobs[0], GoldenPage("key20_side1.txt"));
  EXPECT_EQ(rig.printer.jobs[1], GoldenPage("sheet20_side1.txt"));
  // Twelve lines for twenty questions: the five T/F and seven A to E answers get a mark line each,
  // while the three fill-ins and the five X answers get none.
  EXPECT_EQ(rig.folder.Read("X7.ANS"), KeyFileOf("TFTFTABCDECA"));
  EXPECT_FALSE(rig.files.IsOpen(FILE_TEST_TEXT));
  EXPECT_FALSE(rig.files.IsOpen(FILE_BANK));
  EXPECT_FALSE(rig.files.IsOpen(FILE_ANSWER_KEY));
  // No key left over and no bell mean that the run waited exactly four times and refused nothing.
  EXPECT_EQ(rig.keyboard.Remaining(), 0u);
  EXPECT_EQ(rig.bell.rings, 0);
}

// Same booklet as above but for the case of its keys, so the same golden pages and the same key
// file must come out.
TEST(PrintSheets, OneLetterAnswersTypedInLowerCasePrintAsTheirCapitals) {
  std::vector<std::string> answers = test::Biology20();
  // Shifts one-letter answers only, for example 'T' (84) to 't' (84 - 65 + 97 = 116). The fill-in
  // words keep their capitals, because the golden key page shows them so.
  for (std::string& answer : answers)
    if (answer.size() == 1) answer[0] = static_cast<char>(answer[0] - 'A' + 'a');
  TestRig rig;
  Booklet rigBooklet = SetUpTest("BIOLOGY", "7", answers);
  rig.Type("Y ").Type("Y ");
  PrintSheets(rig.context, rigBooklet);
  ASSERT_EQ(rig.printer.jobs.size(), 2u);
  EXPECT_EQ(rig.printer.jobs[0], GoldenPage("key20_side1.txt"));
  EXPECT_EQ(rig.printer.jobs[1], GoldenPage("sheet20_side1.txt"));
  EXPECT_EQ(rig.folder.Read("X7.ANS"), KeyFileOf("TFTFTABCDECA"));
}

// Pages printed to a file are said to be there on row 21, below the
// printing message: seen at the next wait of the same screen or, for the
// teacher's key, on the answer sheet's screen.
TEST(PrintSheets, PagesPrintedToAFileSayWhichFile) {
  // The file printer lies outside the rig's own context, so a second Context is built over the
  // rig's screen, keyboard and files with this printer in it.
  TestRig rig;
  const std::string path = (rig.folder.Path() / "LPT1.PRN").string();
  FilePrinter printer(path);
  Context c(Machine{rig.screen, rig.keyboard, rig.bell, rig.clock, printer, rig.files});
  const Booklet chemistry = SetUpTest("CHEMISTRY", "12", test::Chemistry151());
  // Keys for side 1 only. The 151st question forces a side 2, whose wait for paper finds the
  // script empty.
  rig.Type("Y ");
  EXPECT_THROW(PrintSheets(c, chemistry), ScriptExhausted);  // at the paper of side 2
  EXPECT_EQ(rig.Row(21), "Printed to the file: " + path);
  EXPECT_EQ(rig.Row(20), "NOW PRINTING ANSWER SHEET...PLEASE WAIT...");
  EXPECT_EQ(rig.Row(22), "Adjust paper if necessary and tap any key...");

  TestRig again;
  FilePrinter file(path);
  Context d(Machine{again.screen, again.keyboard, again.bell, again.clock, file, again.files});
  const Booklet biology = SetUpTest("", "7", test::Biology20());
  // The first two keys finish the one-sided key, and the last Y answers the sheet's grading
  // question. With no space bar after it, the run stops at the printer prompt, by which time the
  // screen has been cleared once.
  again.Type("Y ").Type("Y");
  EXPECT_THROW(PrintSheets(d, biology), ScriptExhausted);  // at the answer sheet's printer prompt
  EXPECT_EQ(again.Row(16), "Printer in 12 cpi mode...tap the SPACEBAR...");
  EXPECT_EQ(again.Row(21), "Printed to the file: " + path);

  // The counter-case: the rig's own printer names no file, so row 21 has to stay blank at the same
  // wait.
  TestRig queue;
  Booklet queueBooklet = SetUpTest("CHEMISTRY", "12", test::Chemistry151());
  queue.Type("Y ");
  EXPECT_THROW(PrintSheets(queue.context, queueBooklet), ScriptExhausted);
  EXPECT_EQ(queue.Row(21), "");
}

// Both runs share one context, so marks kept from the 151 questions would show up as extra cells
// on the 20-question pages.
TEST(PrintSheets, AnEarlierLongerTestLeavesNoCellsBehind) {
  TestRig rig;
  Booklet rigBooklet = SetUpTest("CHEMISTRY", "12", test::Chemistry151());
  rig.Type("Y ").Type("x").Type("Y ").Type("x");
  PrintSheets(rig.context, rigBooklet);
  ASSERT_EQ(rig.printer.jobs.size(), 4u);
  // Emptied so that the count and the indexes below refer to the second run alone.
  rig.printer.jobs.clear();

  rigBooklet = SetUpTest("BIOLOGY", "7", test::Biology20());
  rig.Type("Y ").Type("Y ");
  PrintSheets(rig.context, rigBooklet);
  ASSERT_EQ(rig.printer.jobs.size(), 2u);
  EXPECT_EQ(rig.printer.jobs[0], GoldenPage("key20_side1.txt"));
  EXPECT_EQ(rig.printer.jobs[1], GoldenPage("sheet20_side1.txt"));
}

// Run twice: first with the script cut off at the paper wait, to prove that side 1 is already
// delivered by then, and then with all the keys, to compare the four sides.
TEST(PrintSheets, MoreThanOneHundredFiftyQuestionsPrintSideTwoAfterThePaperIsAdjusted) {
  TestRig rig;
  Booklet rigBooklet = SetUpTest("CHEMISTRY", "12", test::Chemistry151());
  // Keys: grading question, space bar, then the adjust wait, once per pass.
  rig.Type("Y ");
  try {
    PrintSheets(rig.context, rigBooklet);
    FAIL() << "side 2 was printed without waiting for the paper";
  } catch (const ScriptExhausted&) {
  }
  // Side 1 of the key is on paper before the teacher is asked to adjust it.
  ASSERT_EQ(rig.printer.jobs.size(), 1u);
  EXPECT_EQ(rig.printer.jobs[0], GoldenPage("key151_side1.txt"));
  EXPECT_EQ(rig.Row(22), "Adjust paper if necessary and tap any key...");
  EXPECT_EQ(rig.Row(20), "NOW PRINTING ANSWER SHEET...PLEASE WAIT...");

  TestRig full;
  Booklet fullBooklet = SetUpTest("CHEMISTRY", "12", test::Chemistry151());
  // A letter in one pass and a function key in the other, since the paper wait takes any key,
  // unlike the space bar prompt.
  full.Type("Y ").Type("q").Type("Y ").Press(KEY_F1);
  PrintSheets(full.context, fullBooklet);
  ASSERT_EQ(full.printer.jobs.size(), 4u);
  EXPECT_EQ(full.printer.jobs[0], GoldenPage("key151_side1.txt"));
  EXPECT_EQ(full.printer.jobs[1], GoldenPage("key151_side2.txt"));
  EXPECT_EQ(full.printer.jobs[2], GoldenPage("sheet151_side1.txt"));
  EXPECT_EQ(full.printer.jobs[3], GoldenPage("sheet151_side2.txt"));
  EXPECT_EQ(full.Row(22), "");  // the adjust message is blanked out after the key
  EXPECT_EQ(full.keyboard.Remaining(), 0u);
  const std::string key = full.folder.Read("X12.ANS");
  // One line per question, counted by line feeds. The key file covers both sides, not just the 150
  // questions of side 1.
  EXPECT_EQ(std::count(key.begin(), key.end(), '\n'), 151);
}

// The upper edge of one side. Dropping question 151 leaves side 1 unchanged, so the golden pages
// of the longer test still apply, and two keys per pass are enough because there is no paper wait.
TEST(PrintSheets, ExactlyOneHundredFiftyQuestionsFitOnOneSide) {
  TestRig rig;
  std::vector<std::string> answers = test::Chemistry151();
  answers.pop_back();
  Booklet rigBooklet = SetUpTest("CHEMISTRY", "12", answers);
  rig.Type("Y ").Type("Y ");
  PrintSheets(rig.context, rigBooklet);
  ASSERT_EQ(rig.printer.jobs.size(), 2u);
  EXPECT_EQ(rig.printer.jobs[0], GoldenPage("key151_side1.txt"));
  EXPECT_EQ(rig.printer.jobs[1], GoldenPage("sheet151_side1.txt"));
  EXPECT_EQ(rig.Row(22), "");
  EXPECT_EQ(rig.keyboard.Remaining(), 0u);
}

std::string FirstLine(const std::string& job) { return job.substr(0, job.find("\r\n")); }
// The job must hold at least one CR LF; without one, the start position would wrap round to 1.
std::string SecondLine(const std::string& job) {
  const std::size_t start = job.find("\r\n") + 2;
  return job.substr(start, job.find("\r\n", start) - start);
}

TEST(PrintSheets, TitlesAreCentredOverTheNameLine) {
  TestRig rig;
  Booklet rigBooklet = SetUpTest("HEALTH", "3", {"T"});
  rig.Type("Y ").Type("Y ");
  PrintSheets(rig.context, rigBooklet);
  ASSERT_EQ(rig.printer.jobs.size(), 2u);
  // 37 and 38 characters: 28.5 rounds to the even 28, and 28 is 28.
  EXPECT_EQ(FirstLine(rig.printer.jobs[0]), std::string(27, ' ') + "TEACHER'S KEY FOR HEALTH (BOOKLET #3)");
  // The sheet's title is on its second line, the key's on its first. Column 28 means 27 spaces
  // before it.
  EXPECT_EQ(SecondLine(rig.printer.jobs[1]), std::string(27, ' ') + "ANSWER SHEET FOR HEALTH ( BOOKLET #3 )");

  struct Case {
    std::size_t length;
    int column;
  };
  // The expected columns follow 47 - length / 2, with halves rounded to the even number and
  // nothing below 1. So 39 gives 27.5 and then 28, 41 gives 26.5 and then 26, and 93 gives 0.5,
  // which rounds to 0 and is raised to 1.
  for (Case k : {Case{37, 28}, Case{38, 28}, Case{39, 28}, Case{41, 26}, Case{0, 47}, Case{93, 1}, Case{94, 1},
                 Case{95, 1}, Case{200, 1}}) {
    EXPECT_EQ(TitleColumn(k.length), k.column) << "title of " << k.length << " characters";
  }
}

TEST(PrintSheets, AVeryLongHeadingStartsInColumnOneAndIsBrokenAtThePrinterWidth) {
  TestRig rig;
  rig.printer.SetWidth(132);  // as at start-up
  std::string heading;
  for (int i = 0; i < 12; ++i) heading += "0123456789";  // 120 characters
  Booklet rigBooklet = SetUpTest(heading, "", {"A"});
  rig.Type("Y ").Type("N");
  PrintSheets(rig.context, rigBooklet);
  ASSERT_EQ(rig.printer.jobs.size(), 1u);
  const std::string title = "TEACHER'S KEY FOR " + heading + " (BOOKLET #)";  // 150 characters
  const std::string& job = rig.printer.jobs[0];
  // The 150 characters break into 132 and 18. The 6 added to the length are three CR LF pairs: the
  // break, the end of the title and the blank line after it.
  EXPECT_EQ(job.substr(0, title.size() + 6), title.substr(0, 132) + "\r\n" + title.substr(132) + "\r\n\r\n");
  // An empty booklet number still gives a key file, named with nothing between the X and the dot.
  EXPECT_TRUE(rig.folder.Exists("X.ANS"));
}

TEST(PrintSheets, NoAtTheFirstQuestionPrintsNothingAndClosesTheFiles) {
  TestRig rig;
  Booklet rigBooklet = SetUpTest("BIOLOGY", "7", test::Biology20());
  // The question mark is refused with a bell and the question keeps waiting; the N then ends the
  // run.
  rig.Type("?N");
  PrintSheets(rig.context, rigBooklet);
  EXPECT_TRUE(rig.printer.jobs.empty());
  EXPECT_EQ(rig.printer.Pending(), "");
  EXPECT_FALSE(rig.folder.Exists("X7.ANS"));
  EXPECT_EQ(rig.bell.rings, 1);  // the alert for the refused key
  EXPECT_EQ(rig.Row(8), "Do you plan to use the grading feature of this program ?");
  // A second test in the same run can open its files again.
  EXPECT_NO_THROW(SetUpTest("BIOLOGY", "7", test::Biology20()));
}

TEST(PrintSheets, NoAtTheSecondQuestionKeepsTheKeyAndPrintsNoSheet) {
  TestRig rig;
  Booklet rigBooklet = SetUpTest("BIOLOGY", "7", test::Biology20());
  // Small letters answer the question as well as capitals do.
  rig.Type("y ").Type("n");
  PrintSheets(rig.context, rigBooklet);
  ASSERT_EQ(rig.printer.jobs.size(), 1u);
  EXPECT_EQ(rig.printer.jobs[0], GoldenPage("key20_side1.txt"));
  EXPECT_EQ(rig.folder.Read("X7.ANS"), KeyFileOf("TFTFTABCDECA"));
  EXPECT_FALSE(rig.files.IsOpen(FILE_TEST_TEXT));
  EXPECT_FALSE(rig.files.IsOpen(FILE_BANK));
  // The second pass starts on a cleared screen with its own question.
  EXPECT_EQ(rig.Row(8), "Do you plan to use the grading feature of this program ?");
  // Row 16 held the printer prompt of the first pass, so a blank row shows that the screen was
  // cleared in between.
  EXPECT_EQ(rig.Row(16), "");
}

TEST(PrintSheets, OnlyTheSpaceBarStartsPrinting) {
  TestRig rig;
  Booklet rigBooklet = SetUpTest("BIOLOGY", "7", test::Biology20());
  rig.Type("Y").Press(KEY_ENTER).Press(KEY_F5).Type("a");
  try {
    PrintSheets(rig.context, rigBooklet);
    FAIL() << "printing started without the space bar";
  } catch (const ScriptExhausted&) {
  }
  // One ring for each refused key: Enter, F5 and the letter a.
  EXPECT_EQ(rig.bell.rings, 3);
  EXPECT_EQ(rig.printer.Pending(), "");
  EXPECT_EQ(rig.Row(16), "Printer in 12 cpi mode...tap the SPACEBAR...");
  EXPECT_EQ(rig.Row(20), "");
}

TEST(PrintSheets, TheStudentPassShowsItsMessages) {
  TestRig rig;
  Booklet rigBooklet = SetUpTest("BIOLOGY", "7", test::Biology20());
  rig.Type("Y ").Type("Y");
  try {
    PrintSheets(rig.context, rigBooklet);
    FAIL() << "the student sheet was printed without the space bar";
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(rig.Row(8), "Do you plan to use the grading feature of this program ?");
  EXPECT_EQ(rig.Row(12), "Now calculating the student's choices...please wait...");
  EXPECT_EQ(rig.Row(16), "Printer in 12 cpi mode...tap the SPACEBAR...");
  EXPECT_EQ(rig.screen.Row(), 17);  // the printer prompt ends its line
}

TEST(PrintSheets, AKeyFileThatCannotBeReplacedStopsTheKeyBeforeAnythingIsPrinted) {
  TestRig rig;
  Booklet rigBooklet = SetUpTest("HEALTH", "3", {"T"});
  // A folder in the way of the key file: the booklet could never be graded.
  std::filesystem::create_directory(rig.folder.Path() / "X3.ANS");
  rig.Type("Y ");
  try {
    PrintSheets(rig.context, rigBooklet);
    FAIL() << "no failure for a key file that cannot be written";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.failureNumber, FAIL_ACCESS_DENIED);
    EXPECT_EQ(failure.reason, "Answer key file is a folder: " + (rig.folder.Path() / "X3.ANS").string());
  }
  EXPECT_TRUE(rig.printer.jobs.empty()) << "the key was printed";
  EXPECT_EQ(rig.printer.Pending(), "");
  // The failed run must not leave a booklet file behind either.
  EXPECT_FALSE(rig.folder.Exists("X3.BKL"));
}

// The old key must survive until the printer has taken the side; otherwise sheets already handed
// out could no longer be graded by it.
TEST(PrintSheets, APrinterFailureLeavesTheBookletsOldKey) {
  for (int failure : {FAIL_PRINTER_TIMEOUT, FAIL_DEVICE_IO, FAIL_OUT_OF_PAPER}) {
    SCOPED_TRACE(failure);
    TestRig rig;
    rig.folder.Write("X5.ANS", KeyFileOf("ABC"));
    // The bank and the test were there before (files the failed work made empty would go).
    rig.folder.Write("BANK.FIL", std::string(kRecordLength, ' '));
    rig.folder.Write("TEST.TXT", "");
    Booklet rigBooklet = SetUpTest("HISTORY", "5", {"T", "F"});
    rig.printer.failWith = failure;
    rig.Type("Y ");
    EXPECT_EQ(test::FailureNumberOf([&] { PrintSheets(rig.context, rigBooklet); }), failure);
    rig.files.AbandonAll();  // as the failure handler does
    EXPECT_EQ(rig.folder.Read("X5.ANS"), KeyFileOf("ABC"));
    // Three entries are BANK.FIL, TEST.TXT and X5.ANS. A half-written new key left under another
    // name would make it four.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.folder.Path()), {}), 3)
        << "only the bank, the test and the old key are left";
  }
}

// The other half of the rule above. The 151 answers give a side 2 to stop at, and by then the
// whole new key is in place, including the line for the question not yet printed.
TEST(PrintSheets, TheKeyReplacesTheOldOneOnceTheSideIsTaken) {
  TestRig rig;
  rig.folder.Write("X5.ANS", KeyFileOf("ABC"));
  Booklet rigBooklet = SetUpTest("HISTORY", "5", std::vector<std::string>(151, "F"));
  rig.Type("Y ");
  try {
    PrintSheets(rig.context, rigBooklet);
    FAIL() << "side 2 was printed without waiting for the paper";
  } catch (const ScriptExhausted&) {
  }
  ASSERT_EQ(rig.printer.jobs.size(), 1u);
  EXPECT_EQ(rig.folder.Read("X5.ANS"), KeyFileOf(std::string(151, 'F')));
}

TEST(PrintSheets, EachSideIsShownWithItsPleaseWaitWhileItPrints) {
  TestRig rig;
  Booklet rigBooklet = SetUpTest("BIOLOGY", "7", test::Biology20());
  rig.Type("Y ").Type("Y ");
  PrintSheets(rig.context, rigBooklet);
  ASSERT_EQ(rig.printer.screenAtJob.size(), 2u);
  // The screen is captured as each job is delivered, because the finished run no longer shows what
  // the teacher saw while waiting.
  for (const std::string& shown : rig.printer.screenAtJob) {
    EXPECT_EQ(test::ShownRow(shown, 16), "Printer in 12 cpi mode...tap the SPACEBAR...") << shown;
    EXPECT_EQ(test::ShownRow(shown, 20), "NOW PRINTING ANSWER SHEET...PLEASE WAIT...") << shown;
  }
  EXPECT_EQ(test::ShownRow(rig.printer.screenAtJob[1], 12), "Now calculating the student's choices...please wait...");
}

TEST(PrintSheets, AJobCutShortByAFailureLeavesNothingForTheNextOne) {
  TestRig rig;
  Booklet rigBooklet = SetUpTest("HEALTH", "3", {"T"});
  // File number 3 still held by something else: the key file cannot be
  // opened (failure 55), and that is known before its title goes to the printer.
  rig.folder.Write("OTHER.TXT", "x\r\n");
  rig.files.OpenInput(FILE_ANSWER_KEY, "OTHER.TXT");
  rig.Type("Y ");
  // Stays 0 if nothing is thrown, which the check after the try block then reports.
  int failureNumber = 0;
  try {
    PrintSheets(rig.context, rigBooklet);
  } catch (const Failure& f) {
    failureNumber = f.failureNumber;
  }
  ASSERT_EQ(failureNumber, FAIL_ALREADY_OPEN);
  EXPECT_EQ(rig.printer.Pending(), "");
  // A job the failure cut short all the same (half a side on its way) is dropped by the handler.
  rig.printer.NameJob("3-key", "cut short");
  rig.printer.Print("half a side");
  // The key that the error handler waits for before it resumes.
  rig.Type(" ");
  OnRunTimeError(rig.context, failureNumber);

  // The next test's key starts with its own title, not the dropped one's.
  rigBooklet = SetUpTest("BIOLOGY", "7", test::Biology20());
  rig.Type("Y ").Type("n");
  // This run opens the answer key file under the same file number, so it also needs the handler to
  // have released OTHER.TXT.
  PrintSheets(rig.context, rigBooklet);
  ASSERT_EQ(rig.printer.jobs.size(), 1u);
  EXPECT_EQ(rig.printer.jobs[0], GoldenPage("key20_side1.txt"));
}

}  // namespace
}  // namespace kwz
