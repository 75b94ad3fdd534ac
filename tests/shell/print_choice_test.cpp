#include "shell/print_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "assembly/assembly_fixture.h"
#include "booklet/booklet.h"
#include "booklet/booklet_record.h"
#include "kernel/file_numbers.h"
#include "platform/base/failure_words.h"
#include "platform/files/file_table.h"
#include "shell/main_menu.h"
#include "support/pdf_text.h"
#include "support/small_disk.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::TestRig;

// A bank QUIZ of every type and PATH.WP naming the folder WP, then the keys
// of P as far as the points: test EXAM1, headed "Unit 4, part 2", booklet 42.
void PrintUpToThePoints(TestRig& rig) {
  test::WriteBank(rig.folder, "QUIZ.FIL", test::EveryTypeBank());
  rig.folder.Write("QUIZ.REC", " 5 \r\n");
  rig.folder.Write("PATH.WP", "wp\\\r\n");
  std::filesystem::create_directory(rig.folder.Path() / "WP");
  rig.Type("P").Line("quiz").Line("EXAM1").Type("N").Line("\"Unit 4, part 2\"").Line("5").Type("42").Press(KEY_ENTER);
  rig.Line("1").Line("3").Line("2").Line("10");
}

TEST(PrintChoice, FromTheMenuToTheTestTextFile) {
  TestRig rig;
  PrintUpToThePoints(rig);
  rig.Type("N");
  // N to the grading question of the sheets, then Q at the menu.
  rig.Type("NQ");
  RunMenuLoop(rig.context);
  EXPECT_EQ(rig.folder.Read("WP/EXAM1.TXT"), test::Golden("every_type.txt"));
  // Without the grading feature there is no key, and so no record of the booklet.
  EXPECT_FALSE(rig.folder.Exists("X42.ANS"));
  EXPECT_FALSE(rig.folder.Exists("X42.BKL"));
  // The activity leaves no file open behind it.
  for (int number = FILE_TEST_TEXT; number <= FILE_PATH_WP; ++number) EXPECT_FALSE(rig.files.IsOpen(number)) << number;
  EXPECT_EQ(rig.keyboard.Remaining(), 0u);
}

TEST(PrintChoice, TheBookletsRecordIsKeptBesideItsKey) {
  TestRig rig;
  PrintUpToThePoints(rig);
  rig.Type("N");
  rig.Type("Y ").Type("Y ").Type("Q");
  RunMenuLoop(rig.context);
  ASSERT_TRUE(rig.folder.Exists("X42.ANS"));
  const Booklet booklet = ReadBookletRecord(rig.files, "42");
  EXPECT_EQ(booklet.testName, "EXAM1");
  EXPECT_EQ(booklet.bankName, "quiz");  // as the teacher typed it
  EXPECT_EQ(booklet.heading, "Unit 4, part 2");
  EXPECT_EQ(booklet.bookletNumber, "42");
  EXPECT_EQ(booklet.seed, 0u);  // nothing was drawn
  EXPECT_FALSE(booklet.questionsShuffled);
  ASSERT_EQ(booklet.questions.size(), 5u);
  // Part by part: the two true/false (records 1 and 5), then one of each other type.
  const int records[] = {1, 5, 2, 3, 4};
  const char* keys[] = {"T", "F", "B", "100         ", "X"};
  const int points[] = {1, 1, 3, 2, 10};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(booklet.questions[i].number, static_cast<int>(i) + 1);
    EXPECT_EQ(booklet.questions[i].bankRecord, records[i]) << i;
    EXPECT_EQ(booklet.questions[i].key, keys[i]) << i;
    EXPECT_EQ(booklet.questions[i].points, points[i]) << i;
  }
  EXPECT_EQ(TotalPoints(booklet), 17);
  for (int number = FILE_TEST_TEXT; number <= FILE_PATH_WP; ++number) EXPECT_FALSE(rig.files.IsOpen(number)) << number;
}

// The papers beside the test text file never stop what P makes: their
// failure is said on row 25 as the key is printed, and the rest goes on.
TEST(PrintChoice, APaperThatCannotBeWrittenIsSaidAndTheKeyAndSheetStillCome) {
  TestRig rig;
  PrintUpToThePoints(rig);
  std::filesystem::create_directory(rig.folder.Path() / "WP" / "EXAM1.PDF");
  rig.Type("N");
  rig.Type("Y ").Type("Y ").Type("Q");
  RunMenuLoop(rig.context);
  EXPECT_EQ(rig.keyboard.Remaining(), 0u) << rig.Dump();
  EXPECT_EQ(rig.folder.Read("WP/EXAM1.TXT"), test::Golden("every_type.txt"));
  EXPECT_TRUE(rig.folder.Exists("X42.ANS"));
  EXPECT_TRUE(rig.folder.Exists("X42.BKL"));
  ASSERT_EQ(rig.printer.jobs.size(), 2u);
  const std::string notice = FitReason("Test paper not written: File is a folder: " +
                                       (rig.folder.Path() / "WP" / "EXAM1.PDF").string());
  EXPECT_EQ(test::ShownRow(rig.printer.screenAtJob[0], 25), notice);
  EXPECT_EQ(test::ShownRow(rig.printer.screenAtJob[1], 25), "") << "said once, on the key's screen";
}

// The same with a disk that really fills as the paper is written: the word
// processor's folder a small disk with room for the test text file only.
TEST(PrintChoice, AFullDiskAtThePaperStopsNeitherTheKeyNorTheSheet) {
  TestRig rig;
  PrintUpToThePoints(rig);
  test::SmallDisk disk(rig.folder.Path() / "WP", 8 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  rig.Type("N");
  rig.Type("Y ").Type("Y ").Type("Q");
  RunMenuLoop(rig.context);
  EXPECT_EQ(rig.keyboard.Remaining(), 0u) << rig.Dump();
  EXPECT_EQ(rig.folder.Read("WP/EXAM1.TXT"), test::Golden("every_type.txt"));
  EXPECT_FALSE(rig.folder.Exists("WP/EXAM1.PDF"));
  EXPECT_TRUE(rig.folder.Exists("X42.ANS"));
  EXPECT_TRUE(rig.folder.Exists("X42.BKL"));
  ASSERT_EQ(rig.printer.jobs.size(), 2u);
  EXPECT_EQ(test::ShownRow(rig.printer.screenAtJob[0], 25).rfind("Test paper not written: Disk full writing: ", 0), 0u)
      << test::ShownRow(rig.printer.screenAtJob[0], 25);
}

TEST(PrintChoice, TheTestPaperIsWrittenBesideTheTestTextFile) {
  if (!test::HavePdftotext()) GTEST_SKIP() << "no pdftotext: install poppler-utils";
  TestRig rig;
  PrintUpToThePoints(rig);
  rig.Type("NNQ");
  RunMenuLoop(rig.context);
  const std::vector<test::PdfPage> pages = test::PdfWordBoxes(rig.folder.Path() / "WP" / "EXAM1.PDF");
  ASSERT_EQ(pages.size(), 1u);
  const std::string text = test::ReadingText(pages[0]);
  for (const char* expected :
       {"Unit 4, part 2 Booklet 42 Name: Date: Class: Directions (GENERAL):", "There are 17 points possible",
        "PART 1 TRUE/FALSE", "1. The earth is round. <T>rue or <F>alse 2. Fish can fly.", "PART 2 MULTIPLE CHOICE",
        "3. 2 + 2 = ? A. 3 B. 4", "PART 3 FILL IN THE BLANK", "4. Water boils at ___ degrees C. PART 4 SHORT ANSWER",
        "5. Why is the sky blue? Use two sentences. Page 1 of 1"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
}

}  // namespace
}  // namespace kwz
