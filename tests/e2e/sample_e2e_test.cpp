// The first start of a new user: scripts/first-start puts the sample bank in
// an empty folder with the real program's import, and the P activity then
// makes a test of it in a real (tmux) terminal at once.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/test_rig.h"

namespace kwz::test {
namespace {

namespace fs = std::filesystem;

struct Finished {
  int status = -1;
  std::string out;
  std::string err;
};

// Reads a pipe to its end.
std::string Drain(int fd) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

// Runs a program in `folder` without a terminal: no input, its output and
// errors through pipes, read one after the other to their ends (the tools
// write far less than a pipe holds).
Finished Spawn(const std::vector<std::string>& argv, const fs::path& folder) {
  int out[2];
  int err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int none = ::open("/dev/null", O_RDONLY);
    ::dup2(none, STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::close(out[0]);
    ::close(err[0]);
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  Finished done;
  done.out = Drain(out[0]);
  done.err = Drain(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  done.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return done;
}

std::string Golden(const std::string& name) {
  return ReadWholeFile(fs::path(KWIZ_SOURCE_DIR) / "tests" / "tools" / "golden" / name);
}

TEST(SampleEndToEnd, TheSampleBankIsThereOnTheFirstStartAndPrintsAsItsGoldenTest) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
  TempFolder folder;
  const std::string script = std::string(KWIZ_SOURCE_DIR) + "/scripts/first-start";
  Finished first = Spawn({"/bin/bash", script, KWIZ_BINARY, folder.Path().string()}, folder.Path());
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(folder.Read("SAMPLE.REC"), " 20 \r\n");
  EXPECT_EQ(folder.Read("SAMPLE.FIL").size(), 300u * 642);
  const std::string data = fs::canonical(folder.Path()).string() + "/";
  const bool plain = data.find_first_not_of(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                                            "abcdefghijklmnopqrstuvwxyz{|}~") == std::string::npos;
  EXPECT_EQ(folder.Read("PATH.WP"), (plain ? data : "") + "\r\n");

  // The sample has nothing for the check to find; the real program says so with its exit status.
  Finished check = Spawn({KWIZ_BINARY, "check", "sample"}, folder.Path());
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_EQ(check.out, "");

  // A refused import, as the teacher sees it: the place and the reason on standard error, and nothing written.
  folder.Write("more.gift", "One {T}\n\nTwo {=a ~b ~c ~d ~e ~f}\n");
  Finished refused = Spawn({KWIZ_BINARY, "import", "SAMPLE", "MORE.GIFT"}, folder.Path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "kwizomatic: MORE.GIFT:3:21: more than five choices\n"
            "kwizomatic: nothing was imported into SAMPLE\n"
            "kwizomatic: with --partial, 1 of the 2 questions would be imported\n");
  EXPECT_EQ(folder.Read("SAMPLE.REC"), " 20 \r\n");
  // The usage names the tools.
  const Finished help = Spawn({KWIZ_BINARY, "--help"}, folder.Path());
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("kwizomatic import BANK FILE [--format csv|gift|xml|aiken]"), std::string::npos) << help.out;

  // A second start leaves the folder alone.
  folder.Write("SAMPLE.REC", " 19 \r\n");
  first = Spawn({"/bin/bash", script, KWIZ_BINARY, folder.Path().string()}, folder.Path());
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(folder.Read("SAMPLE.REC"), " 19 \r\n");
  folder.Write("SAMPLE.REC", " 20 \r\n");

  TmuxSession::Options options;
  options.folder = folder.Path();
  TmuxSession kwiz(options);
  ASSERT_TRUE(kwiz.WaitForText("Alt-H is your on line HELP hot key")) << kwiz.Dump();
  kwiz.SendText("p");
  ASSERT_TRUE(kwiz.WaitForText("Test INPUT file... (8 characters...no extension)?")) << kwiz.Dump();
  kwiz.SendText("SAMPLE");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForText("Test OUTPUT file... (8 characters...no extension)?")) << kwiz.Dump();
  kwiz.SendText("GEO1");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForText("Do you wish to change this (Y/N) ?")) << kwiz.Dump();
  kwiz.SendText("n");
  ASSERT_TRUE(kwiz.WaitForText("What heading would you like for this test?")) << kwiz.Dump();
  kwiz.SendText("Geography");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForText("How many would you like in your test?")) << kwiz.Dump();
  EXPECT_TRUE(kwiz.WaitForText("There are 20  active records in your file.")) << kwiz.Dump();
  kwiz.SendText("20");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForText("Enter a new booklet # (not already on file!):")) << kwiz.Dump();
  kwiz.SendText("1");
  kwiz.SendKey("Enter");

  const std::string pad(19, ' ');
  const std::string rows[] = {pad + "True / False      =  5        Pts each?", pad + "Multiple Choice   =  8        Pts each?",
                              pad + "Fill-in-the-Blank =  4        Pts each?", pad + "Short Answer      =  3        Pts each?"};
  const char* points[] = {"1", "2", "3", "5"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(kwiz.WaitForRow(6 + i, rows[i])) << kwiz.Dump();
    kwiz.SendText(points[i]);
    kwiz.SendKey("Enter");
  }
  ASSERT_TRUE(kwiz.WaitForText("Do you want to RANDOMIZE the order of questions within each part (Y/N) ?"))
      << kwiz.Dump();
  EXPECT_EQ(kwiz.Row(11), std::string(49, ' ') + "Total pts 48");
  kwiz.SendText("n");
  // The teacher's key is printed (and kept in X1.ANS); the answer sheet is not.
  ASSERT_TRUE(kwiz.WaitForRow(8, "Do you plan to use the grading feature of this program ?", TmuxSession::Timeout(10000)))
      << kwiz.Dump();
  kwiz.SendText("y");
  ASSERT_TRUE(kwiz.WaitForRow(16, "Printer in 12 cpi mode...tap the SPACEBAR...")) << kwiz.Dump();
  kwiz.SendText(" ");
  ASSERT_TRUE(kwiz.WaitForRow(16, "", TmuxSession::Timeout(10000))) << kwiz.Dump();
  ASSERT_TRUE(kwiz.WaitForRow(8, "Do you plan to use the grading feature of this program ?")) << kwiz.Dump();
  kwiz.SendText("n");
  ASSERT_TRUE(kwiz.WaitForText("Alt-H is your on line HELP hot key", TmuxSession::Timeout(10000))) << kwiz.Dump();
  kwiz.SendText("q");
  ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
  EXPECT_EQ(kwiz.ExitStatus(), 0);

  const std::string test = folder.Read("GEO1.TXT");
  EXPECT_EQ(test, Golden("sample_test.txt"));
  EXPECT_EQ(folder.Read("X1.ANS"), Golden("sample_key.ans"));
}

}  // namespace
}  // namespace kwz::test
