// Row 25 under the handler's message: what failed and on what, in plain
// words, for failures of the files and of the printer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"
#include "kernel/error_handler.h"
#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "platform/print/printer.h"
#include "shell/main_menu.h"
#include "support/screen_picture.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

namespace fs = std::filesystem;
using test::TestRig;

constexpr const char* kHandlerLine = "Handler caught run-time error";

// The bank QUIZ and a PATH.WP naming the folder WP.
void PrepareBank(const test::TempFolder& folder) {
  test::WriteBank(folder, "QUIZ.FIL", test::EveryTypeBank());
  folder.Write("QUIZ.REC", " 5 \r\n");
  folder.Write("PATH.WP", "WP\\\r\n");
  fs::create_directory(folder.Path() / "WP");
}

// The keys of a P activity up to the opening of the test text file, and on
// to the printing of the teacher's key.
void TypeTestUpToTheTestFile(TestRig& rig) {
  rig.Type("p").Line("QUIZ").Line("EXAM1").Type("N").Line("H").Line("5").Line("7");
}
void TypeTestUpToPrinting(TestRig& rig) {
  TypeTestUpToTheTestFile(rig);
  rig.Line("1").Line("1").Line("1").Line("1").Type("N").Type("Y").Type(" ");
}

// A stand-in for lp that says what a real lp says for a queue that does not exist.
std::string FailingLp(const test::TempFolder& folder, const std::string& message) {
  const std::string script = (folder.Path() / "failing-lp").string();
  folder.Write("failing-lp", "#!/bin/sh\ncat >/dev/null\necho '" + message + "' >&2\nexit 1\n");
  ::chmod(script.c_str(), 0755);
  return script;
}

struct ReasonCase {
  const char* what;
  std::function<void(TestRig&)> prepare;  // folder and keys, up to the failure
  std::function<std::unique_ptr<Printer>(const TestRig&)> printer;  // null: the rig's own
  int failureNumber;
  std::function<std::string(const TestRig&)> reason;
};

std::string In(const TestRig& rig, const std::string& name) { return (rig.folder.Path() / name).string(); }

std::vector<ReasonCase> Cases() {
  return {
      {"the word processor's folder is missing",
       [](TestRig& rig) {
         PrepareBank(rig.folder);
         rig.folder.Write("PATH.WP", In(rig, "tests") + "/\r\n");
         TypeTestUpToTheTestFile(rig);
       },
       nullptr, 76, [](const TestRig& rig) { return "Folder not found: " + In(rig, "tests") + "/"; }},
      {"a bank name the disk does not take", [](TestRig& rig) { rig.Type("i").Line("A*B"); }, nullptr, 64,
       [](const TestRig&) { return std::string("Bank file name not allowed: A*B.FIL"); }},
      {"no bank of that name", [](TestRig& rig) { rig.Type("e").Line("NOBANK"); }, nullptr, 54,
       [](const TestRig& rig) { return "Bank count file not found: " + In(rig, "NOBANK.REC"); }},
      {"no PATH.WP", [](TestRig& rig) {
         PrepareBank(rig.folder);
         fs::remove(rig.folder.Path() / "PATH.WP");
         rig.Type("p").Line("QUIZ").Line("EXAM1");
       },
       nullptr, 54, [](const TestRig& rig) { return "Word processor path file not found: " + In(rig, "PATH.WP"); }},
      {"no answer key of the booklet", [](TestRig& rig) { rig.Type("g").Line("9"); }, nullptr, 54,
       [](const TestRig& rig) { return "Answer key file not found: " + In(rig, "X9.ANS"); }},
      {"an empty count file", [](TestRig& rig) {
         PrepareBank(rig.folder);
         rig.folder.Write("QUIZ.REC", "");
         rig.Type("e").Line("QUIZ");
       },
       nullptr, 62, [](const TestRig& rig) { return "Bank count file ends too soon: " + In(rig, "QUIZ.REC"); }},
      {"lp's own message for a queue that does not exist",
       [](TestRig& rig) {
         PrepareBank(rig.folder);
         TypeTestUpToPrinting(rig);
       },
       [](const TestRig& rig) {
         return std::make_unique<CupsPrinter>("nosuch", FailingLp(rig.folder, "lp: The printer or class does not exist."));
       },
       24, [](const TestRig&) { return std::string("lp: The printer or class does not exist."); }},
      {"no lp to print with",
       [](TestRig& rig) {
         PrepareBank(rig.folder);
         TypeTestUpToPrinting(rig);
       },
       [](const TestRig& rig) { return std::make_unique<CupsPrinter>("", In(rig, "no-lp")); }, 24,
       [](const TestRig& rig) { return "Print command cannot be started: " + In(rig, "no-lp"); }},
      {"a printer file in a missing folder",
       [](TestRig& rig) {
         PrepareBank(rig.folder);
         TypeTestUpToPrinting(rig);
       },
       [](const TestRig& rig) { return std::make_unique<FilePrinter>(In(rig, "gone/LPT1.PRN")); }, 57,
       [](const TestRig& rig) { return "Printer file cannot be written: " + In(rig, "gone/LPT1.PRN"); }},
  };
}

TEST(FailureReasons, RowTwentyFiveSaysWhatFailedOnWhat) {
  for (const ReasonCase& k : Cases()) {
    SCOPED_TRACE(k.what);
    TestRig rig;
    k.prepare(rig);
    std::unique_ptr<Printer> printer = k.printer ? k.printer(rig) : nullptr;
    if (printer) printer->SetWidth(132);
    Context c(Machine{rig.screen, rig.keyboard, rig.bell, rig.clock, printer ? *printer : rig.printer, rig.files});
    // The script runs out at the handler's wait for the space bar.
    EXPECT_THROW(RunMenuLoop(c), test::ScriptExhausted);
    EXPECT_EQ(rig.Row(24), std::string(kHandlerLine) + " " + std::to_string(k.failureNumber) +
                               " ...press SPACEBAR to resume!")
        << rig.Dump();
    EXPECT_EQ(rig.Row(25), FitReason(k.reason(rig))) << rig.Dump();
    // Steady yellow under the blinking row 24; the row-24 colours stay set.
    EXPECT_EQ(rig.screen.At(25, 1).attribute, 14);
    EXPECT_EQ(rig.screen.Foreground(), 16 + 14);
    EXPECT_EQ(rig.screen.Row(), 24);
  }
}

TEST(FailureReasons, AFailureWithoutAReasonShowsWhatItsNumberMeansAndTheSpaceClearsBothRows) {
  TestRig rig;
  rig.Press({'x', ' '});
  OnRunTimeError(rig.context, FAIL_ILLEGAL_VALUE);
  EXPECT_EQ(rig.Row(24), "");
  EXPECT_EQ(rig.Row(25), "");
  EXPECT_EQ(rig.bell.rings, 1);

  TestRig waiting;
  EXPECT_THROW(OnRunTimeError(waiting.context, FAIL_ILLEGAL_VALUE), test::ScriptExhausted);
  EXPECT_EQ(waiting.Row(25), "A value the program cannot use");
  TestRig given;
  EXPECT_THROW(OnRunTimeError(given.context, FAIL_ACCESS_DENIED, "Bank in use by another program: MATH"),
               test::ScriptExhausted);
  EXPECT_EQ(given.Row(25), "Bank in use by another program: MATH");
}

// A reason too long for row 25 keeps its start and its end; the middle of
// its path (or, without a path long enough, of the whole reason) gives way to "...".
TEST(FailureReasons, ALongReasonKeepsItsStartAndItsEnd) {
  struct Case {
    std::string reason;
    std::string start;  // what the fitted reason begins with
    std::string end;    // and ends with
  };
  const std::string folder = "/home/" + std::string(50, 'd') + std::string(50, 'e') + "/tests/";
  const std::vector<Case> cases = {
      {"Folder not found: " + folder, "Folder not found: /home/ddd", "eee/tests/"},
      {"No PDF file can be made in the folder /srv/" + std::string(80, 'p') + "/prints (No such file or directory)",
       "No PDF file can be made in the folder /s", "p/prints (No such file or directory)"},
      {"Disk error on /x/" + std::string(100, 'n') + ".FIL", "Disk error on /x/nnn", "nnn.FIL"},
      {"lp: " + std::string(60, 'a') + std::string(60, 'b') + " end", "lp: aaa", "bbb end"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.reason);
    const std::string fitted = FitReason(k.reason);
    EXPECT_EQ(fitted.size(), kReasonWidth);
    EXPECT_EQ(fitted.substr(0, k.start.size()), k.start);
    EXPECT_EQ(fitted.substr(fitted.size() - k.end.size()), k.end);
    // One piece of the reason is left out, where the "..." stands.
    const std::size_t mark = fitted.find("...");
    ASSERT_NE(mark, std::string::npos);
    EXPECT_EQ(fitted.find("...", mark + 1), std::string::npos);
    EXPECT_EQ(k.reason.substr(0, mark), fitted.substr(0, mark));
    const std::string after = fitted.substr(mark + 3);
    EXPECT_EQ(k.reason.substr(k.reason.size() - after.size()), after);
  }
  EXPECT_EQ(FitReason("short"), "short");
  EXPECT_EQ(FitReason(std::string(kReasonWidth, 'w')), std::string(kReasonWidth, 'w'));
}

// Row 25 of the handler, for a reason of 134 characters whose path has a
// middle of 60: all but one character at each end of the middle go.
TEST(FailureReasons, RowTwentyFiveShowsTheEndsOfALongReason) {
  TestRig rig;
  const std::string reason = "No PDF file can be made in the folder /" + std::string(30, 'a') + std::string(30, 'b') +
                             "/prints (No such file or directory)";
  EXPECT_THROW(OnRunTimeError(rig.context, FAIL_PRINTER_TIMEOUT, reason), test::ScriptExhausted);
  EXPECT_TRUE(test::ScreenShows(rig.screen, R"(























Handler caught run-time error 24 ...press SPACEBAR to resume!
No PDF file can be made in the folder /a...b/prints (No such file or directory)
)"));
}

TEST(FailureReasons, EveryFailureNumberHasItsMeaning) {
  for (int number : {5, 7, 24, 27, 53, 54, 55, 57, 61, 62, 63, 64, 67, 70, 71, 72, 75, 76})
    EXPECT_NE(FailureMeaning(number), FailureMeaning(0)) << number;
}

}  // namespace
}  // namespace kwz
