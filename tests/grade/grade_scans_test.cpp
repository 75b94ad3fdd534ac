// The road a class's sheets take: printed by the sheet writer with the class
// list, filled in with pens and pencils, scanned as a copier and a phone do,
// read by the scan reader and marked, down to the marks a spreadsheet opens
// and a marked copy drawn on each student's own scan.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "answer_sheets/answer_sheets_file.h"
#include "answer_sheets/sheet_booklets.h"
#include "booklet/booklet_record.h"
#include "grade/grade_command.h"
#include "grade/reader_pages.h"
#include "grading/answer_key_file.h"
#include "support/made_scans.h"
#include "support/pdf_text.h"
#include "support/test_rig.h"
#include "tools/command_line.h"

namespace kwz {
namespace {

using test::Pen;
using test::TempFolder;

constexpr double kDpi = 200;

// The stack as the marks name it: the test's folder is not the current one.
std::string Scan(const TempFolder& folder) { return (folder.Path() / "stack.pdf").string(); }

int RunWithTheReader(const ToolArguments& arguments, ToolStreams& io) {
  const std::unique_ptr<ScanPages> pages = MakeReaderPages();
  return RunGradeWith(arguments, io, *pages);
}

// What each student marks: question -> the labels filled, and how.
struct Student {
  std::string id;
  std::string name;
  std::map<int, std::vector<std::string>> marks;
  Pen pen;
  test::Spoiling spoiling;
};

TEST(GradeScans, ReadsAndMarksAClassSetFromTheSheetsItPrinted) {
  if (!test::HavePdftotext()) GTEST_SKIP() << "poppler-utils is not installed";
  TempFolder folder;
  const std::vector<Booklet> booklets = {test::SmallBooklet("EXAM1", "1"), test::SmallBooklet("EXAM2", "2")};
  for (const Booklet& b : booklets) {
    folder.Write(BookletRecordName(b.bookletNumber), BookletRecordText(b));
    folder.Write(AnswerKeyFileName(b.bookletNumber), AnswerKeyFileText(b));
  }
  folder.Write("PATH.WP", "\\\r\n");
  const std::vector<Student> students = {
      {"301", "Ann Ek", {{1, {"T"}}, {2, {"F"}}, {3, {"B"}}, {4, {"E"}}, {5, {"D"}}, {6, {"R"}}, {7, {"4"}}}, Pen::Full,
       {"copier", 0, 0.8, false, 0.6, 4, false, 0, false}},
      {"302", "Bo Li", {{1, {"F"}}, {2, {"T", "F"}}, {3, {"A"}}, {5, {"C"}}, {7, {"1"}}}, Pen::Pencil,
       {"upside down", 2, -0.5, false, 0, 3, false, 40, false}},
      {"303", "Cy Ode", {{1, {"T"}}, {3, {"B"}}, {4, {"A"}}, {6, {"R"}}, {7, {"3"}}}, Pen::Overrun,
       {"phone", 0, 0, true, 0.8, 5, true, 60, false}},
  };
  ClassList list;
  for (const Student& s : students) list.students.push_back({s.id, s.name, {}});
  const std::filesystem::path sheets = folder.Path() / "EXAM-sheets.pdf";
  WriteAnswerSheets(sheets, "EXAM", booklets, &list);
  folder.Write("EXAM.CLS", "id,name\r\n301,Ann Ek\r\n302,Bo Li\r\n303,Cy Ode\r\n");

  // Each student's page, filled in and scanned; one copier PDF of them all.
  const std::vector<SheetPlan> plans = AnswerSheetPlans("EXAM", booklets, &list);
  std::vector<cv::Mat> scanned;
  for (std::size_t i = 0; i < students.size(); ++i) {
    const SheetPageLayout layout = LayOutSheet(plans[i]).front();
    cv::Mat page = test::RenderPdfPage(sheets, static_cast<int>(i) + 1, kDpi);
    for (const SheetBubble& b : layout.bubbles) {
      const auto marked = students[i].marks.find(b.question);
      if (b.role == BubbleRole::IdDigit || marked == students[i].marks.end()) continue;
      for (const std::string& label : marked->second)
        if (label == b.label)
          test::MarkWithPen(page, kDpi, {b.x, b.y}, b.radius, b.square ? Pen::Tick : students[i].pen,
                            static_cast<std::uint32_t>(7 * i + b.question));
    }
    scanned.push_back(test::Spoil(page, students[i].spoiling, static_cast<std::uint32_t>(i + 1)));
  }
  test::WriteScannedPdf(scanned, kDpi, 60, folder.Path() / "stack.pdf");

  std::ostringstream out, err;
  const int status = RunToolAs({"grade", "EXAM", "stack.pdf"}, folder.Path(), out, err, RunWithTheReader);
  EXPECT_EQ(status, 0) << err.str() << out.str();
  EXPECT_EQ(folder.Read("EXAM-marks.csv"),
            "id,name,booklet,points,out of,percent,1,2,3,4,5,6,7,scan\r\n"
            "301,Ann Ek,1,15,15,100.0,T,F,B,E,D,R,4," + Scan(folder) + ":page 1\r\n"
            "302,Bo Li,2,1,15,6.7,F,TF,A,,C,,1," + Scan(folder) + ":page 2\r\n"
            "303,Cy Ode,1,9,15,60.0,T,,B,A,,R,3," + Scan(folder) + ":page 3\r\n")
      << err.str();
  // Each marked copy is the student's own scan, with the score at its top.
  for (const char* copy : {"301 Ann Ek.pdf", "302 Bo Li.pdf", "303 Cy Ode.pdf"}) {
    const std::filesystem::path path = folder.Path() / "EXAM-marked" / copy;
    ASSERT_TRUE(std::filesystem::exists(path)) << copy;
    const auto pages = test::PdfWordBoxes(path);
    ASSERT_EQ(pages.size(), 1u) << copy;
    EXPECT_NE(test::ReadingText(pages[0]).find("of 15 points"), std::string::npos) << test::ReadingText(pages[0]);
  }
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace kwz
