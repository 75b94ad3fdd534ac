// The real program in a real (tmux) terminal: a whole P dialogue from the menu
// over a prepared bank, and the test text file it leaves in the word
// processor's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "assembly/assembly_fixture.h"
#include "e2e/tmux_session.h"
#include "support/test_rig.h"

namespace kwz::test {
namespace {

// Binary mode keeps the "\r\n" endings as given. The stream closes on return, so the bytes are
// handed over before the caller goes on.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Keys go in only after the question they answer is on screen. Those waits are ASSERTs, since
// after a missed prompt the remaining keys would answer the wrong questions; the rows read beside
// them are EXPECTs, so one mismatch does not end the run.
TEST(AssemblyEndToEnd, TheWholeDialogueWritesTheTestFile) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
  TmuxSession kwiz;
  const std::filesystem::path folder = kwiz.Folder();
  // Records lie end to end with no separator, and the count of 5 in QUIZ.REC must match them: 2 +
  // 1 + 1 + 1 in the tally further down.
  std::string bank;
  for (const QuestionRecord& r : EveryTypeBank()) bank += r.Bytes();
  WriteFile(folder / "QUIZ.FIL", bank);
  WriteFile(folder / "QUIZ.REC", " 5 \r\n");
  // The trailing backslash matters: the path is joined to the test's name as it stands, so "WP"
  // alone would give WPEXAM1.TXT.
  WriteFile(folder / "PATH.WP", "WP\\\r\n");
  std::filesystem::create_directory(folder / "WP");

  ASSERT_TRUE(kwiz.WaitForText("KWIZOMATIC Version 1.0")) << kwiz.Dump();
  kwiz.SendText("p");
  ASSERT_TRUE(kwiz.WaitForRow(4, "Test INPUT file... (8 characters...no extension)?")) << kwiz.Dump();
  EXPECT_EQ(kwiz.Row(2), "QUIZ    .FIL");
  kwiz.SendText("quiz");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForRow(5, "Test OUTPUT file... (8 characters...no extension)?")) << kwiz.Dump();
  kwiz.SendText("EXAM1");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForRow(7, "Do you wish to change this (Y/N) ?")) << kwiz.Dump();
  EXPECT_EQ(kwiz.Row(6), "The path to your word processor is  WP\\");
  kwiz.SendText("n");
  ASSERT_TRUE(kwiz.WaitForRow(9, "What heading would you like for this test?")) << kwiz.Dump();
  kwiz.SendText("Unit 4");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForRow(11, "How many would you like in your test?")) << kwiz.Dump();
  EXPECT_EQ(kwiz.Row(10), "There are 5  active records in your file.");
  // All five questions are asked for, so the expected file does not depend on which ones get
  // picked.
  kwiz.SendText("5");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForText("Enter a new booklet # (not already on file!):")) << kwiz.Dump();
  EXPECT_EQ(kwiz.Row(12), "Booklet #'s already used...");
  kwiz.SendText("3");
  kwiz.SendKey("Enter");

  // The tally table: points for each type found, in the table's order.
  const std::string pad(19, ' ');
  ASSERT_TRUE(kwiz.WaitForRow(6, pad + "True / False      =  2        Pts each?")) << kwiz.Dump();
  EXPECT_EQ(kwiz.Row(9), pad + "Short Answer      =  1");
  // One entry per tally row from row 6 down: 2 x 1 + 1 x 3 + 1 x 2 + 1 x 10 = 17, the total
  // checked below.
  const char* points[] = {"1", "3", "2", "10"};
  const std::string nextRows[] = {pad + "Multiple Choice   =  1        Pts each?", pad + "Fill-in-the-Blank =  1        Pts each?",
                            pad + "Short Answer      =  1        Pts each?"};
  for (int i = 0; i < 4; ++i) {
    kwiz.SendText(points[i]);
    kwiz.SendKey("Enter");
    // The fourth entry has no tally row after it; the RANDOMIZE question follows instead.
    if (i < 3) {
      ASSERT_TRUE(kwiz.WaitForRow(7 + i, nextRows[i])) << kwiz.Dump();
    }
  }
  ASSERT_TRUE(kwiz.WaitForText("Do you want to RANDOMIZE the order of questions within each part (Y/N) ?"))
      << kwiz.Dump();
  EXPECT_EQ(kwiz.Row(11), std::string(49, ' ') + "Total pts 17");
  // Declining keeps the order fixed, which the byte-for-byte comparison with the golden file
  // needs.
  kwiz.SendText("n");

  // The sheets come next: no grading this time.
  ASSERT_TRUE(kwiz.WaitForRow(8, "Do you plan to use the grading feature of this program ?")) << kwiz.Dump();
  kwiz.SendText("n");
  ASSERT_TRUE(kwiz.WaitForText("Alt-H is your on line HELP hot key")) << kwiz.Dump();
  kwiz.SendText("q");
  ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
  EXPECT_EQ(kwiz.ExitStatus(), 0);
  EXPECT_EQ(kwiz.Bells(), 0);

  // Compared only after the program has exited, when it can write nothing more.
  EXPECT_EQ(ReadWholeFile(folder / "WP" / "EXAM1.TXT"), Golden("every_type.txt"));
  EXPECT_EQ(ReadWholeFile(folder / "PATH.WP"), "WP\\\r\n");
}

}  // namespace
}  // namespace kwz::test
