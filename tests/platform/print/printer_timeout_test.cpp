// A printer that does not answer (a pipe nobody reads, a device that takes
// nothing) is failure 24 after the time-out, never a hang, and a stop
// signal still ends the wait. Each print runs in a child process of its
// own, under an alarm, so that a hang fails the test instead of holding it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "platform/base/failure.h"
#include "platform/print/printer.h"
#include "platform/base/terminal_signals.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using namespace std::chrono_literals;
using test::TempFolder;

constexpr int kAlarmSeconds = 60;  // far beyond any time-out used here
constexpr int kStoppedBase = 100;  // exit code: 100 + the stop signal

std::string MakeFifo(const TempFolder& folder) {
  std::string path = (folder.Path() / "printer.fifo").string();
  if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("no fifo");
  return path;
}

// What a child leaves with once `print` has run: 0 delivered, the failure
// number (its reason written to `reasonFd` when one is given), or 100 + the
// stop signal.
template <typename Print>
int ExitCodeOf(Print print, int reasonFd = -1) {
  try {
    print();
    return 0;
  } catch (const Failure& f) {
    if (reasonFd >= 0) (void)!::write(reasonFd, f.reason.data(), f.reason.size());
    return f.failureNumber;
  } catch (const TerminalStop& stop) {
    return kStoppedBase + stop.signalNumber;
  }
}

// How a child ended: its exit code, or the signal it died of.
struct Outcome {
  int exitCode = -1;
  int signal = 0;  // the child died of it (SIGALRM: the print hung)
};

Outcome Collect(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  Outcome out;
  if (WIFEXITED(status)) out.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) out.signal = WTERMSIG(status);
  return out;
}

// Sends a stop signal to the child and waits for it: it ends with that
// signal's exit code instead of dying of the signal.
void ExpectStoppedBy(pid_t pid, int signalNumber) {
  ASSERT_EQ(::kill(pid, signalNumber), 0);
  const Outcome outcome = Collect(pid);
  EXPECT_EQ(outcome.signal, 0) << "killed by signal " << outcome.signal;
  EXPECT_EQ(outcome.exitCode, kStoppedBase + signalNumber);
}

// Prints `job` to `path` in a child process and says how it ended. Once the
// job is handed over, the child writes a byte to `readyFd` when given.

Outcome PrintInChild(const std::string& path, const std::string& job, std::chrono::milliseconds timeout,
                     int readyFd = -1) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(kAlarmSeconds);
    ::_exit(ExitCodeOf([&] {
      FilePrinter printer(path, timeout);
      printer.Print(job);
      if (readyFd >= 0) (void)!::write(readyFd, "r", 1);
      printer.EndJob();
    }));
  }
  return Collect(pid);
}

TEST(PrinterTimeout, APipeNobodyReadsFails24AfterTheTimeout) {
  TempFolder folder;
  const std::string fifo = MakeFifo(folder);
  const auto start = std::chrono::steady_clock::now();
  Outcome out = PrintInChild(fifo, "LINE", 300ms);
  EXPECT_EQ(out.signal, 0) << "the print hung";
  EXPECT_EQ(out.exitCode, FAIL_PRINTER_TIMEOUT);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms) << "gave up before the time-out";
}

TEST(PrinterTimeout, TheFailureNamesThePrinter) {
  TempFolder folder;
  FilePrinter printer(MakeFifo(folder), 50ms);
  printer.Print("x");
  try {
    printer.EndJob();
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.failureNumber, FAIL_PRINTER_TIMEOUT);
    EXPECT_EQ(f.reason, "Printer not answering: " + (folder.Path() / "printer.fifo").string());
  }
}

// A reader of the pipe in a child process: copies what it reads to `copy`,
// or with `stall` (the pipe `quit`) reads nothing until `quit` is closed.
pid_t StartReader(const std::string& fifo, const std::string& copy, bool stall, const int* quit) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(kAlarmSeconds);
    int in = ::open(fifo.c_str(), O_RDONLY);
    if (stall) {
      ::close(quit[1]);
      char b;
      (void)!::read(quit[0], &b, 1);
      ::_exit(0);
    }
    int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char buffer[4096];
    for (;;) {
      ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n <= 0) break;
      (void)!::write(out, buffer, static_cast<std::size_t>(n));
    }
    ::close(out);
    ::_exit(0);
  }
  return pid;
}

TEST(PrinterTimeout, AReaderGetsAJobLargerThanThePipeWhole) {
  TempFolder folder;
  const std::string fifo = MakeFifo(folder);
  const std::string copy = (folder.Path() / "copy").string();
  std::string job;
  for (int i = 0; job.size() < 300'000; ++i) job += "line " + std::to_string(i) + " ";
  pid_t reader = StartReader(fifo, copy, false, nullptr);
  Outcome out = PrintInChild(fifo, job, 5000ms);
  int status = 0;
  ::waitpid(reader, &status, 0);
  EXPECT_EQ(out.exitCode, 0);
  EXPECT_EQ(test::ReadWholeFile(copy), job);
}

TEST(PrinterTimeout, AReaderThatStopsTakingBytesFails24) {
  TempFolder folder;
  const std::string fifo = MakeFifo(folder);
  int quit[2];
  ASSERT_EQ(::pipe(quit), 0);
  pid_t reader = StartReader(fifo, "", true, quit);
  Outcome out = PrintInChild(fifo, std::string(1'000'000, 'x'), 300ms);
  ::close(quit[1]);
  int status = 0;
  ::waitpid(reader, &status, 0);
  ::close(quit[0]);
  EXPECT_EQ(out.signal, 0) << "the print hung";
  EXPECT_EQ(out.exitCode, FAIL_PRINTER_TIMEOUT);
}

TEST(PrinterTimeout, AStopSignalEndsTheWait) {
  for (int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signalNumber);
    TempFolder folder;
    const std::string fifo = MakeFifo(folder);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      ::alarm(kAlarmSeconds);
      InstallStopSignals();
      ::_exit(ExitCodeOf([&] {
        FilePrinter printer(fifo, 120'000ms);
        printer.Print("x");
        (void)!::write(ready[1], "r", 1);
        printer.EndJob();
      }));
    }
    ::close(ready[1]);
    char b = 0;
    ASSERT_EQ(::read(ready[0], &b, 1), 1);
    ::close(ready[0]);
    ExpectStoppedBy(pid, signalNumber);
  }
}

// A stand-in for lp or lpstat that never answers: it notes its own process
// and the one it starts (so that a test can see both ended), reads nothing
// and waits for good.
std::string StuckProgram(const TempFolder& folder, const std::string& name) {
  const std::string script = (folder.Path() / name).string();
  folder.Write(name, "#!/bin/sh\necho $$ > \"" + script + ".pids\"\nsleep 1000 &\necho $! >> \"" + script +
                         ".pids\"\nwait\n");
  ::chmod(script.c_str(), 0755);
  return script;
}

// True once the process is gone (or only a zombie another parent will collect).
bool Ended(pid_t pid) {
  if (::kill(pid, 0) != 0) return errno == ESRCH;
  const std::string stat = test::ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

// Waits (generously: the machine may be busy) until every process the
// stand-in noted has ended; false if one is still running.
bool AllEnded(const std::string& script) {
  const std::string pids = test::ReadWholeFile(script + ".pids");
  std::vector<pid_t> running;
  for (std::size_t at = 0; at < pids.size();) {
    const std::size_t end = pids.find('\n', at);
    running.push_back(static_cast<pid_t>(std::stol(pids.substr(at, end - at))));
    at = end == std::string::npos ? pids.size() : end + 1;
  }
  if (running.size() != 2) return false;
  const auto giveUp = std::chrono::steady_clock::now() + 20s;
  for (pid_t pid : running) {
    while (!Ended(pid)) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      ::usleep(10'000);
    }
  }
  return true;
}

// Runs `print` in a child process under an alarm: its exit code (0, the
// failure number, 100 + a stop signal) and the reason of its failure, sent
// back through a pipe.
struct ChildPrint {
  Outcome outcome;
  std::string reason;
};

template <typename Print>
ChildPrint InChild(Print print) {
  int said[2];
  if (::pipe(said) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(said[0]);
    ::alarm(kAlarmSeconds);
    ::_exit(ExitCodeOf(print, said[1]));
  }
  ::close(said[1]);
  ChildPrint out;
  char buffer[512];
  for (ssize_t n; (n = ::read(said[0], buffer, sizeof buffer)) > 0;) out.reason.append(buffer, static_cast<std::size_t>(n));
  ::close(said[0]);
  out.outcome = Collect(pid);
  return out;
}

// Every program the printer runs is held to the printer's time-out: an lp
// (or lpstat) that never answers is ended, and the job is failure 24 with
// the program's name, however small or large the job.
TEST(PrinterTimeout, AProgramThatNeverAnswersIsEndedAndFails24) {
  for (const std::size_t jobSize : {std::size_t{4}, std::size_t{1'000'000}}) {
    SCOPED_TRACE(jobSize);
    TempFolder folder;
    const std::string lp = StuckProgram(folder, "stuck-lp");
    const auto start = std::chrono::steady_clock::now();
    const ChildPrint out = InChild([&] {
      CupsPrinter printer("", lp, 300ms);
      printer.Print(std::string(jobSize, 'x'));
      printer.EndJob();
    });
    EXPECT_EQ(out.outcome.signal, 0) << "the print hung";
    EXPECT_EQ(out.outcome.exitCode, FAIL_PRINTER_TIMEOUT);
    EXPECT_EQ(out.reason, "Printer not answering: " + lp);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms) << "gave up before the time-out";
    EXPECT_TRUE(AllEnded(lp)) << "the print command was left running";
  }
}

// A print command that floods its output (an lp gone wrong) resets no
// time-out for ever and fills no memory: what it says is kept only as its
// last few kilobytes, and the whole job has a deadline besides the time-out
// of silence. One that says a great deal and then fails is named by a
// whole line of what it said last.
TEST(PrinterTimeout, APrintCommandThatFloodsItsOutputIsEndedAtTheJobsDeadline) {
  TempFolder folder;
  const std::string lp = (folder.Path() / "flood-lp").string();
  folder.Write("flood-lp", "#!/bin/sh\necho $$ > \"" + lp + ".pid\"\ncat > /dev/null\nexec yes 'lp: flooding'\n");
  ::chmod(lp.c_str(), 0755);
  const ChildPrint out = InChild([&] {
    CupsPrinter printer("", lp, 300ms);
    printer.Print("x");
    printer.EndJob();
  });
  EXPECT_EQ(out.outcome.signal, 0) << "the print never ended";
  EXPECT_EQ(out.outcome.exitCode, FAIL_PRINTER_TIMEOUT);
  EXPECT_EQ(out.reason, "Printer not done within the job's time of 1.8 seconds: " + lp);
  EXPECT_TRUE(Ended(static_cast<pid_t>(std::stol(test::ReadWholeFile(lp + ".pid"))))) << "the command runs on";
  // The child grew by no more than a few megabytes beyond the process it was forked from.
  struct rusage self {}, children {};
  ::getrusage(RUSAGE_SELF, &self);
  ::getrusage(RUSAGE_CHILDREN, &children);
  EXPECT_LT(children.ru_maxrss, self.ru_maxrss + 64 * 1024) << "kilobytes";

  const std::string loud = (folder.Path() / "loud-lp").string();
  folder.Write("loud-lp", "#!/bin/sh\ncat > /dev/null\nyes 'lp: a long story' | head -c 3000000\n"
                          "echo 'lp: the queue is gone'\nexit 1\n");
  ::chmod(loud.c_str(), 0755);
  const ChildPrint refused = InChild([&] {
    CupsPrinter printer("", loud, 5000ms);
    printer.Print("x");
    printer.EndJob();
  });
  EXPECT_EQ(refused.outcome.exitCode, FAIL_PRINTER_TIMEOUT);
  EXPECT_EQ(refused.reason, "lp: a long story");
}

// However long the time-out the setting asks for, a print command that
// takes a moment before it ends is waited for, never failed at once.
TEST(PrinterTimeout, ALongTimeOutSettingStillWaitsForThePrintCommand) {
  for (const char* setting : {"120000", "9999999999999", "9223372036854775807"}) {
    SCOPED_TRACE(setting);
    TempFolder folder;
    const std::string lp = (folder.Path() / "slow-lp").string();
    folder.Write("slow-lp", "#!/bin/sh\ncat > /dev/null\nsleep 0.3\necho done > \"" + lp + ".ran\"\n");
    ::chmod(lp.c_str(), 0755);
    const ChildPrint out = InChild([&] {
      CupsPrinter printer("", lp, PrinterTimeoutSetting(setting));
      printer.Print("x");
      printer.EndJob();
    });
    EXPECT_EQ(out.outcome.signal, 0) << "the print hung";
    EXPECT_EQ(out.outcome.exitCode, 0) << out.reason;
    EXPECT_EQ(test::ReadWholeFile(lp + ".ran"), "done\n");
  }
}

TEST(PrinterTimeout, AnLpstatThatNeverAnswersFails24WithoutAJobGoingAnywhere) {
  TempFolder folder;
  const std::string lpstat = StuckProgram(folder, "stuck-lpstat");
  const ChildPrint out = InChild([&] {
    DefaultPrinter printer(folder.Path().string(), 300ms, lpstat, "lp");
    printer.Print("x");
    printer.EndJob();
  });
  EXPECT_EQ(out.outcome.signal, 0) << "the look-up hung";
  EXPECT_EQ(out.outcome.exitCode, FAIL_PRINTER_TIMEOUT);
  EXPECT_EQ(out.reason, "Printer not answering: " + lpstat);
  EXPECT_TRUE(AllEnded(lpstat));
  EXPECT_FALSE(folder.Exists("LPT1.PRN"));
}

TEST(PrinterTimeout, AStopSignalEndsTheWaitForAPrintCommandAndTheCommand) {
  for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signalNumber);
    TempFolder folder;
    const std::string lp = StuckProgram(folder, "stuck-lp");
    pid_t pid = ::fork();
    if (pid == 0) {
      ::alarm(kAlarmSeconds);
      InstallStopSignals();
      ::_exit(ExitCodeOf([&] {
        CupsPrinter printer("", lp, 120'000ms);
        printer.Print("x");
        printer.EndJob();
      }));
    }
    // The stand-in has started (and noted both its processes) before the signal.
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    auto noted = [&] {
      const std::string pids = test::ReadWholeFile(lp + ".pids");
      return std::count(pids.begin(), pids.end(), '\n') >= 2;
    };
    while (!noted() && std::chrono::steady_clock::now() < giveUp) ::usleep(10'000);
    ASSERT_TRUE(noted()) << "the print command did not start";
    const auto signalled = std::chrono::steady_clock::now();
    ExpectStoppedBy(pid, signalNumber);
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, 60s) << "the wait went on to the time-out";
    EXPECT_TRUE(AllEnded(lp)) << "the print command was left running";
  }
}

TEST(PrinterTimeout, AReaderThatGoesAwayIsADeviceErrorNotTheEndOfTheProgram) {
  TempFolder folder;
  const std::string fifo = MakeFifo(folder);
  pid_t reader = ::fork();
  if (reader == 0) {
    ::alarm(kAlarmSeconds);
    int in = ::open(fifo.c_str(), O_RDONLY);
    char b;
    (void)!::read(in, &b, 1);
    ::_exit(0);  // closes the pipe after one byte
  }
  Outcome out = PrintInChild(fifo, std::string(1'000'000, 'x'), 5000ms);
  int status = 0;
  ::waitpid(reader, &status, 0);
  EXPECT_EQ(out.signal, 0) << "SIGPIPE ended the program";
  EXPECT_EQ(out.exitCode, FAIL_DEVICE_IO);
}

}  // namespace
}  // namespace kwz
