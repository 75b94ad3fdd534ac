// kwizomatic print --class: the class's named answer sheets to scan, the
// booklets handed out in turn, then an unnamed sheet a booklet; a class list
// the sheets cannot be made from stops the run before anything is written.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"
#include "grading/grading_fixtures.h"
#include "sheets/sheet_code.h"
#include "support/pdf_text.h"
#include "support/test_rig.h"
#include "tools/tool_run.h"

namespace kwz {
namespace {

using test::Record;
using test::TempFolder;
using test::ToolRun;

void WriteBankFolder(const TempFolder& folder) {
  std::vector<QuestionRecord> bank;
  // Six records match both the count in QUIZ.REC and the --count 6 of PrintWith. The questions
  // share their choices and the answer B, since these tests look at the sheets and not at the key.
  for (int r = 1; r <= 6; ++r)
    bank.push_back(Record({{1, "Question " + std::to_string(r)}, {5, "one"}, {6, "two"}, {7, "three"}, {10, "B"}}));
  test::WriteBank(folder, "QUIZ.FIL", bank);
  folder.Write("QUIZ.REC", " 6 \r\n");
  folder.Write("PATH.WP", "\\\r\n");
}

// Two booklets are the smallest number that shows them being handed out in turn. The caller's
// options are added after the fixed ones.
ToolRun PrintWith(const TempFolder& folder, std::vector<std::string> more) {
  std::vector<std::string> arguments = {"print", "QUIZ", "--output", "EXAM", "--heading", "Quiz", "--count", "6",
                                        "--points", "1,1,1,1", "--booklet", "1-2", "--no-grading"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return test::Tool(folder, arguments);
}

TEST(PrintClass, WritesANamedSheetAStudentInTurnThenAnUnnamedOneABooklet) {
  if (!test::HavePdftotext()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  TempFolder folder;
  WriteBankFolder(folder);
  // The list begins with a UTF-8 byte order mark, as spreadsheets often write it. The copy in
  // EXAM.CLS, checked below, has the same lines without the mark.
  folder.Write("class.csv", "\xEF\xBB\xBFName,ID,Email\r\nAnn Ek,301,a@x\r\nBo Li,302,b@x\r\nCy Ode,303,c@x\r\n");
  const ToolRun run = PrintWith(folder, {"--class", "class.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Answer sheets to scan written to " + (folder.Path() / "EXAM-sheets.pdf").string()),
            std::string::npos)
      << run.out;
  EXPECT_EQ(folder.Read("EXAM.CLS"), "Name,ID,Email\r\nAnn Ek,301,a@x\r\nBo Li,302,b@x\r\nCy Ode,303,c@x\r\n");
  const std::vector<test::PdfPage> pages = test::PdfWordBoxes(folder.Path() / "EXAM-sheets.pdf");
  // Three students and two booklets make 3 + 2 = 5 pages. This has to be an ASSERT, because the
  // page number indexes the two arrays of five below.
  ASSERT_EQ(pages.size(), 5u);
  const char* names[] = {"Name: Ann Ek", "Name: Bo Li", "Name: Cy Ode", nullptr, nullptr};
  // The booklets start again at 1 after the last: Ann gets 1, Bo 2 and Cy 1. The last two entries
  // are the unnamed sheets, which start from booklet 1 whatever Cy had.
  const char* booklets[] = {"booklet 1", "booklet 2", "booklet 1", "booklet 1", "booklet 2"};
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::string text = test::ReadingText(pages[p]);
    EXPECT_NE(text.find(std::string("EXAM ") + booklets[p]), std::string::npos) << text;
    // A null name stands for an unnamed sheet, which asks for the student number to be written in
    // instead of showing a name.
    if (names[p] != nullptr)
      EXPECT_NE(text.find(names[p]), std::string::npos) << text;
    else
      EXPECT_NE(text.find("Student number: write it in the boxes"), std::string::npos) << text;
  }
}

TEST(PrintClass, WritesOneUnnamedSheetABookletWithoutAClass) {
  if (!test::HavePdftotext()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  TempFolder folder;
  WriteBankFolder(folder);
  const ToolRun run = PrintWith(folder, {});
  ASSERT_EQ(run.status, 0) << run.err;
  // With no class, only the unnamed sheets remain: one for booklet 1 and one for booklet 2.
  EXPECT_EQ(test::PdfWordBoxes(folder.Path() / "EXAM-sheets.pdf").size(), 2u);
  EXPECT_FALSE(folder.Exists("EXAM.CLS"));
}

TEST(PrintClass, RefusesABadClassListBeforeWritingAnything) {
  TempFolder folder;
  WriteBankFolder(folder);
  folder.Write("class.csv", "id,name\r\n301,Ann\r\n301,Bo\r\n");
  const ToolRun twice = PrintWith(folder, {"--class", "class.csv"});
  EXPECT_EQ(twice.status, 1);
  EXPECT_EQ(twice.err, "kwizomatic: class.csv:3: the id \"301\" is given twice\n");
  // A list that is not there is a failure of the run, status 1, and not a usage error.
  const ToolRun missing = PrintWith(folder, {"--class", "nobody.csv"});
  EXPECT_EQ(missing.status, 1);
  // Checked after both refused runs, so a file left by either would be found. The names cover the
  // text, key and record of booklet 1 as well as the sheets and the class list.
  for (const char* name : {"EXAM1.TXT", "X1.ANS", "X1.BKL", "EXAM-sheets.pdf", "EXAM.CLS"})
    EXPECT_FALSE(folder.Exists(name)) << name;
}

}  // namespace
}  // namespace kwz
