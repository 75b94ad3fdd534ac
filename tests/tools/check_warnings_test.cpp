// What check would say of the questions a booklet is made of is said before
// they are printed: by print and by import on standard error, and by P on
// row 25 before it writes the test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"
#include "platform/base/failure_words.h"
#include "shell/main_menu.h"
#include "support/test_rig.h"
#include "tools/tool_run.h"

namespace kwz {
namespace {

using test::Record;
using test::TempFolder;
using test::TestRig;
using test::Tool;
using test::ToolRun;

// Record 2 a fill-in whose answer is one character: its key row prints empty.
// Record 4 the same fault, but never chosen by a test of three questions.
std::vector<QuestionRecord> BankWithAOneCharacterFillIn() {
  return {
      Record({{1, "The earth is round."}, {5, "+"}, {6, "-"}, {10, "T"}}),
      Record({{1, "Three and four make ____."}, {10, "7"}}),
      Record({{1, "2 + 2 = ?"}, {5, "3"}, {6, "4"}, {10, "B"}}),
      Record({{1, "One and one make ____."}, {10, "2"}}),
  };
}

void WriteBankFolder(const TempFolder& folder) {
  test::WriteBank(folder, "QUIZ.FIL", BankWithAOneCharacterFillIn());
  folder.Write("QUIZ.REC", " 4 \r\n");
  folder.Write("PATH.WP", "\\\r\n");
}

const std::string kFinding = "fill-in answer \"7\" is one character: the key prints nothing for it";

TEST(CheckWarnings, PrintWarnsOfTheChosenQuestionsFindingsAndPrintsThem) {
  TempFolder folder;
  WriteBankFolder(folder);
  ::setenv("KWIZOMATIC_PRINTER", (folder.Path() / "printed.prn").c_str(), 1);
  const ToolRun run = Tool(folder, {"print", "QUIZ", "--output", "T", "--heading", "H", "--count", "3", "--points",
                                    "1,1,1,1", "--booklet", "1"});
  ::unsetenv("KWIZOMATIC_PRINTER");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "kwizomatic: warning: QUIZ record 2: " + kFinding + "\n") << "record 4 is not in the test";
  EXPECT_TRUE(folder.Exists("X1.ANS"));
}

TEST(CheckWarnings, ImportWarnsOfTheQuestionsItBringsIn) {
  TempFolder folder;
  folder.Write("numbers.gift", "::Sum::What is 2 + 2? {#4}\n\n::River::The {=Nile} is long.\n");
  const ToolRun run = Tool(folder, {"import", "MATH", "numbers.gift"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("kwizomatic: warning: MATH record 1: fill-in answer \"4\" is one character"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("record 2"), std::string::npos) << run.err;
  // Only the questions brought in: an older record's finding is check's to list.
  folder.Write("more.gift", "::Capital::The capital of France is {=Paris}.\n");
  const ToolRun more = Tool(folder, {"import", "MATH", "more.gift"});
  EXPECT_EQ(more.status, 0) << more.err;
  EXPECT_EQ(more.err, "");
}

TEST(CheckWarnings, PSaysTheFirstFindingOnRowTwentyFiveBeforeItWritesTheTest) {
  TestRig rig;
  test::WriteBank(rig.folder, "QUIZ.FIL", BankWithAOneCharacterFillIn());
  rig.folder.Write("QUIZ.REC", " 4 \r\n");
  rig.folder.Write("PATH.WP", "\\\r\n");
  rig.Type("P").Line("QUIZ").Line("T").Type("N").Line("H").Line("4").Type("1").Press(KEY_ENTER);
  rig.Line("1").Line("1").Line("1");
  try {
    RunMenuLoop(rig.context);  // the script ends at the shuffle question
  } catch (const test::ScriptExhausted&) {
  }
  EXPECT_EQ(rig.Row(16), "Do you want to RANDOMIZE the order of questions within each part (Y/N) ?");
  EXPECT_EQ(rig.Row(25), FitReason("(2 findings, kwizomatic check QUIZ) Check: record 2: " + kFinding));
  EXPECT_FALSE(rig.folder.Exists("T.TXT"));
}

}  // namespace
}  // namespace kwz
