// The command line of the real program, run without a terminal: what goes to
// standard output, what to standard error, and the exit status.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <regex>
#include <string>
#include <vector>

#include "support/test_rig.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child gets
// the test's own environment.
extern char** environ;

namespace kwz::test {
namespace {

struct Outcome {
  // Real exit statuses run from 0 to 255, so -1 cannot equal one a test expects. It also stands
  // when the program could not be started.
  int status = -1;  // the exit status, or -1 when the program did not exit by itself
  std::string out;
  std::string err;
};

// Runs kwizomatic with `arguments`, its input from /dev/null and its two
// outputs caught in files of `folder`.
Outcome RunKwizomatic(const std::vector<std::string>& arguments, const TempFolder& folder) {
  // Files rather than pipes let the test wait first and read afterwards; a full pipe that nobody
  // reads would block the child.
  const std::string outFile = (folder.Path() / "stdout").string();
  const std::string errFile = (folder.Path() / "stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

  std::vector<char*> argv;
  std::string program = KWIZ_BINARY;
  argv.push_back(program.data());
  // posix_spawn wants writable char pointers, so the arguments are copied. The copies must outlive
  // the spawn and must not be added to once their pointers are in argv, whose end is marked by the
  // null pointer.
  std::vector<std::string> copies = arguments;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  Outcome outcome;
  pid_t pid = 0;
  // The program is started by its exact path, without a PATH search. An error comes back as the
  // return value, not through errno.
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  // Released before the early return, so that a failed start frees it as well.
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return outcome;
  int wstatus = 0;
  // A child ended by a signal has no exit status, so WIFEXITED is asked first.
  if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) outcome.status = WEXITSTATUS(wstatus);
  outcome.out = ReadWholeFile(outFile);
  outcome.err = ReadWholeFile(errFile);
  return outcome;
}

const std::string kUsageLine = "Usage: kwizomatic [-h | --help | -V | --version]";
// Holds its line end, because the tests compare the whole of standard error and not just a line of
// it.
const std::string kHint = "Try 'kwizomatic --help' for more information.\n";

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  struct Case {
    std::vector<std::string> arguments;
    std::string firstLine;
  };
  const std::string version = std::string("KWIZOMATIC ") + KWIZ_VERSION;
  // In the last case help wins although the version was asked for first.
  const Case cases[] = {
      {{"--help"}, kUsageLine},
      {{"-h"}, kUsageLine},
      {{"--version"}, version},
      {{"-V"}, version},
      {{"-V", "--help"}, kUsageLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " (" + std::to_string(c.arguments.size()) + " arguments)");
    TempFolder folder;
    const Outcome run = RunKwizomatic(c.arguments, folder);
    EXPECT_EQ(run.status, 0);
    // Without any line end find gives npos, and substr then takes the whole output.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.firstLine) << run.out;
    EXPECT_FALSE(run.out.empty() || run.out.back() != '\n') << "the output ends its last line";
    EXPECT_EQ(run.err, "");
  }
}

TEST(CommandLine, VersionIsTheProjectsThreePartNumber) {
  TempFolder folder;
  const Outcome run = RunKwizomatic({"--version"}, folder);
  // regex_match must cover the entire output, so anything after the one version line fails too.
  EXPECT_TRUE(std::regex_match(run.out, std::regex("KWIZOMATIC [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << run.out;
}

TEST(CommandLine, HelpNamesBothSpellingsOfEachOption) {
  TempFolder folder;
  const Outcome run = RunKwizomatic({"--help"}, folder);
  EXPECT_NE(run.out.find("-h, --help"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("-V, --version"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("KWIZOMATIC_PRINTER"), std::string::npos) << run.out;
}

TEST(CommandLine, BadUsageNamesTheArgumentOnStandardErrorAndExitsTwo) {
  struct Case {
    std::vector<std::string> arguments;
    std::string firstLine;
  };
  // After "--" even "--help" counts as an ordinary argument. The last literal is in two pieces
  // because a hex escape would otherwise swallow the 2 that follows; its bytes C2 9B are the UTF-8
  // form of control character U+009B, reported as \x9B.
  const Case cases[] = {
      {{"--bogus"}, "kwizomatic: unknown option '--bogus'"},
      {{"-x"}, "kwizomatic: unknown option '-x'"},
      {{"--help=yes"}, "kwizomatic: unknown option '--help=yes'"},
      {{"--HELP"}, "kwizomatic: unknown option '--HELP'"},
      // Every argument is checked before the first is acted on.
      {{"--version", "--bogus"}, "kwizomatic: unknown option '--bogus'"},
      {{"--help", "extra"}, "kwizomatic: unexpected argument 'extra'"},
      {{"MATH"}, "kwizomatic: unexpected argument 'MATH'"},
      {{"--", "--help"}, "kwizomatic: unexpected argument '--help'"},
      // An argument is named with its control characters escaped, never sent to the terminal.
      {{"\x1b[2J"}, "kwizomatic: unexpected argument '\\x1B[2J'"},
      {{"--\a\x1b]0;x\x07"}, "kwizomatic: unknown option '--\\x07\\x1B]0;x\\x07'"},
      {{"\xc2\x9b" "2J"}, "kwizomatic: unexpected argument '\\x9B2J'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstLine);
    TempFolder folder;
    const Outcome run = RunKwizomatic(c.arguments, folder);
    // Status 2 sets bad usage apart from the 1 of a start without a terminal.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.firstLine + "\n" + kHint);
    EXPECT_EQ(run.out, "");
  }
}

TEST(CommandLine, EndOfOptionsGoesOnToStartTheProgram) {
  // Past the options the program wants its terminal, which this run lacks.
  TempFolder folder;
  // Input is /dev/null and output a file, so the terminal check must refuse. Getting that message
  // instead of the usage hint shows that "--" itself was accepted.
  const Outcome run = RunKwizomatic({"--"}, folder);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "kwizomatic: standard input and output must be a terminal.\n");
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace kwz::test
