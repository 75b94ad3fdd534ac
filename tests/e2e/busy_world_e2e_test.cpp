// The real program among others: a printer that does not answer, a PDF
// printer's folder that is not there, and a second program (another
// terminal, another teacher) on the same bank.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "e2e/tmux_session.h"
#include "grading/grading_fixtures.h"
#include "support/test_rig.h"

namespace kwz::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

#define SKIP_WITHOUT_TMUX() \
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it"

const char kMenu[] = "Alt-H is your on line HELP hot key";

// G up to the first sheet, printed to the printer the options set.
std::unique_ptr<TmuxSession> GradeInto(const TempFolder& folder, TmuxSession::Options options) {
  folder.Write("X7.ANS", KeyFileOf("TFABC"));
  options.folder = folder.Path();
  auto kwiz = std::make_unique<TmuxSession>(options);
  if (!kwiz->WaitForText(kMenu)) return kwiz;
  kwiz->SendText("g");
  if (!kwiz->WaitForText("What is the booklet # ? (ESC to return to MENU)")) return kwiz;
  kwiz->SendText("7");
  kwiz->SendKey("Enter");
  if (!kwiz->WaitForText("do you have to check ?")) return kwiz;
  kwiz->SendText("1");
  kwiz->SendKey("Enter");
  return kwiz;
}

// G into a pipe that nobody reads; a printer time-out in milliseconds other
// than the real one when given.
std::unique_ptr<TmuxSession> GradeIntoADeadPipe(const TempFolder& folder, const std::string& timeoutMs = "") {
  const std::string fifo = (folder.Path() / "printer.fifo").string();
  if (::mkfifo(fifo.c_str(), 0600) != 0) return nullptr;
  TmuxSession::Options options;
  options.environment = {{"KWIZOMATIC_PRINTER", fifo}};
  if (!timeoutMs.empty()) options.environment.emplace_back("KWIZOMATIC_PRINTER_TIMEOUT_MS", timeoutMs);
  return GradeInto(folder, options);
}

// G into a print queue whose lp never answers (found first on PATH, which
// the program is started with): it notes its process in lp.pid of `bin`,
// reads nothing and never ends.
std::unique_ptr<TmuxSession> GradeIntoAStuckQueue(const TempFolder& folder, const TempFolder& bin,
                                                  const std::string& timeoutMs = "") {
  bin.Write("lp", "#!/bin/sh\necho $$ > '" + (bin.Path() / "lp.pid").string() + "'\nexec sleep 1000\n");
  bin.Write("run", "#!/bin/sh\nPATH='" + bin.Path().string() + "':\"$PATH\" exec '" + KWIZ_BINARY + "'\n");
  for (const char* name : {"lp", "run"}) fs::permissions(bin.Path() / name, fs::perms::owner_all);
  TmuxSession::Options options;
  options.program = (bin.Path() / "run").string();
  options.environment = {{"KWIZOMATIC_PRINTER", "lp"}};
  if (!timeoutMs.empty()) options.environment.emplace_back("KWIZOMATIC_PRINTER_TIMEOUT_MS", timeoutMs);
  return GradeInto(folder, options);
}

// True once the stuck lp noted in `bin` has ended (waited for generously).
bool StuckLpEnded(const TempFolder& bin) {
  const std::string pid = ReadWholeFile(bin.Path() / "lp.pid");
  if (pid.empty()) return false;
  const auto giveUp = std::chrono::steady_clock::now() + 20s;
  while (::kill(std::stoi(pid), 0) == 0) {
    const std::string stat = ReadWholeFile("/proc/" + std::to_string(std::stoi(pid)) + "/stat");
    const std::size_t close = stat.rfind(')');
    if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z') return true;
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

TEST(BusyWorldEndToEnd, APrinterThatDoesNotAnswerIsFailure24) {
  SKIP_WITHOUT_TMUX();
  TempFolder folder;
  // The time-out shortened: that a printer is given the full 10 s is checked without waiting for it.
  auto kwiz = GradeIntoADeadPipe(folder, "1000");
  ASSERT_TRUE(kwiz);
  // While it waits for the printer the teacher sees what is being printed.
  ASSERT_TRUE(kwiz->WaitForRow(16, "Now checking side 1...please wait...")) << kwiz->Dump();
  ASSERT_TRUE(kwiz->WaitForRow(24, "Handler caught run-time error 24 ...press SPACEBAR to resume!", 30'000ms))
      << kwiz->Dump();
  kwiz->SendText(" ");
  ASSERT_TRUE(kwiz->WaitForText(kMenu)) << kwiz->Dump();
  kwiz->SendText("q");
  ASSERT_TRUE(kwiz->WaitForExit()) << kwiz->Dump();
  EXPECT_EQ(kwiz->ExitStatus(), 0);
}

TEST(BusyWorldEndToEnd, AStopSignalEndsTheWaitForThePrinter) {
  SKIP_WITHOUT_TMUX();
  TempFolder folder;
  auto kwiz = GradeIntoADeadPipe(folder);
  ASSERT_TRUE(kwiz);
  ASSERT_TRUE(kwiz->WaitForRow(16, "Now checking side 1...please wait...")) << kwiz->Dump();
  ASSERT_EQ(::kill(kwiz->ProcessId(), SIGTERM), 0);
  // Well within the printer's time-out.
  ASSERT_TRUE(kwiz->WaitForExit(5000ms)) << kwiz->Dump();
  EXPECT_EQ(kwiz->ExitStatus(), 128 + SIGTERM);
  const std::string out = kwiz->Output();
  EXPECT_NE(out.rfind("\x1b[?1049l"), std::string::npos) << "the alternate screen was not left";
  EXPECT_EQ(out.find("run-time error"), std::string::npos);
}

TEST(BusyWorldEndToEnd, APrintQueueThatNeverAnswersIsFailure24AndItsLpEnded) {
  SKIP_WITHOUT_TMUX();
  TempFolder folder;
  TempFolder bin;
  auto kwiz = GradeIntoAStuckQueue(folder, bin, "1000");
  ASSERT_TRUE(kwiz);
  ASSERT_TRUE(kwiz->WaitForRow(24, "Handler caught run-time error 24 ...press SPACEBAR to resume!", 30'000ms))
      << kwiz->Dump();
  EXPECT_EQ(kwiz->Row(25), "Printer not answering: lp");
  EXPECT_TRUE(StuckLpEnded(bin));
  kwiz->SendText(" ");
  ASSERT_TRUE(kwiz->WaitForText(kMenu)) << kwiz->Dump();
  kwiz->SendText("q");
  ASSERT_TRUE(kwiz->WaitForExit()) << kwiz->Dump();
  EXPECT_EQ(kwiz->ExitStatus(), 0);
}

TEST(BusyWorldEndToEnd, AStopSignalEndsTheWaitForAPrintQueueAndItsLp) {
  SKIP_WITHOUT_TMUX();
  for (int signalNumber : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(signalNumber);
    TempFolder folder;
    TempFolder bin;
    auto kwiz = GradeIntoAStuckQueue(folder, bin);
    ASSERT_TRUE(kwiz);
    ASSERT_TRUE(kwiz->WaitForRow(16, "Now checking side 1...please wait...")) << kwiz->Dump();
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    const fs::path pidFile = bin.Path() / "lp.pid";
    while (ReadWholeFile(pidFile).empty() && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(ReadWholeFile(pidFile).empty()) << "lp was not started";
    ASSERT_EQ(::kill(kwiz->ProcessId(), signalNumber), 0);
    // Well within the printer's time-out of 10 s.
    ASSERT_TRUE(kwiz->WaitForExit(5000ms)) << kwiz->Dump();
    EXPECT_EQ(kwiz->ExitStatus(), 128 + signalNumber);
    EXPECT_TRUE(StuckLpEnded(bin));
  }
}

TEST(BusyWorldEndToEnd, ASecondProgramOnTheSameBankIsRefused75) {
  SKIP_WITHOUT_TMUX();
  TempFolder folder;
  const std::string record(642, ' ');
  folder.Write("MATH.FIL", record + record);
  folder.Write("MATH.REC", " 1 \r\n");
  TmuxSession::Options options;
  options.folder = folder.Path();
  TmuxSession first(options);
  TmuxSession second(options);
  ASSERT_TRUE(first.WaitForText(kMenu)) << first.Dump();
  ASSERT_TRUE(second.WaitForText(kMenu)) << second.Dump();

  ASSERT_TRUE(first.OpenInTheEditor("MATH")) << first.Dump();

  second.SendText("e");
  ASSERT_TRUE(second.WaitForText("(8 characters...no extension)?")) << second.Dump();
  second.SendText("math");
  second.SendKey("Enter");
  ASSERT_TRUE(second.WaitForRow(24, "Handler caught run-time error 75 ...press SPACEBAR to resume!")) << second.Dump();
  EXPECT_EQ(folder.Read("MATH.FIL"), record + record);
  EXPECT_EQ(folder.Read("MATH.REC"), " 1 \r\n");
  second.SendText(" ");
  ASSERT_TRUE(second.WaitForText(kMenu)) << second.Dump();

  // The first one types a question and leaves; then the bank is free again.
  first.SendText("What is seven times six?");
  first.SendKey("F10");
  ASSERT_TRUE(first.WaitForText("ARE YOU SURE (Y/N) ?")) << first.Dump();
  first.SendText("y");
  ASSERT_TRUE(first.WaitForText(kMenu)) << first.Dump();
  ASSERT_TRUE(second.OpenInTheEditor("MATH")) << second.Dump();
  ASSERT_TRUE(second.WaitForText("What is seven times six?")) << second.Dump();
  EXPECT_EQ(second.Row(24), "");
}

// A PDF printer's folder that is not there is made when the program starts,
// before the menu, and a folder that cannot be made stops it there, saying why.
TEST(BusyWorldEndToEnd, ThePdfPrintersFolderIsMadeAtStartOrTheStartIsRefused) {
  SKIP_WITHOUT_TMUX();
  TempFolder folder;
  {
    TmuxSession::Options options;
    options.folder = folder.Path();
    options.environment = {{"KWIZOMATIC_PRINTER", "pdf:term 2/prints"}};
    TmuxSession kwiz(options);
    ASSERT_TRUE(kwiz.WaitForText(kMenu)) << kwiz.Dump();
    EXPECT_TRUE(fs::is_directory(folder.Path() / "term 2" / "prints"));
    kwiz.SendText("q");
    ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
    EXPECT_EQ(kwiz.ExitStatus(), 0);
  }
  folder.Write("notes", "a file, not a folder");
  TmuxSession::Options options;
  options.folder = folder.Path();
  options.environment = {{"KWIZOMATIC_PRINTER", "pdf:notes/prints"}};
  TmuxSession kwiz(options);
  ASSERT_TRUE(kwiz.WaitForExit()) << kwiz.Dump();
  EXPECT_EQ(kwiz.ExitStatus(), 1);
  const std::string said = "kwizomatic: Folder not found and cannot be made: " +
                           (fs::canonical(folder.Path()) / "notes/prints").string() + " (Not a directory)";
  EXPECT_NE(kwiz.Output().find(said), std::string::npos) << kwiz.Output();
  // The terminal was never taken: no alternate screen, no menu.
  EXPECT_EQ(kwiz.Output().find("\x1b[?1049h"), std::string::npos) << kwiz.Output();
  EXPECT_EQ(folder.Read("notes"), "a file, not a folder");
  // A setting with a control character is named escaped, never sent to the terminal as it is.
  options.environment = {{"KWIZOMATIC_PRINTER", "pdf:notes/\x1b[2J"}};
  TmuxSession escaped(options);
  ASSERT_TRUE(escaped.WaitForExit()) << escaped.Dump();
  EXPECT_EQ(escaped.ExitStatus(), 1);
  EXPECT_NE(escaped.Output().find("/notes/\\x1B[2J (Not a directory)"), std::string::npos) << escaped.Output();
  EXPECT_EQ(escaped.Output().find("\x1b[2J"), std::string::npos) << escaped.Output();
}

}  // namespace
}  // namespace kwz::test
