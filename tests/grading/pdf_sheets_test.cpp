// The teacher's key, the answer sheet and the marks printed into a folder of
// PDF files: the pages read back as printed, and every X of a marks page lies
// on its letter of the answer sheet. Needs pdftotext (poppler-utils).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bank/question_record.h"
#include "grading/grade_tests.h"
#include "grading/grading_fixtures.h"
#include "grading/print_sheets.h"
#include "kernel/file_numbers.h"
#include "platform/files/file_table.h"
#include "support/pdf_text.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

namespace fs = std::filesystem;
using test::KeepingPdfPrinter;
using test::PdfWord;
using test::TestRig;

constexpr double kTolerance = test::kPdfColumn / 10;  // a tenth of a printer column
// A rig whose printer writes PDF files into its folder, on the paper its
// setting names (A4 without one).
struct PdfRig {
  TestRig rig;
  KeepingPdfPrinter printer{rig.folder.Path().string(), (rig.folder.Path() / "papersize").string()};
  Context context{Machine{rig.screen, rig.keyboard, rig.bell, rig.clock, printer, rig.files}};

  explicit PdfRig(const char* paperSetting = nullptr) {
    printer.SetWidth(132);
    if (paperSetting != nullptr) rig.folder.Write("papersize", paperSetting);
  }

  // The key and the sheet of a booklet just written.
  void PrintKeyAndSheet(const std::string& booklet, const std::vector<std::string>& answers) {
    rig.Type("Y ").Type("Y ");
    PrintSheets(context, test::BookletOf("BIOLOGY", booklet, answers));
  }

  // The marks of one filled-in sheet of the booklet.
  void GradeOneSheet(const std::string& booklet) {
    rig.Line(booklet).Line("1").Type(" ").Press(KEY_ESC);
    GradeTests(context);
  }
};

TEST(PdfSheets, TheKeyAndTheSheetReadBackAsPrinted) {
  if (!test::HavePdftotext()) GTEST_SKIP() << "no pdftotext: install poppler-utils";
  struct Case {
    const char* paperSetting;
    int linesPerPage;
  };
  for (const Case& c : {Case{"a4", 69}, Case{"letter", 63}}) {
    PdfRig r(c.paperSetting);
    r.PrintKeyAndSheet("7", test::Biology20());
    ASSERT_EQ(r.printer.files.size(), 2u);
    EXPECT_EQ(r.printer.files[0], (r.rig.folder.Path() / "7-key.pdf").string());
    EXPECT_EQ(r.printer.files[1], (r.rig.folder.Path() / "7-sheet.pdf").string());
    for (std::size_t job = 0; job < 2; ++job) {
      const auto pages = test::PdfPageLines(r.printer.files[job]);
      // A side of 62 lines is one page.
      ASSERT_EQ(pages.size(), 1u) << r.printer.files[job] << " on " << c.paperSetting;
      EXPECT_EQ(pages, test::ExpectedPageLines(r.printer.jobs[job], c.linesPerPage))
          << r.printer.files[job] << " on " << c.paperSetting;
    }
  }
}

// The word of the sheet's page under the middle of `mark`, or none.
const PdfWord* WordUnder(const std::vector<PdfWord>& sheet, const PdfWord& mark) {
  const double x = (mark.xMin + mark.xMax) / 2, y = (mark.yMin + mark.yMax) / 2;
  for (const PdfWord& w : sheet)
    if (w.xMin < x && x < w.xMax && w.yMin < y && y < w.yMax) return &w;
  return nullptr;
}

// 150 questions, the answers A to E, T and F in turn: an X in every row and
// every column group of side 1.
TEST(PdfSheets, EveryXOfTheMarksLiesOnItsLetterOfTheSheet) {
  if (!test::HavePdftotext()) GTEST_SKIP() << "no pdftotext: install poppler-utils";
  const std::string letters = "ABCDETF";
  std::vector<std::string> answers;
  for (std::size_t q = 0; q < 150; ++q) answers.push_back(std::string(1, letters[q % letters.size()]));
  PdfRig r;
  r.PrintKeyAndSheet("3", answers);
  r.GradeOneSheet("3");
  ASSERT_EQ(r.printer.files.size(), 3u);
  EXPECT_EQ(r.printer.files[2], (r.rig.folder.Path() / "3-marks-1-side1.pdf").string());

  const auto sheet = test::PdfWordBoxes(r.printer.files[1]);
  const auto marks = test::PdfWordBoxes(r.printer.files[2]);
  ASSERT_EQ(sheet.size(), 1u);
  ASSERT_EQ(marks.size(), 1u);
  ASSERT_EQ(marks[0].words.size(), 150u) << "one X for each question";
  const PdfPageFrame frame = test::FrameOfPage(sheet[0]);
  double firstRowTop = marks[0].words[0].yMin;
  for (const PdfWord& x : marks[0].words) firstRowTop = std::min(firstRowTop, x.yMin);
  for (const PdfWord& x : marks[0].words) {
    ASSERT_EQ(x.text, "X");
    // Question q of side 1 stands in row (q - 1) % 30 + 1 of column group (q - 1) / 30.
    const int row = static_cast<int>(std::lround((x.yMin - firstRowTop) / (24.0 * frame.scale))) + 1;  // rows are two lines apart
    const int group = static_cast<int>(std::lround((x.xMin - frame.left) / (test::kPdfColumn * frame.scale))) / 20;
    ASSERT_TRUE(row >= 1 && row <= 30 && group >= 0 && group < 5) << x.xMin << "," << x.yMin;
    const std::size_t q = static_cast<std::size_t>(group * 30 + row);
    const PdfWord* letter = WordUnder(sheet[0].words, x);
    ASSERT_NE(letter, nullptr) << "the X of question " << q << " is on no letter";
    EXPECT_EQ(letter->text, answers[q - 1]) << "question " << q;
    EXPECT_NEAR(x.xMin, letter->xMin, kTolerance) << "question " << q;
    EXPECT_NEAR(x.xMax, letter->xMax, kTolerance) << "question " << q;
    EXPECT_NEAR(x.yMin, letter->yMin, kTolerance) << "question " << q;
    EXPECT_NEAR(x.yMax, letter->yMax, kTolerance) << "question " << q;
  }
}

}  // namespace
}  // namespace kwz
