// The real program in a real (tmux) terminal: the main menu as the teacher
// sees it, the alert of a refused key, the end by Q, a terminal too small.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"

namespace kwz::test {
namespace {

#define SKIP_WITHOUT_TMUX() \
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it"

// The framed main menu, rows 1 to 25 (trailing blanks trimmed).
std::vector<std::string> MenuRows() {
  const std::string edge = "              ║";
  const std::string bar = [] {
    std::string s;
    for (int i = 0; i < 49; ++i) s += "═";
    return s;
  }();
  auto inside = [&](const std::string& text) {
    std::string row = edge + text;
    // 49 columns between the edges (columns 16 to 64).
    row += std::string(49 - text.size(), ' ') + "║";
    return row;
  };
  return {"",
          "",
          "              ╔" + bar + "╗",
          inside(""),
          inside("            KWIZOMATIC Version 1.0"),
          inside(""),
          inside(""),
          inside("    <I>nitialize a Test file."),
          inside(""),
          inside("    <E>dit or add questions."),
          inside(""),
          inside("    <P>rint (Test to an ASCII disk file)"),
          inside("            (Teacher's answer key to LPT1)"),
          inside("            (Student answer sheet to LPT1)."),
          inside(""),
          inside("    <G>rade tests."),
          inside(""),
          inside("    <Q>uit!"),
          inside(""),
          inside("    Alt-H is your on line HELP hot key"),
          inside(""),
          "              ╚" + bar + "╝",
          "",
          "",
          ""};
}

bool WaitForMenu(const TmuxSession& kwiz) {
  return kwiz.WaitForRow(22, MenuRows()[21]) && kwiz.WaitForText("Alt-H is your on line HELP hot key");
}

TEST(MenuEndToEnd, DrawsTheFramedMenu) {
  SKIP_WITHOUT_TMUX();
  TmuxSession kwiz;
  ASSERT_TRUE(WaitForMenu(kwiz)) << kwiz.Dump();
  EXPECT_EQ(kwiz.Capture(), MenuRows()) << kwiz.Dump();
  // Frame red, the title cyan, the choice letters yellow (as colour escapes).
  std::string colours = kwiz.CaptureWithColours();
  EXPECT_NE(colours.find("\x1b[31m╔"), std::string::npos) << colours;
  EXPECT_NE(colours.find("\x1b[36m            KWIZOMATIC Version 1.0"), std::string::npos) << colours;
  EXPECT_NE(colours.find("\x1b[93m<I>\x1b[36mnitialize"), std::string::npos) << colours;
  EXPECT_EQ(kwiz.Bells(), 0);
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
  kwiz.WaitForQuiet();
  EXPECT_EQ(kwiz.Bells(), 4) << "one alert for each wrong key, no more";
  EXPECT_EQ(kwiz.Capture(), MenuRows()) << kwiz.Dump();
  EXPECT_FALSE(kwiz.Exited());
}

TEST(MenuEndToEnd, UnknownEscapeSequenceIsOneRefusedKey) {
  SKIP_WITHOUT_TMUX();
  TmuxSession kwiz;
  ASSERT_TRUE(WaitForMenu(kwiz)) << kwiz.Dump();
  // A sequence no terminal description names: one key, not Alt-[ and "9~q".
  kwiz.SendText("\x1b[99~");
  ASSERT_TRUE(kwiz.WaitForBells(1));
  kwiz.WaitForQuiet();
  EXPECT_EQ(kwiz.Bells(), 1);
  EXPECT_FALSE(kwiz.Exited()) << "the q inside the sequence must not quit";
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
  EXPECT_FALSE(kwiz.WaitForText("KWIZOMATIC Version 1.0", TmuxSession::Timeout(100)));
  // Keys typed blind while the menu cannot be seen do nothing: no quitting, no alert.
  kwiz.SendText("xq");
  kwiz.WaitForQuiet();
  EXPECT_FALSE(kwiz.Exited());
  EXPECT_EQ(kwiz.Bells(), 0);
  kwiz.Resize(80, 25);
  ASSERT_TRUE(WaitForMenu(kwiz)) << kwiz.Dump();
  EXPECT_EQ(kwiz.Capture(), MenuRows()) << kwiz.Dump();
  kwiz.SendText("z");
  ASSERT_TRUE(kwiz.WaitForBells(1));
  kwiz.WaitForQuiet();
  EXPECT_EQ(kwiz.Bells(), 1);
  kwiz.SendText("Q");
  ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
  EXPECT_EQ(kwiz.ExitStatus(), 0);
}

TEST(MenuEndToEnd, SignalsEndTheProgramAndRestoreTheTerminal) {
  SKIP_WITHOUT_TMUX();
  for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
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
  EXPECT_EQ(kwiz.Capture(), MenuRows()) << kwiz.Dump();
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
  EXPECT_EQ(kwiz.Capture(), MenuRows()) << kwiz.Dump();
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

TEST(ProgramArguments, HelpVersionAndRefusal) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string shown;
  };
  const Case cases[] = {
      {{"--version"}, 0, "KWIZOMATIC 1.0"},
      {{"--help"}, 0, "KWIZOMATIC_PRINTER"},
      {{"--bogus"}, 2, "Usage: kwizomatic"},
      {{"--help", "extra"}, 2, "Usage: kwizomatic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    TmuxSession::Options options;
    options.arguments = c.arguments;
    TmuxSession kwiz(options);
    ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
    EXPECT_EQ(kwiz.ExitStatus(), c.status);
    std::string out = kwiz.Output();
    EXPECT_NE(out.find(c.shown), std::string::npos) << out;
    EXPECT_EQ(out.find("\x1b[?1049h"), std::string::npos) << "the terminal must not be touched";
  }
}

}  // namespace
}  // namespace kwz::test

namespace kwz::test {
namespace {

TEST(ProgramArguments, RefusesToRunWithoutATerminal) {
  const std::string command = std::string("'") + KWIZ_BINARY + "' </dev/null >/dev/null 2>&1";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace kwz::test
