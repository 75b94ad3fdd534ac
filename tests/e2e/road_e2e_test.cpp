// The road of one test in a real (tmux) terminal, from an empty folder: a
// bank initialized, one question of every type typed in, the test written
// with its key and sheet printed, then one filled-in sheet graded. Every
// file and every printed page is checked byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "grading/grading_fixtures.h"
#include "support/test_rig.h"

namespace kwz::test {
namespace {

// Pads with blanks to exactly width bytes. resize also cuts longer text, so a field can't push the
// ones after it out of place: Field("3", 70) is a 3 and 69 blanks.
std::string Field(const std::string& text, std::size_t width) {
  std::string s = text;
  s.resize(width, ' ');
  return s;
}

std::string Record(const std::string& line1, const std::string& choiceA, const std::string& choiceB,
                   const std::string& answer) {
  return Field(line1, 70) + Field("", 70) + Field("", 70) + Field("", 70) + Field(choiceA, 70) + Field(choiceB, 70) +
         Field("", 70) + Field("", 70) + Field("", 70) + Field(answer, 12);
}

// Ends every line with CR LF, the last one too. An empty string in the list gives a bare CR LF,
// which is how the blank lines of the test text are written.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// The test text file of the road, written out line by line.
std::string RoadTestText() {
  // Five blanks of margin and 67 tildes: the rule ends in column 72.
  const std::string rule = "     " + std::string(67, '~');
  const std::string choiceDirections = "     Select the best answer and mark out the letter of your choice";
  const std::string choiceCircle = "     on the answer sheet with a solid, round circle.  ";
  // The 10 points are the sum of the points typed in below, 1 + 2 + 3 + 4, with one question in
  // each part. Question and choice lines keep their padding to 70, so the trailing blanks are part
  // of the comparison.
  return Lines({"", "     Directions (GENERAL):", "     Use pencil!  Do not write in this test booklet.",
                "     There are  10 points possible on this test.  GOOD LUCK!", "",
                rule, "     PART 1 TRUE/FALSE", "", choiceDirections, choiceCircle + "( 1 PTS. )", "", rule, "", "",
                " 1    " + Field("Water is wet.", 70), "", "      <T>rue  or  <F>alse", "", "",
                rule, "     PART 2 MULTIPLE CHOICE", "", choiceDirections, choiceCircle + "( 2 PTS. )", "", rule, "", "",
                " 2    " + Field("Two plus two?", 70), "", "   A. " + Field("3", 70), "   B. " + Field("4", 70), "", "",
                rule, "     PART 3 FILL IN THE BLANK", "",
                "     Write the word or phrase that best completes the sentence in",
                "     the blank provided on the answer sheet.  ( 3 PTS. )", "", rule, "", "",
                " 3    " + Field("The sun is a ____.", 70), "", "", "", "", "",
                rule, "     PART 4 SHORT ANSWER", "",
                "     Answer the following questions on white composition paper.",
                "     Write your name on the top, left line.  ( 4 PTS. )", "", rule, "", "",
                " 4    " + Field("Explain rain.", 70), "", "", "", "", ""});
}

TEST(RoadEndToEnd, OneTestFromAnEmptyFolderToItsGradedSheet) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
  // Without options the session makes its own temporary folder and removes it when it is
  // destroyed, so the files have to be read while kwiz is still in scope.
  TmuxSession kwiz;
  const std::filesystem::path folder = kwiz.Folder();
  std::filesystem::create_directory(folder / "WP");
  const std::string menu = "Alt-H is your on line HELP hot key";

  // I: a bank of four records.
  ASSERT_TRUE(kwiz.WaitForText(menu)) << kwiz.Dump();
  kwiz.SendText("i");
  ASSERT_TRUE(kwiz.WaitForText("What is your file name (8 characters...no extension)?")) << kwiz.Dump();
  kwiz.SendText("ROAD");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForText("How many questions will you need (MAX 300)?")) << kwiz.Dump();
  kwiz.SendText("4");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForText("Example - C:\\WORDPERF\\EXAMS\\")) << kwiz.Dump();
  // The C++ literal holds a single backslash; PATH.WP is later expected to hold the same three
  // characters and a CR LF.
  kwiz.SendText("WP\\");
  kwiz.SendKey("Enter");

  // E: one question of every type; Up from line 1 reaches the answer.
  ASSERT_TRUE(kwiz.WaitForText(menu)) << kwiz.Dump();
  kwiz.SendText("e");
  ASSERT_TRUE(kwiz.WaitForText("What is your file name (8 characters...no extension)?")) << kwiz.Dump();
  kwiz.SendText("ROAD");
  kwiz.SendKey("Enter");
  // WaitForRow compares the whole row with its trailing blanks removed, so the 34 leading blanks
  // matter: the text has to start in column 35.
  ASSERT_TRUE(kwiz.WaitForRow(2, std::string(34, ' ') + "Record # 1")) << kwiz.Dump();
  kwiz.SendText("Water is wet.");
  for (int i = 0; i < 4; ++i) kwiz.SendKey("Down");
  kwiz.SendText("+");
  for (int i = 0; i < 5; ++i) kwiz.SendKey("Up");
  kwiz.SendText("T");
  ASSERT_TRUE(kwiz.WaitForRow(13, "Answer: T")) << kwiz.Dump();
  kwiz.SendKey("F5");
  ASSERT_TRUE(kwiz.WaitForRow(2, std::string(34, ' ') + "Record # 2")) << kwiz.Dump();
  kwiz.SendText("Two plus two?");
  for (int i = 0; i < 4; ++i) kwiz.SendKey("Down");
  kwiz.SendText("3");
  kwiz.SendKey("Down");
  kwiz.SendText("4");
  for (int i = 0; i < 6; ++i) kwiz.SendKey("Up");
  kwiz.SendText("B");
  ASSERT_TRUE(kwiz.WaitForRow(13, "Answer: B")) << kwiz.Dump();
  kwiz.SendKey("F5");
  ASSERT_TRUE(kwiz.WaitForRow(2, std::string(34, ' ') + "Record # 3")) << kwiz.Dump();
  kwiz.SendText("The sun is a ____.");
  kwiz.SendKey("Up");
  kwiz.SendText("STAR");
  ASSERT_TRUE(kwiz.WaitForRow(13, "Answer: STAR")) << kwiz.Dump();
  kwiz.SendKey("F5");
  ASSERT_TRUE(kwiz.WaitForRow(2, std::string(34, ' ') + "Record # 4")) << kwiz.Dump();
  kwiz.SendText("Explain rain.");
  kwiz.SendKey("Up");
  kwiz.SendText("X");
  ASSERT_TRUE(kwiz.WaitForRow(13, "Answer: X")) << kwiz.Dump();
  kwiz.SendKey("F10");
  ASSERT_TRUE(kwiz.WaitForText("ARE YOU SURE (Y/N) ?")) << kwiz.Dump();
  kwiz.SendText("y");

  // P: the test of all four, its key and its answer sheet.
  ASSERT_TRUE(kwiz.WaitForText(menu)) << kwiz.Dump();
  kwiz.SendText("p");
  ASSERT_TRUE(kwiz.WaitForText("Test INPUT file... (8 characters...no extension)?")) << kwiz.Dump();
  kwiz.SendText("ROAD");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForText("Test OUTPUT file... (8 characters...no extension)?")) << kwiz.Dump();
  kwiz.SendText("ROADTEST");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForText("Do you wish to change this (Y/N) ?")) << kwiz.Dump();
  kwiz.SendText("n");
  ASSERT_TRUE(kwiz.WaitForText("What heading would you like for this test?")) << kwiz.Dump();
  kwiz.SendText("ROAD");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForText("How many would you like in your test?")) << kwiz.Dump();
  kwiz.SendText("4");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForText("Enter a new booklet # (not already on file!):")) << kwiz.Dump();
  kwiz.SendText("5");
  kwiz.SendKey("Enter");
  const std::string pad(19, ' ');
  const char* types[] = {"True / False      =  1", "Multiple Choice   =  1", "Fill-in-the-Blank =  1",
                         "Short Answer      =  1"};
  // The four types stand on rows 6 to 9 and get 1, 2, 3 and 4 points. The row has to end in the
  // question itself, so the match holds just while no points have been typed there.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(kwiz.WaitForRow(6 + i, pad + types[i] + "        Pts each?")) << kwiz.Dump();
    kwiz.SendText(std::to_string(i + 1));
    kwiz.SendKey("Enter");
  }
  ASSERT_TRUE(kwiz.WaitForText("Do you want to RANDOMIZE the order of questions within each part (Y/N) ?"))
      << kwiz.Dump();
  kwiz.SendText("n");
  ASSERT_TRUE(kwiz.WaitForRow(8, "Do you plan to use the grading feature of this program ?")) << kwiz.Dump();
  kwiz.SendText("y");
  ASSERT_TRUE(kwiz.WaitForRow(16, "Printer in 12 cpi mode...tap the SPACEBAR...")) << kwiz.Dump();
  kwiz.SendText(" ");
  // The second pass starts on a cleared screen.
  ASSERT_TRUE(kwiz.WaitForRow(16, "")) << kwiz.Dump();
  ASSERT_TRUE(kwiz.WaitForRow(8, "Do you plan to use the grading feature of this program ?")) << kwiz.Dump();
  kwiz.SendText("y");
  ASSERT_TRUE(kwiz.WaitForRow(12, "Now calculating the student's choices...please wait...")) << kwiz.Dump();
  ASSERT_TRUE(kwiz.WaitForRow(16, "Printer in 12 cpi mode...tap the SPACEBAR...")) << kwiz.Dump();
  kwiz.SendText(" ");

  // G: one filled-in sheet of booklet 5.
  ASSERT_TRUE(kwiz.WaitForText(menu)) << kwiz.Dump();
  kwiz.SendText("g");
  ASSERT_TRUE(kwiz.WaitForText("What is the booklet # ? (ESC to return to MENU)")) << kwiz.Dump();
  // Booklet 5 was put on file by the P activity. The name is listed padded to eight characters, so
  // X5 is followed by six blanks before the extension.
  EXPECT_EQ(kwiz.Row(3), "X5      .ANS");
  kwiz.SendText("5");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForText("How many tests of booklet # 5 do you have to check ?")) << kwiz.Dump();
  kwiz.SendText("1");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForText("Insert next test in printer and press any key...")) << kwiz.Dump();
  kwiz.SendText(" ");
  // A fresh screen asks for the next booklet: the count question is gone.
  ASSERT_TRUE(kwiz.WaitForRow(14, "")) << kwiz.Dump();
  ASSERT_TRUE(kwiz.WaitForRow(1, "Booklet #'s already on file...")) << kwiz.Dump();
  ASSERT_TRUE(kwiz.WaitForText("What is the booklet # ? (ESC to return to MENU)")) << kwiz.Dump();
  kwiz.SendKey("Escape");
  ASSERT_TRUE(kwiz.WaitForText(menu)) << kwiz.Dump();
  kwiz.SendText("q");
  // The files are compared after the program has ended, when nothing more can be written to them.
  // The exit status is on file by then as well.
  ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
  EXPECT_EQ(kwiz.ExitStatus(), 0);
  EXPECT_EQ(kwiz.Bells(), 0);

  // Four records in the order they were typed, 4 * 642 = 2568 bytes, with no header and no line
  // ends.
  EXPECT_EQ(ReadWholeFile(folder / "ROAD.FIL"), Record("Water is wet.", "+", "", "T") +
                                               Record("Two plus two?", "3", "4", "B") +
                                               Record("The sun is a ____.", "", "", "STAR") +
                                               Record("Explain rain.", "", "", "X"));
  EXPECT_EQ(ReadWholeFile(folder / "ROAD.REC"), " 4 \r\n");
  EXPECT_EQ(ReadWholeFile(folder / "PATH.WP"), "WP\\\r\n");
  EXPECT_EQ(ReadWholeFile(folder / "WP" / "ROADTEST.TXT"), RoadTestText());
  EXPECT_EQ(ReadWholeFile(folder / "X5.ANS"), "\"    X\"\r\n\"    X\"\r\n");
  // One file collects everything printed in the session, so the order counts: the key from the
  // first pass of P, the answer sheet from the second, then the marks from G.
  EXPECT_EQ(ReadWholeFile(kwiz.PrinterFile()),
            GoldenPage("road_key.txt") + GoldenPage("road_sheet.txt") + GoldenPage("road_marks.txt"));
}

}  // namespace
}  // namespace kwz::test
