// No change is ever lost on the way to the terminal: every byte of a whole
// run (the menu, the question editor with typing in both modes, moves,
// deletions, the question before leaving) is replayed into a fresh
// terminal of the same type, which must then show exactly the screen the
// program left, colours and cursor included. That screen must also be the
// one a full redraw of the model gives, colours included, and its named
// cells must show the colours the PC's palette gives them on that terminal.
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

// The cells as the teacher sees them: the ink of a blank on black shows
// nowhere but under the cursor, so it is left out there; a blank tmux left
// out at the end of a row (cleared, never written) is a blank on black.
CapturedScreen AsSeen(CapturedScreen cells, const TmuxSession::CursorPlace& cursor) {
  for (std::size_t row = 0; row < cells.size(); ++row) {
    for (std::size_t column = 0; column < cells[row].size(); ++column) {
      CapturedCell& cell = cells[row][column];
      const bool underCursor = cursor.visible && static_cast<int>(row) + 1 == cursor.row &&
                               static_cast<int>(column) + 1 == cursor.column;
      if (cell.background == kNotWritten) cell.background = 0;
      if (cell.glyph == " " && cell.background == 0 && !cell.reverse && !underCursor) {
        cell.foreground = -1;
        cell.bold = false;
        cell.blink = false;
      }
    }
  }
  return cells;
}

void ExpectSameCells(const CapturedScreen& expected, const CapturedScreen& seen, const char* what) {
  ASSERT_EQ(seen.size(), expected.size()) << what;
  int differences = 0;
  for (std::size_t row = 0; row < seen.size(); ++row) {
    ASSERT_EQ(seen[row].size(), expected[row].size()) << what << ", row " << row + 1;
    for (std::size_t column = 0; column < seen[row].size(); ++column) {
      if (seen[row][column] == expected[row][column] || ++differences > 5) continue;
      ADD_FAILURE() << what << ", row " << row + 1 << ", column " << column + 1 << ": "
                    << Describe(seen[row][column]) << ", not " << Describe(expected[row][column]);
    }
  }
  EXPECT_EQ(differences, 0) << what;
}

// Cells of the question editor whose colours are known, checked against
// the colours the PC's palette gives them: on 16 colours bright is 8-15, on
// 8 it is bold.
void ExpectKnownColours(const CapturedScreen& cells, bool eightColours) {
  constexpr int kPcToTerminal[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  struct Named {
    const char* what;
    int row, column;
    const char* glyph;
    int ink, paper;  // PC colours; ink -1: a blank on black, whose ink shows nowhere
  };
  const Named named[] = {
      {"the prompt", 4, 1, "Q", 3, 0},
      {"typed text", 4, 9, "W", 0, 7},
      {"a blank of the field", 4, 40, " ", 0, 7},
      {"the cell after the field", 4, 80, " ", -1, 0},
      {"the frame", 16, 7, "╔", 4, 0},
      {"the help hint", 17, 12, "A", 14, 0},
  };
  for (const Named& n : named) {
    SCOPED_TRACE(n.what);
    ASSERT_GE(static_cast<int>(cells.size()), n.row);
    ASSERT_GE(static_cast<int>(cells[n.row - 1].size()), n.column);
    const CapturedCell& cell = cells[n.row - 1][n.column - 1];
    EXPECT_EQ(cell.glyph, n.glyph) << Describe(cell);
    EXPECT_EQ(cell.background, kPcToTerminal[n.paper]) << Describe(cell);
    EXPECT_FALSE(cell.reverse) << Describe(cell);
    if (n.ink < 0) continue;
    const int ink = kPcToTerminal[n.ink & 7] + (eightColours ? 0 : n.ink & 8);
    EXPECT_EQ(cell.foreground, ink) << Describe(cell);
    EXPECT_EQ(cell.bold, eightColours && (n.ink & 8) != 0) << Describe(cell);
  }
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
  ASSERT_TRUE(kwiz.OpenInTheEditor("QUIZ", kWait)) << kwiz.Dump();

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

struct TerminalType {
  const char* term;
  bool eightColours;
};

class ReplayEndToEnd : public ::testing::TestWithParam<TerminalType> {};

TEST_P(ReplayEndToEnd, TheBytesOfARunRebuildTheScreenInAFreshTerminal) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
  TempFolder folder;
  const std::string blank(642, ' ');
  folder.Write("QUIZ.FIL", blank + blank + blank);
  folder.Write("QUIZ.REC", " 1 \r\n");
  TmuxSession::Options options;
  options.folder = folder.Path();
  options.term = GetParam().term;
  TmuxSession kwiz(options);
  RunThroughTheEditor(kwiz);
  if (HasFatalFailure()) return;
  const Picture left = PictureOf(kwiz);
  const std::vector<std::string> leftText = kwiz.Capture();
  const CapturedScreen leftCells = AsSeen(kwiz.CaptureCells(), left.cursor);
  ExpectKnownColours(leftCells, GetParam().eightColours);
  const std::string bytes = kwiz.Output();

  // A fresh terminal of the same type, fed the same bytes as they are.
  TempFolder replayFolder;
  const std::filesystem::path recording = replayFolder.Path() / "run.bin";
  std::ofstream(recording, std::ios::binary) << bytes;
  TmuxSession::Options replayOptions;
  replayOptions.term = GetParam().term;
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
  // the same text and colours, and the cursor where it was, as the changes
  // sent one by one. (The ink of a blank on black may differ: no one sees it.)
  kwiz.Resize(100, 30);
  kwiz.WaitForQuiet();
  kwiz.Resize(80, 25);
  ASSERT_TRUE(kwiz.WaitForText("ARE YOU SURE (Y/N) ?", kWait)) << kwiz.Dump();
  kwiz.WaitForQuiet();
  EXPECT_EQ(kwiz.Capture(), leftText) << kwiz.Dump();
  ExpectSameCells(leftCells, AsSeen(kwiz.CaptureCells(), kwiz.Cursor()), "the full redraw");
  EXPECT_EQ(kwiz.Cursor().visible, left.cursor.visible);
  if (left.cursor.visible) {
    EXPECT_EQ(kwiz.Cursor(), left.cursor);
  }
  EXPECT_EQ(kwiz.Bells(), 1);
}

INSTANTIATE_TEST_SUITE_P(Terminals, ReplayEndToEnd,
                         ::testing::Values(TerminalType{"tmux-256color", false},
                                           TerminalType{"xterm-256color", false}, TerminalType{"linux", true},
                                           TerminalType{"screen", true}),
                         [](const ::testing::TestParamInfo<TerminalType>& info) {
                           std::string name = info.param.term;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace kwz::test
