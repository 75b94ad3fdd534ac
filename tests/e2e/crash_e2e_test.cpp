// The real program killed with kill -9 while it assembles a test: the test
// text file is then the old one or the whole new one, never a part of it,
// and what the killed replacement left behind goes with the next one.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"
#include "e2e/tmux_session.h"
#include "support/test_rig.h"

namespace kwz::test {
namespace {

namespace fs = std::filesystem;

const char kOldTest[] = "an older test\r\n";

class CrashEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
    WriteBank(folder_, "QUIZ.FIL", EveryTypeBank());
    folder_.Write("QUIZ.REC", " 5 \r\n");
    folder_.Write("PATH.WP", "WP\\\r\n");
    fs::create_directory(folder_.Path() / "WP");
    folder_.Write("WP/EXAM1.TXT", kOldTest);
  }

  std::unique_ptr<TmuxSession> Start() {
    TmuxSession::Options options;
    options.folder = folder_.Path();
    auto kwiz = std::make_unique<TmuxSession>(options);
    EXPECT_TRUE(kwiz->WaitForText("Alt-H is your on line HELP hot key")) << kwiz->Dump();
    return kwiz;
  }

  // P from the menu up to the randomize question (its points typed as well).
  static bool DriveToTheShuffleQuestion(TmuxSession& kwiz) {
    kwiz.SendText("p");
    if (!kwiz.WaitForRow(4, "Test INPUT file... (8 characters...no extension)?")) return false;
    kwiz.SendText("QUIZ");
    kwiz.SendKey("Enter");
    kwiz.SendText("EXAM1");
    kwiz.SendKey("Enter");
    if (!kwiz.WaitForRow(7, "Do you wish to change this (Y/N) ?")) return false;
    kwiz.SendText("n");
    kwiz.SendText("Unit 4");
    kwiz.SendKey("Enter");
    kwiz.SendText("5");
    kwiz.SendKey("Enter");
    if (!kwiz.WaitForText("Enter a new booklet # (not already on file!):")) return false;
    kwiz.SendText("3");
    kwiz.SendKey("Enter");
    if (!kwiz.WaitForText("Pts each?")) return false;
    for (const char* points : {"1", "3", "2", "10"}) {
      kwiz.SendText(points);
      kwiz.SendKey("Enter");
    }
    return kwiz.WaitForText("Do you want to RANDOMIZE the order of questions within each part (Y/N) ?");
  }

  static void Kill(TmuxSession& kwiz) {
    ASSERT_EQ(::kill(kwiz.ProcessId(), SIGKILL), 0);
    ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
    EXPECT_EQ(kwiz.ExitStatus(), 128 + SIGKILL);
  }

  std::string TestFile() const { return folder_.Read("WP/EXAM1.TXT"); }

  std::vector<std::string> WordProcessorFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.Path() / "WP"))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder_;
};

TEST_F(CrashEndToEnd, KilledBeforeTheTestIsWrittenTheOldTestStays) {
  auto kwiz = Start();
  ASSERT_TRUE(DriveToTheShuffleQuestion(*kwiz)) << kwiz->Dump();
  Kill(*kwiz);
  EXPECT_EQ(TestFile(), kOldTest);
}

TEST_F(CrashEndToEnd, KilledWhileTheTestIsWrittenItIsTheOldOrTheWholeNewOne) {
  const std::string complete = Golden("every_type.txt");
  // Killed as soon as the shuffle is answered: wherever the writing then is.
  for (int run = 0; run < 5; ++run) {
    SCOPED_TRACE(run);
    auto kwiz = Start();
    ASSERT_TRUE(DriveToTheShuffleQuestion(*kwiz)) << kwiz->Dump();
    kwiz->SendText("n");
    Kill(*kwiz);
    const std::string file = TestFile();
    EXPECT_TRUE(file == kOldTest || file == complete) << file;
  }
}

TEST_F(CrashEndToEnd, TheNextTestRemovesWhatAKilledOneLeft) {
  // A killed replacement's temporary file, as the kill leaves it.
  folder_.Write("WP/.EXAM1.TXT.Ab12Cd", "\r\n     Directions (GENERAL):\r\n");
  auto kwiz = Start();
  ASSERT_TRUE(DriveToTheShuffleQuestion(*kwiz)) << kwiz->Dump();
  kwiz->SendText("n");
  ASSERT_TRUE(kwiz->WaitForText("Do you plan to use the grading feature")) << kwiz->Dump();
  EXPECT_EQ(TestFile(), Golden("every_type.txt"));
  // The test text file, its test papers and its sheet to scan, and no temporary file.
  EXPECT_EQ(WordProcessorFolder(),
            std::vector<std::string>({"EXAM1-sheets.pdf", "EXAM1.ODT", "EXAM1.PDF", "EXAM1.TXT"}));
  kwiz->SendText("n");
  ASSERT_TRUE(kwiz->WaitForText("Alt-H is your on line HELP hot key")) << kwiz->Dump();
  kwiz->SendText("q");
  ASSERT_TRUE(kwiz->WaitForExit()) << kwiz->Dump();
}

}  // namespace
}  // namespace kwz::test
