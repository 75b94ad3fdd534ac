// Ctrl-Z on a real (tmux) terminal: the program stops with the terminal
// given back (the normal screen, a normal cursor, plain attributes), and
// once continued takes it over again and draws its screen afresh.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/tmux_session.h"

namespace kwz::test {
namespace {

constexpr TmuxSession::Timeout kWait{10000};
const std::string kMenuLine = "Alt-H is your on line HELP hot key";

// The process state letter from /proc (T when stopped), '?' when unknown.
char ProcessState(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const std::size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

// The first child of process `pid`, once it has one; -1 at the time-out.
int ChildOf(int pid) {
  for (auto end = std::chrono::steady_clock::now() + kWait; std::chrono::steady_clock::now() < end;) {
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    int child = 0;
    if (children >> child) return child;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

bool WaitForState(int pid, char state) {
  for (auto end = std::chrono::steady_clock::now() + kWait; std::chrono::steady_clock::now() < end;) {
    if (ProcessState(pid) == state) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(SuspendEndToEnd, StopsWithTheTerminalGivenBackAndRedrawsWhenContinued) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
  struct Way {
    const char* name;
    bool key;  // Ctrl-Z typed, or SIGTSTP sent from elsewhere
  };
  for (const Way way : {Way{"Ctrl-Z", true}, Way{"SIGTSTP", false}}) {
    SCOPED_TRACE(way.name);
    // As the teacher runs it: from an interactive shell with job control.
    TmuxSession::Options options;
    options.program = "bash";
    options.arguments = {"--norc", "--noprofile", "-i"};
    TmuxSession shell(options);
    const int shellPid = shell.ProcessId();
    ASSERT_GT(shellPid, 0);
    // (The shell's prompt and job messages go to the standard error, out of the way.)
    shell.SendText(std::string("exec 2>/dev/null; '") + KWIZ_BINARY + "'");
    shell.SendKey("Enter");
    ASSERT_TRUE(shell.WaitForText(kMenuLine, kWait)) << shell.Dump();
    const int pid = ChildOf(shellPid);
    ASSERT_GT(pid, 0);
    shell.WaitForQuiet();
    const std::size_t before = shell.Output().size();
    if (way.key) {
      shell.SendKey("C-z");
    } else {
      ASSERT_EQ(kill(pid, SIGTSTP), 0);
    }
    ASSERT_TRUE(WaitForState(pid, 'T')) << "the program did not stop";
    shell.WaitForQuiet();
    const std::string given = shell.Output().substr(before);
    EXPECT_NE(given.find("\x1b[?1049l"), std::string::npos) << "the alternate screen was not left: " << given;
    EXPECT_NE(given.find("\x1b[?25h"), std::string::npos) << "the cursor was not shown";
    EXPECT_NE(given.find("\x1b[m"), std::string::npos) << "the attributes were not reset";
    EXPECT_FALSE(shell.WaitForText(kMenuLine, TmuxSession::Timeout(0))) << "the normal screen shows";

    const std::size_t stopped = shell.Output().size();
    shell.SendText("fg");
    shell.SendKey("Enter");
    ASSERT_TRUE(shell.WaitForText(kMenuLine, kWait)) << shell.Dump();
    EXPECT_TRUE(WaitForState(pid, 'S'));
    shell.WaitForQuiet();
    const std::string back = shell.Output().substr(stopped);
    EXPECT_NE(back.find("\x1b[?1049h"), std::string::npos) << back;
    EXPECT_NE(back.find("KWIZOMATIC Version 1.0"), std::string::npos) << "the screen was not drawn afresh";
    EXPECT_TRUE(shell.WaitForRow(5, "              ║            KWIZOMATIC Version 1.0               ║"))
        << shell.Dump();

    // Still the same program, reading keys.
    shell.SendText("q");
    ASSERT_TRUE(shell.WaitForText("Program terminated...", kWait)) << shell.Dump();
    EXPECT_EQ(shell.Bells(), 0);
  }
}

}  // namespace
}  // namespace kwz::test
