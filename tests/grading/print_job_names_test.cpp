// Every printed side is named for what it is, so that a printer that keeps
// jobs apart (a folder of PDF files) can name its files after them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/question_record.h"
#include "grading/grade_tests.h"
#include "grading/grading_fixtures.h"
#include "grading/print_sheets.h"
#include "kernel/file_numbers.h"
#include "platform/files/file_table.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::TestRig;

// Keeps the name and the title each job had when it was delivered.
class NamingPrinter : public test::CapturePrinter {
 public:
  // One entry per delivered job, at the same index as its title, so both lists also record the
  // order of printing.
  std::vector<std::string> names;
  std::vector<std::string> titles;

 protected:
  // The name and title are read at the moment of delivery, because the next job sets its own and
  // only the last pair would be left to read after the run.
  void Deliver(const std::string& job) override {
    names.push_back(JobName());
    titles.push_back(JobTitle());
    CapturePrinter::Deliver(job);
  }
};

struct NamingRig {
  TestRig rig;
  NamingPrinter printer;
  Context context{Machine{rig.screen, rig.keyboard, rig.bell, rig.clock, printer, rig.files}};

  void PrintKeyAndSheet(const std::string& booklet, const std::vector<std::string>& answers) {
    rig.Type("Y ").Type("x").Type("Y ").Type("x");  // each pass: grading, space bar, the paper for side 2
    PrintSheets(context, test::BookletOf("CHEMISTRY", booklet, answers));
  }
};

// 151 questions are one more than a side holds, so key and sheet each get a side 2; an empty
// booklet number falls back to "test" in names and "Test" in titles.
TEST(PrintJobNames, TheKeyAndTheSheetAreNamedForTheBookletAndSide) {
  const struct {
    const char* booklet;
    std::vector<std::string> answers;
    std::vector<std::string> names;
    std::vector<std::string> titles;
  } cases[] = {
      {"12",
       test::Chemistry151(),
       {"12-key", "12-key-side2", "12-sheet", "12-sheet-side2"},
       {"Booklet 12: teacher's key", "Booklet 12: teacher's key, side 2", "Booklet 12: answer sheet",
        "Booklet 12: answer sheet, side 2"}},
      {"7", test::Biology20(), {"7-key", "7-sheet"}, {"Booklet 7: teacher's key", "Booklet 7: answer sheet"}},
      {"", test::Biology20(), {"test-key", "test-sheet"}, {"Test: teacher's key", "Test: answer sheet"}},
  };
  // A fresh rig for each case keeps the recorded names of one case out of the next.
  for (const auto& c : cases) {
    NamingRig r;
    r.PrintKeyAndSheet(c.booklet, c.answers);
    EXPECT_EQ(r.printer.names, c.names) << "booklet '" << c.booklet << "'";
    EXPECT_EQ(r.printer.titles, c.titles) << "booklet '" << c.booklet << "'";
  }
}

TEST(PrintJobNames, TheMarksAreNamedForTheBookletSheetAndSide) {
  NamingRig r;
  // The key file is written by hand, so grading is tested without printing a key first; its 151st
  // line is what calls for side 2.
  r.rig.folder.Write("X12.ANS", test::KeyFileOf(std::string(151, 'A')));
  // Booklet 12 with two sheets: side 1 of both is printed before side 2 of either, which is the
  // order of the names expected below.
  r.rig.Line("12").Line("2").Type("1").Type("2").Type("f").Type("3").Type("4").Press(KEY_ESC);
  GradeTests(r.context);
  EXPECT_EQ(r.printer.names,
            (std::vector<std::string>{"12-marks-1-side1", "12-marks-2-side1", "12-marks-1-side2", "12-marks-2-side2"}));
  EXPECT_EQ(r.printer.titles,
            (std::vector<std::string>{"Booklet 12: marks, sheet 1", "Booklet 12: marks, sheet 2",
                                      "Booklet 12: marks, sheet 1, side 2", "Booklet 12: marks, sheet 2, side 2"}));
}

}  // namespace
}  // namespace kwz
