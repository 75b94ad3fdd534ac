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

TEST(FailureReasons, ALongPathKeepsTheWordsAndTheEndOfThePath) {
  const std::string path = "/home/" + std::string(90, 'd') + "/tests/";
  const std::string fitted = FitReason("Folder not found: " + path);
  EXPECT_EQ(fitted.size(), kReasonWidth);
  EXPECT_EQ(fitted.substr(0, 21), "Folder not found: ...");
  EXPECT_EQ(fitted.substr(fitted.size() - 7), "/tests/");
  EXPECT_EQ(FitReason("short"), "short");
}

TEST(FailureReasons, EveryFailureNumberHasItsMeaning) {
  for (int number : {5, 7, 24, 27, 53, 54, 55, 57, 61, 62, 63, 64, 67, 70, 71, 72, 75, 76})
    EXPECT_NE(FailureMeaning(number), FailureMeaning(0)) << number;
}

}  // namespace
}  // namespace kwz
