// The real program in a real (tmux) terminal: a question typed into a bank
// made beforehand, paged past with F5 and kept with F10 and Y.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "e2e/tmux_session.h"
#include "support/test_rig.h"

namespace kwz::test {
namespace {

const std::string kBlank(642, ' ');
const char kMenu[] = "Alt-H is your on line HELP hot key";
const std::string kRecordOne = std::string(34, ' ') + "Record # 1";
const std::string kRecordTwo = std::string(34, ' ') + "Record # 2";

std::string Field(const std::string& cp437, std::size_t width) {
  std::string s = cp437;
  s.resize(width, ' ');
  return s;
}

// A bank QUIZ of `records` blank questions, one in use, and a session on
// its folder.
TmuxSession::Options QuizOf(const TempFolder& folder, int records) {
  std::string bank;
  for (int k = 0; k < records; ++k) bank += kBlank;
  folder.Write("QUIZ.FIL", bank);
  folder.Write("QUIZ.REC", " 1 \r\n");
  TmuxSession::Options options;
  options.folder = folder.Path();
  return options;
}

// F10 and Y in the editor, then Q at the menu: true once the program ended.
bool KeepAndQuit(TmuxSession& kwiz) {
  kwiz.SendKey("F10");
  if (!kwiz.WaitForText("ARE YOU SURE (Y/N) ?")) return false;
  kwiz.SendText("y");
  if (!kwiz.WaitForText(kMenu)) return false;
  kwiz.SendText("q");
  return kwiz.WaitForExit();
}

TEST(EditorEndToEnd, AQuestionTypedIsStoredAndTheCountRaised) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
  TempFolder folder;
  TmuxSession kwiz(QuizOf(folder, 3));
  ASSERT_TRUE(kwiz.WaitForText(kMenu)) << kwiz.Dump();
  kwiz.SendText("e");
  ASSERT_TRUE(kwiz.WaitForText("What is your file name (8 characters...no extension)?")) << kwiz.Dump();
  EXPECT_EQ(kwiz.Row(2), "QUIZ    .FIL");
  kwiz.SendText("QUIZ");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForRow(2, kRecordOne)) << kwiz.Dump();
  EXPECT_EQ(kwiz.Row(25), "F1>FRST F2>LAST F3>SRCH F4>PREV F5>NEXT F6>GOTO F7>DEL  F8>INS  F9>     F0>QUIT");

  kwiz.SendText("Où est le café?");
  for (int i = 0; i < 4; ++i) kwiz.SendKey("Down");
  kwiz.SendText("Paris");
  kwiz.SendKey("Enter");
  kwiz.SendText("Lyon ½");
  for (int i = 0; i < 4; ++i) kwiz.SendKey("Up");
  kwiz.SendText("(one city)");
  kwiz.SendKey("Up");
  kwiz.SendKey("Up");
  kwiz.SendText("A");  // the answer field, reached by Up from line 1
  ASSERT_TRUE(kwiz.WaitForRow(13, "Answer: A")) << kwiz.Dump();
  EXPECT_EQ(kwiz.Row(4), "Q.Pt 1: Où est le café?");
  EXPECT_EQ(kwiz.Row(5), "Q.Pt 2: (one city)");
  EXPECT_EQ(kwiz.Row(9), "Choi B: Lyon ½");

  kwiz.SendKey("F5");
  ASSERT_TRUE(kwiz.WaitForRow(2, kRecordTwo)) << kwiz.Dump();
  EXPECT_EQ(kwiz.Row(4), "Q.Pt 1:");
  ASSERT_TRUE(KeepAndQuit(kwiz)) << kwiz.Dump();
  EXPECT_EQ(kwiz.ExitStatus(), 0);
  EXPECT_EQ(kwiz.Bells(), 0);

  const std::string record1 = Field("O\x97 est le caf\x82?", 70) + Field("(one city)", 70) + Field("", 70) +
                              Field("", 70) + Field("Paris", 70) + Field("Lyon \xAB", 70) + Field("", 70) +
                              Field("", 70) + Field("", 70) + Field("A", 12);
  ASSERT_EQ(record1.size(), 642u);
  EXPECT_EQ(folder.Read("QUIZ.FIL"), record1 + kBlank + kBlank);
  EXPECT_EQ(folder.Read("QUIZ.REC"), " 2 \r\n");
}

// Closing the window (SIGHUP) or a SIGTERM in the editor: the program ends
// with the signal, and the question being typed and the raised count are on
// disk as F10 Y leaves them.
TEST(EditorEndToEnd, AClosedWindowKeepsTheQuestionBeingTypedAndTheCount) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
  for (int signalNumber : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(signalNumber);
    TempFolder folder;
    TmuxSession kwiz(QuizOf(folder, 3));
    ASSERT_TRUE(kwiz.WaitForText(kMenu)) << kwiz.Dump();
    ASSERT_TRUE(kwiz.OpenInTheEditor("QUIZ")) << kwiz.Dump();
    ASSERT_TRUE(kwiz.WaitForRow(2, kRecordOne)) << kwiz.Dump();
    kwiz.SendText("first");
    kwiz.SendKey("F5");
    ASSERT_TRUE(kwiz.WaitForRow(2, kRecordTwo)) << kwiz.Dump();
    kwiz.SendText("half typed");
    ASSERT_TRUE(kwiz.WaitForRow(4, "Q.Pt 1: half typed")) << kwiz.Dump();
    ASSERT_EQ(::kill(kwiz.ProcessId(), signalNumber), 0);
    ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
    EXPECT_EQ(kwiz.ExitStatus(), 128 + signalNumber);
    EXPECT_EQ(folder.Read("QUIZ.FIL"), Field("first", 642) + Field("half typed", 642) + kBlank);
    EXPECT_EQ(folder.Read("QUIZ.REC"), " 2 \r\n");
  }
}

// Terminal types whose descriptions name no F5 to F10 (vt100 gives its own
// keypad codes, vt220 has no F5) nor Home, End and Delete: the keys as the
// terminal sends them still reach the editor, so a question can be added
// and the editor left.
class EditorOnOldTerminals : public ::testing::TestWithParam<const char*> {};

TEST_P(EditorOnOldTerminals, FunctionAndEditingKeysWork) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
  TempFolder folder;
  TmuxSession::Options options = QuizOf(folder, 2);
  options.term = GetParam();
  TmuxSession kwiz(options);
  ASSERT_TRUE(kwiz.WaitForText(kMenu)) << kwiz.Dump();
  ASSERT_TRUE(kwiz.OpenInTheEditor("QUIZ")) << kwiz.Dump();
  ASSERT_TRUE(kwiz.WaitForRow(2, kRecordOne)) << kwiz.Dump();
  kwiz.SendText("xabc");
  kwiz.SendKey("Home");
  kwiz.SendKey("DC");
  kwiz.SendKey("End");
  kwiz.SendText("d");
  ASSERT_TRUE(kwiz.WaitForRow(4, "Q.Pt 1: abcd")) << kwiz.Dump();
  kwiz.SendKey("F5");
  ASSERT_TRUE(kwiz.WaitForRow(2, kRecordTwo)) << kwiz.Dump();
  ASSERT_TRUE(KeepAndQuit(kwiz)) << kwiz.Dump();
  EXPECT_EQ(kwiz.ExitStatus(), 0);
  EXPECT_EQ(kwiz.Bells(), 0);
  EXPECT_EQ(folder.Read("QUIZ.FIL"), Field("abcd", 70) + std::string(642 - 70, ' ') + kBlank);
  EXPECT_EQ(folder.Read("QUIZ.REC"), " 2 \r\n");
}

INSTANTIATE_TEST_SUITE_P(Terminals, EditorOnOldTerminals, ::testing::Values("vt100", "vt220"));

}  // namespace
}  // namespace kwz::test
