// No change is ever lost on the way to the terminal: every byte of a whole
// run (the menu, the question editor with typing in both modes, moves,
// deletions, the question before leaving) is replayed into a fresh
// terminal of the same type, which must then show exactly the screen the
// program left, colours and cursor included. That screen must also be the
// one a full redraw of the model gives.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/test_rig.h"

namespace kwz::test {
namespace {

constexpr TmuxSession::Timeout kWait{10000};

// What a terminal shows: the cells with their colours, and the cursor.
struct Picture {
  std::string cells;
  TmuxSession::CursorPlace cursor;
};

Picture PictureOf(const TmuxSession& terminal) { return {terminal.CaptureWithColours(true), terminal.Cursor()}; }

void ExpectSamePicture(const Picture& expected, const Picture& seen, const char* what) {
  EXPECT_EQ(seen.cells, expected.cells) << what;
  EXPECT_EQ(seen.cursor, expected.cursor) << what;
}

// Types `keys` one at a time, each waited for on the screen, so that every
// key makes a show of its own.
void TypeSlowly(TmuxSession& kwiz, int row, const std::string& prompt, const std::string& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    kwiz.SendText(keys.substr(i, 1));
    std::string shown = prompt + " " + keys.substr(0, i + 1);
    while (shown.back() == ' ') shown.pop_back();  // rows are read with trailing blanks trimmed
    ASSERT_TRUE(kwiz.WaitForRow(row, shown, kWait)) << kwiz.Dump();
  }
}

// The run: the menu, a refused key, the editor (typing in both modes,
// moves, deletions), the question before leaving it. Only keys that tmux
// sends alike for every terminal type are used.
void RunThroughTheEditor(TmuxSession& kwiz) {
  const std::string menu = "Alt-H is your on line HELP hot key";
  ASSERT_TRUE(kwiz.WaitForText(menu, kWait)) << kwiz.Dump();
  kwiz.SendText("x");
  ASSERT_TRUE(kwiz.WaitForBells(1, kWait));
  kwiz.SendText("e");
  ASSERT_TRUE(kwiz.WaitForText("(8 characters...no extension)?", kWait)) << kwiz.Dump();
  kwiz.SendText("QUIZ");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForText("F0>QUIT", kWait)) << kwiz.Dump();

  TypeSlowly(kwiz, 4, "Q.Pt 1:", "Where is the cafe?");  // insert mode
  kwiz.SendKey("Left");
  kwiz.SendKey("BSpace");
  kwiz.SendText("é");
  ASSERT_TRUE(kwiz.WaitForRow(4, "Q.Pt 1: Where is the café?", kWait)) << kwiz.Dump();
  kwiz.SendKey("Enter");
  kwiz.SendKey("IC");  // overwrite mode
  TypeSlowly(kwiz, 5, "Q.Pt 2:", "(one city)");
  for (int i = 0; i < 10; ++i) kwiz.SendKey("Left");
  kwiz.SendText("[");
  ASSERT_TRUE(kwiz.WaitForRow(5, "Q.Pt 2: [one city)", kWait)) << kwiz.Dump();
  for (int i = 0; i < 3; ++i) kwiz.SendKey("Down");
  TypeSlowly(kwiz, 8, "Choi A:", "Paris");
  kwiz.SendText(" ½");
  ASSERT_TRUE(kwiz.WaitForRow(8, "Choi A: Paris ½", kWait)) << kwiz.Dump();
  kwiz.SendKey("Up");
  TypeSlowly(kwiz, 7, "Q.Pt 4:", "Second");
  for (int i = 0; i < 6; ++i) kwiz.SendKey("BSpace");
  ASSERT_TRUE(kwiz.WaitForRow(7, "Q.Pt 4:", kWait)) << kwiz.Dump();
  kwiz.SendKey("F10");
  ASSERT_TRUE(kwiz.WaitForText("ARE YOU SURE (Y/N) ?", kWait)) << kwiz.Dump();
  // The recording has caught up with the screen.
  for (auto end = std::chrono::steady_clock::now() + kWait;
       kwiz.Output().find("ARE YOU SURE (Y/N) ?") == std::string::npos && std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kwiz.WaitForQuiet(TmuxSession::Timeout(500));
}

class ReplayEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(ReplayEndToEnd, TheBytesOfARunRebuildTheScreenInAFreshTerminal) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
  TempFolder folder;
  const std::string blank(642, ' ');
  folder.Write("QUIZ.FIL", blank + blank + blank);
  folder.Write("QUIZ.REC", " 1 \r\n");
  TmuxSession::Options options;
  options.folder = folder.Path();
  options.term = GetParam();
  TmuxSession kwiz(options);
  RunThroughTheEditor(kwiz);
  if (HasFatalFailure()) return;
  const Picture left = PictureOf(kwiz);
  const std::vector<std::string> leftText = kwiz.Capture();
  const std::string bytes = kwiz.Output();

  // A fresh terminal of the same type, fed the same bytes as they are.
  TempFolder replayFolder;
  const std::filesystem::path recording = replayFolder.Path() / "run.bin";
  std::ofstream(recording, std::ios::binary) << bytes;
  TmuxSession::Options replayOptions;
  replayOptions.term = GetParam();
  replayOptions.program = "sh";
  replayOptions.arguments = {"-c", "stty raw -echo && cat \"$0\" && exec sleep 600", recording.string()};
  TmuxSession replay(replayOptions);
  for (auto end = std::chrono::steady_clock::now() + kWait;
       replay.Output().size() < bytes.size() && std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(replay.Output().size(), bytes.size()) << "the recording was not replayed whole";
  replay.WaitForQuiet();
  ExpectSamePicture(left, PictureOf(replay), "replayed into a fresh terminal");

  // A resize makes the program draw the model afresh on a cleared terminal:
  // the same text, and the cursor where it was, as the changes sent one by
  // one. (The colours of blanks' ink may differ: no one sees them.)
  kwiz.Resize(100, 30);
  kwiz.WaitForQuiet();
  kwiz.Resize(80, 25);
  ASSERT_TRUE(kwiz.WaitForText("ARE YOU SURE (Y/N) ?", kWait)) << kwiz.Dump();
  kwiz.WaitForQuiet();
  EXPECT_EQ(kwiz.Capture(), leftText) << kwiz.Dump();
  EXPECT_EQ(kwiz.Cursor().visible, left.cursor.visible);
  if (left.cursor.visible) {
    EXPECT_EQ(kwiz.Cursor(), left.cursor);
  }
  EXPECT_EQ(kwiz.Bells(), 1);
}

INSTANTIATE_TEST_SUITE_P(Terminals, ReplayEndToEnd,
                         ::testing::Values("tmux-256color", "xterm-256color", "linux", "screen"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace kwz::test
