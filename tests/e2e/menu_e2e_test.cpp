// The real program in a real (tmux) terminal: the main menu as the teacher
// sees it, the alert of a refused key, the end by Q, a terminal too small.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/piped_run.h"
#include "e2e/tmux_session.h"
#include "support/screen_picture.h"

namespace kwz::test {
namespace {

#define SKIP_WITHOUT_TMUX() \
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it"

// The framed main menu, rows 1 to 25: the golden picture the in-memory
// menu test compares with too.
std::vector<std::string> MenuRows() { return PictureRows(GoldenPicture("main_menu.txt")); }

bool WaitForMenu(const TmuxSession& kwiz) {
  const std::vector<std::string> menu = MenuRows();
  return menu.size() == 25 && kwiz.WaitForRow(22, menu[21]) && kwiz.WaitForText("Alt-H is your on line HELP hot key");
}

// What taking the terminal over and drawing the menu cost on xterm-256color
// when curses wrote the screen.
constexpr std::size_t kCursesMenuBytes = 2271;

TEST(MenuEndToEnd, DrawsTheFramedMenu) {
  SKIP_WITHOUT_TMUX();
  TmuxSession kwiz;
  ASSERT_TRUE(WaitForMenu(kwiz)) << kwiz.Dump();
  EXPECT_TRUE(RowsMatch(MenuRows(), kwiz.Capture()));
  // The bytes of the start and the menu: all of them are in before the bell of
  // a refused key.
  kwiz.SendText("x");
  const std::size_t bell = kwiz.WaitForOutput("\a");
  ASSERT_NE(bell, std::string::npos) << kwiz.Dump();
  EXPECT_LT(bell, kCursesMenuBytes) << "the menu from a cleared screen";
  // Frame red, the title cyan, the choice letters yellow (as colour escapes).
  std::string colours = kwiz.CaptureWithColours();
  EXPECT_NE(colours.find("\x1b[31m╔"), std::string::npos) << colours;
  EXPECT_NE(colours.find("\x1b[36mKWIZOMATIC Version 1.0"), std::string::npos) << colours;
  EXPECT_NE(colours.find("\x1b[93m<I>\x1b[36mnitialize"), std::string::npos) << colours;
  kwiz.SendText("q");
  ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
  EXPECT_EQ(kwiz.Bells(), 1) << "the refused key alone";
}

TEST(MenuEndToEnd, EachWrongKeyRingsOnce) {
  SKIP_WITHOUT_TMUX();
  TmuxSession kwiz;
  ASSERT_TRUE(WaitForMenu(kwiz)) << kwiz.Dump();
  kwiz.SendText("x");
  ASSERT_TRUE(kwiz.WaitForBells(1));
  kwiz.SendKey("Up");
  ASSERT_TRUE(kwiz.WaitForBells(2));
  kwiz.SendKey("M-x");  // an Alt-letter that is no choice: refused like any extended key
  ASSERT_TRUE(kwiz.WaitForBells(3));
  kwiz.SendKey("Escape");
  ASSERT_TRUE(kwiz.WaitForBells(4));
  EXPECT_TRUE(RowsMatch(MenuRows(), kwiz.Capture()));
  // Still running and still refusing: one more refused key rings.
  kwiz.SendText("z");
  ASSERT_TRUE(kwiz.WaitForBells(5)) << kwiz.Dump();
  kwiz.SendText("q");
  ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
  EXPECT_EQ(kwiz.Bells(), 5) << "one alert for each wrong key, no more";
}

TEST(MenuEndToEnd, UnknownEscapeSequenceIsOneRefusedKey) {
  SKIP_WITHOUT_TMUX();
  TmuxSession kwiz;
  ASSERT_TRUE(WaitForMenu(kwiz)) << kwiz.Dump();
  // A sequence no terminal description names: one key, not Alt-[ and "9~q".
  kwiz.SendText("\x1b[99~");
  ASSERT_TRUE(kwiz.WaitForBells(1));
  // The q inside the sequence must not quit: a refused key after it still rings.
  kwiz.SendText("z");
  ASSERT_TRUE(kwiz.WaitForBells(2)) << kwiz.Dump();
  kwiz.SendText("q");
  ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
  EXPECT_EQ(kwiz.Bells(), 2) << "one alert for the sequence, one for the z";
}

TEST(MenuEndToEnd, QuitEndsTheProgram) {
  SKIP_WITHOUT_TMUX();
  TmuxSession kwiz;
  ASSERT_TRUE(WaitForMenu(kwiz)) << kwiz.Dump();
  kwiz.SendText("q");
  ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
  EXPECT_EQ(kwiz.ExitStatus(), 0);
  std::string out = kwiz.Output();
  // Row 23 of the program's screen, then the same line on the normal screen
  // after the alternate screen was left.
  std::size_t left = out.rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos) << "the alternate screen was not left";
  EXPECT_NE(out.substr(0, left).find("Program terminated..."), std::string::npos);
  EXPECT_NE(out.find("Program terminated...\r\n", left), std::string::npos);
  EXPECT_EQ(kwiz.Bells(), 0);
}

TEST(MenuEndToEnd, SmallTerminalShowsNoticeUntilEnlarged) {
  SKIP_WITHOUT_TMUX();
  TmuxSession::Options options;
  options.columns = 60;
  options.rows = 20;
  TmuxSession kwiz(options);
  ASSERT_TRUE(kwiz.WaitForText("KWIZOMATIC needs a terminal of 80 columns and 25 rows.")) << kwiz.Dump();
  // The size it has, and what to do.
  EXPECT_TRUE(kwiz.WaitForText("This window has 60 columns and 20 rows:")) << kwiz.Dump();
  EXPECT_TRUE(kwiz.WaitForText("enlarge the window to go on.")) << kwiz.Dump();
  // Keys typed blind while the menu cannot be seen do nothing: no quitting, no alert.
  const long taken = kwiz.InputTaken();
  ASSERT_GE(taken, 0);
  kwiz.SendText("xq");
  // Once the program has read both keys they have had all the effect they will have.
  ASSERT_TRUE(kwiz.WaitForInputTaken(taken + 2)) << kwiz.Dump();
  EXPECT_EQ(kwiz.Row(1), "KWIZOMATIC needs a terminal of 80 columns and 25 rows.") << kwiz.Dump();
  EXPECT_FALSE(kwiz.WaitForText("KWIZOMATIC Version 1.0", TmuxSession::Timeout(0))) << kwiz.Dump();
  kwiz.Resize(80, 25);
  ASSERT_TRUE(WaitForMenu(kwiz)) << kwiz.Dump();
  EXPECT_TRUE(RowsMatch(MenuRows(), kwiz.Capture()));
  // The program still runs (the q did not quit it): a refused key rings.
  kwiz.SendText("z");
  ASSERT_TRUE(kwiz.WaitForBells(1)) << kwiz.Dump();
  kwiz.SendText("Q");
  ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
  EXPECT_EQ(kwiz.ExitStatus(), 0);
  EXPECT_EQ(kwiz.Bells(), 1) << "only the z rang: the keys typed blind did not";
}

TEST(MenuEndToEnd, SignalsEndTheProgramAndRestoreTheTerminal) {
  SKIP_WITHOUT_TMUX();
  for (int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signalNumber);
    TmuxSession kwiz;
    ASSERT_TRUE(WaitForMenu(kwiz)) << kwiz.Dump();
    ASSERT_EQ(kill(kwiz.ProcessId(), signalNumber), 0);
    ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
    EXPECT_EQ(kwiz.ExitStatus(), 128 + signalNumber);
    std::string out = kwiz.Output();
    std::size_t entered = out.find("\x1b[?1049h");
    std::size_t left = out.rfind("\x1b[?1049l");
    ASSERT_NE(entered, std::string::npos);
    ASSERT_NE(left, std::string::npos) << "the alternate screen was not left";
    EXPECT_GT(left, entered);
    EXPECT_EQ(out.find("Program terminated...", left), std::string::npos);
  }
}

TEST(MenuEndToEnd, CrashStillGivesTheTerminalBack) {
  SKIP_WITHOUT_TMUX();
  for (int signalNumber : {SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(signalNumber);
    TmuxSession kwiz;
    ASSERT_TRUE(WaitForMenu(kwiz)) << kwiz.Dump();
    ASSERT_EQ(kill(kwiz.ProcessId(), signalNumber), 0);
    ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
    EXPECT_EQ(kwiz.ExitStatus(), 128 + signalNumber) << "the crash keeps its default action";
    std::string out = kwiz.Output();
    std::size_t entered = out.find("\x1b[?1049h");
    std::size_t left = out.rfind("\x1b[?1049l");
    ASSERT_NE(entered, std::string::npos);
    ASSERT_NE(left, std::string::npos) << "the alternate screen was not left";
    EXPECT_GT(left, entered);
    EXPECT_NE(out.find("\x1b[?25h", entered), std::string::npos) << "the cursor was not shown again";
  }
}

TEST(MenuEndToEnd, MonochromeTerminalShowsNoColours) {
  SKIP_WITHOUT_TMUX();
  TmuxSession::Options options;
  options.environment = {{"NO_COLOR", "1"}};
  TmuxSession kwiz(options);
  ASSERT_TRUE(WaitForMenu(kwiz)) << kwiz.Dump();
  EXPECT_TRUE(RowsMatch(MenuRows(), kwiz.Capture()));
  std::string colours = kwiz.CaptureWithColours();
  EXPECT_EQ(colours.find("\x1b[31m"), std::string::npos) << colours;
  EXPECT_EQ(colours.find("\x1b[36m"), std::string::npos) << colours;
  // The highlighted choices are bright: bold.
  EXPECT_NE(colours.find("\x1b[1m<I>"), std::string::npos) << colours;
}

TEST(MenuEndToEnd, EightColourTerminalShowsBrightAsBold) {
  SKIP_WITHOUT_TMUX();
  TmuxSession::Options options;
  options.term = "xterm";  // 8 colours, 64 pairs
  TmuxSession kwiz(options);
  ASSERT_TRUE(WaitForMenu(kwiz)) << kwiz.Dump();
  EXPECT_TRUE(RowsMatch(MenuRows(), kwiz.Capture()));
  std::string colours = kwiz.CaptureWithColours();
  EXPECT_NE(colours.find("\x1b[1m\x1b[33m<I>"), std::string::npos) << colours;
  EXPECT_EQ(colours.find("\x1b[93m"), std::string::npos) << "no bright colours on 8 colours" << colours;
}

TEST(MenuEndToEnd, UnknownTerminalTypeIsRefused) {
  SKIP_WITHOUT_TMUX();
  TmuxSession::Options options;
  options.term = "no-such-terminal-kwiz";
  TmuxSession kwiz(options);
  ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
  EXPECT_EQ(kwiz.ExitStatus(), 1);
  EXPECT_NE(kwiz.Output().find("kwizomatic: the terminal type (TERM) is not known."), std::string::npos)
      << kwiz.Output();
  EXPECT_EQ(kwiz.Output().find("\x1b[?1049h"), std::string::npos) << "the terminal was not taken over";
}

TEST(MenuEndToEnd, TerminalThatCannotPlaceTheCursorIsRefused) {
  SKIP_WITHOUT_TMUX();
  TmuxSession::Options options;
  options.term = "dumb";
  TmuxSession kwiz(options);
  ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
  EXPECT_EQ(kwiz.ExitStatus(), 1);
  EXPECT_NE(kwiz.Output().find("kwizomatic: the terminal type (TERM) cannot place the cursor."), std::string::npos)
      << kwiz.Output();
  EXPECT_EQ(kwiz.Output().find("\x1b["), std::string::npos) << "the terminal was not taken over";
}

// --help, --version and bad usage are run through pipes in command_line_test.cpp.
TEST(ProgramArguments, RefusesToRunWithoutATerminal) {
  const PipedRun run = RunPiped({});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "kwizomatic: standard input and output must be a terminal.\n");
}

}  // namespace
}  // namespace kwz::test
