// The I choice run from the real menu in a real terminal, checked on disk.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "e2e/tmux_session.h"
#include "support/test_rig.h"

namespace kwz::test {
namespace {

TEST(InitializeEndToEnd, CreatesTheBankItsCountFileAndPathFile) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
  TmuxSession kwiz;
  ASSERT_TRUE(kwiz.WaitForText("Alt-H is your on line HELP hot key")) << kwiz.Dump();
  kwiz.SendText("i");
  ASSERT_TRUE(kwiz.WaitForText("What is your file name (8 characters...no extension)?")) << kwiz.Dump();
  kwiz.SendText("History");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForText("How many questions will you need (MAX 300)?")) << kwiz.Dump();
  // One above the 300 the prompt allows, so the entry must be refused. Waiting for the 15 bells
  // before typing 3 keeps the new digit from mixing with the refused number.
  kwiz.SendText("301");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForBells(15)) << kwiz.Dump();
  kwiz.SendText("3");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForText("Example - C:\\WORDPERF\\EXAMS\\")) << kwiz.Dump();
  kwiz.SendText("C:\\WP\\");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForText("Alt-H is your on line HELP hot key")) << kwiz.Dump();
  kwiz.SendText("q");
  ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
  EXPECT_EQ(kwiz.ExitStatus(), 0);
  // The count is unchanged from the refusal of 301, so neither the valid answers nor the quit rang
  // a bell.
  EXPECT_EQ(kwiz.Bells(), 15);

  // The three questions asked for give three blank records of 642 bytes, 1926 spaces in one run
  // with no line ends. The files are read only after the program has exited.
  EXPECT_EQ(ReadWholeFile(kwiz.Folder() / "History.FIL"), std::string(3 * 642, ' '));
  EXPECT_EQ(ReadWholeFile(kwiz.Folder() / "History.REC"), " 1 \r\n");
  EXPECT_EQ(ReadWholeFile(kwiz.Folder() / "PATH.WP"), "C:\\WP\\\r\n");
}

}  // namespace
}  // namespace kwz::test
