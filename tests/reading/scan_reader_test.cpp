// Reading a stack of scans: a copier's PDF with blank backs, another
// program's page and a sheet of another test among the sheets, a
// black-and-white TIFF, a file that is no scan; every page reported in the
// stack's order, each told apart.
#include "reading/sheet_scans.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "platform/base/failure.h"
#include "platform/scan/scan_page_loader.h"
#include "support/scan_sheet.h"
#include "support/made_scans.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::Pen;

constexpr double kDpi = 150;

cv::Mat PageOfText(bool withCode) {
  cv::Mat page(1754, 1240, CV_8U, cv::Scalar(245));
  for (int line = 0; line < 30; ++line)
    cv::putText(page, "Minutes of the staff meeting, item " + std::to_string(line), {120, 200 + 45 * line},
                cv::FONT_HERSHEY_SIMPLEX, 0.9, 30, 2);
  if (withCode) {
    cv::Mat modules;
    cv::QRCodeEncoder::create()->encode("https://example.org/ticket/42", modules);
    cv::Mat code;
    cv::resize(modules, code, cv::Size(), 8, 8, cv::INTER_NEAREST);
    code.copyTo(page(cv::Rect(900, 1450, code.cols, code.rows)));
  }
  return page;
}

// The sheets of test HIST, booklet 1 (ten questions A to D), and of another
// test the caller does not know.
struct Stack {
  Stack() {
    ours = LayOutSheet(test::LettersPlan("HIST", "1", 10, {"A", "B", "C", "D"})).at(0);
    other = LayOutSheet(test::LettersPlan("MATHS", "1", 10, {"A", "B", "C", "D"})).at(0);
    test::WriteSheetPdf({ours}, folder.Path() / "ours.pdf");
    test::WriteSheetPdf({other}, folder.Path() / "other.pdf");
  }
  cv::Mat Sheet(const SheetPageLayout& sheet, const std::string& pdf, const std::string& letterOfQuestion1) const {
    cv::Mat page = test::RenderPdfPage(folder.Path() / pdf, 1, kDpi);
    const SheetBubble& b = sheet.bubbles[test::BubbleOf(sheet, 1, letterOfQuestion1)];
    test::MarkWithPen(page, kDpi, {b.x, b.y}, b.radius, Pen::Full, 3);
    return page;
  }
  SheetPlan PlanOf(const SheetCode& code) {
    ++plansAsked;
    if (code.testName == "HIST") return test::LettersPlan("HIST", "1", 10, {"A", "B", "C", "D"});
    Fail(FAIL_FILE_NOT_FOUND, "a sheet of another test");
  }
  test::TempFolder folder;
  SheetPageLayout ours, other;
  int plansAsked = 0;
};

// The back of a duplex scan: blank, the front showing through faintly, mirrored.
cv::Mat BackOf(const cv::Mat& front) {
  cv::Mat back;
  cv::flip(front, back, 1);
  back.convertTo(back, CV_8U, 0.1, 247 - 0.1 * 255);
  return back;
}

TEST(ScanReader, ReportsEveryPageOfTheStackInOrderEachToldApart) {
  Stack stack;
  const cv::Mat blank = BackOf(stack.Sheet(stack.ours, "ours.pdf", "A"));
  std::vector<cv::Mat> copier = {stack.Sheet(stack.ours, "ours.pdf", "B"), blank,
                                 test::Spoil(stack.Sheet(stack.ours, "ours.pdf", "D"), {"", 2}, 1), PageOfText(true),
                                 PageOfText(false), stack.Sheet(stack.other, "other.pdf", "A")};
  test::WriteScannedPdf(copier, kDpi, 50, stack.folder.Path() / "copier.pdf");
  test::WriteBlackAndWhiteTiff({stack.Sheet(stack.ours, "ours.pdf", "C"), blank}, stack.folder.Path() / "bw.tif");
  stack.folder.Write("notes.txt", "not a scan");
  const ScanList scans = ListScans({(stack.folder.Path() / "copier.pdf").string(),
                                    (stack.folder.Path() / "notes.txt").string(),
                                    (stack.folder.Path() / "bw.tif").string()});
  ASSERT_EQ(scans.problems.size(), 1u);
  EXPECT_EQ(scans.problems[0].where, (stack.folder.Path() / "notes.txt").string());

  // The pages as the reader decodes them, to look at where it says the sheet is.
  std::vector<cv::Mat> scanned;
  {
    ScanPageLoader loader;
    for (const ScanFile& f : scans.files)
      for (int page = 1; page <= f.pages; ++page) scanned.push_back(loader.Load(f, page).grey);
  }
  std::vector<ScannedPage> reads;
  ReadSheetScans(scans, [&](const SheetCode& code) { return stack.PlanOf(code); },
                 [&](const ScannedPage& r) { reads.push_back(r); }, 3);
  struct Expected {
    int page;
    PageOutcome outcome;
    std::string filled;  // question 1's filled letter on a sheet read
  };
  const std::vector<Expected> expected = {
      {1, PageOutcome::Sheet, "B"},     {2, PageOutcome::Blank, ""},   {3, PageOutcome::Sheet, "D"},
      {4, PageOutcome::OtherCode, ""},  {5, PageOutcome::NoSheet, ""}, {6, PageOutcome::Unreadable, ""},
      {1, PageOutcome::Sheet, "C"},     {2, PageOutcome::Blank, ""}};
  ASSERT_EQ(reads.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ScannedPage& r = reads[i];
    SCOPED_TRACE(PlaceOf(r.read) + ": " + r.why);
    EXPECT_EQ(r.read.scan, scans.files[i < 6 ? 0 : 1].path);
    EXPECT_EQ(r.read.scanPage, expected[i].page);
    EXPECT_EQ(r.outcome, expected[i].outcome);
    if (expected[i].outcome != PageOutcome::Sheet) continue;
    ASSERT_TRUE(r.layout);
    EXPECT_EQ(r.codeText, stack.ours.codeText);
    EXPECT_EQ(r.read.code.testName, "HIST");
    ASSERT_EQ(r.read.bubbles.size(), r.layout->bubbles.size());
    for (std::size_t b = 0; b < r.read.bubbles.size(); ++b) {
      const SheetBubble& drawn = r.layout->bubbles[b];
      const bool filled = drawn.role == BubbleRole::Answer && drawn.question == 1 && drawn.label == expected[i].filled;
      EXPECT_EQ(r.read.bubbles[b].state, filled ? MarkState::Filled : MarkState::Empty)
          << "question " << drawn.question << " " << drawn.label;
    }
    // The transform puts the sheet on the scan where it is: the middle of
    // the top-left corner mark is dark there.
    const cv::Point2d mark = ScanPointOf(r.read, stack.ours.cornerMarks[0].x + 3.5, stack.ours.cornerMarks[0].y + 3.5);
    ASSERT_EQ(r.read.scanWidth, scanned[i].cols);
    ASSERT_EQ(r.read.scanHeight, scanned[i].rows);
    EXPECT_LT(scanned[i].at<uchar>(cv::Point(static_cast<int>(mark.x), static_cast<int>(mark.y))), 80);
    // And straightened onto the sheet, the mark is where the layout has it.
    const cv::Mat upright = UprightSheet(scanned[i], r.read, *r.layout, 4);
    EXPECT_LT(upright.at<uchar>(cv::Point(4 * 11, 4 * 11)), 80);
    EXPECT_GT(upright.at<uchar>(cv::Point(4 * 4, 4 * 4)), 170);
  }
  EXPECT_EQ(reads[3].codeText, "https://example.org/ticket/42");
  EXPECT_EQ(reads[5].codeText, stack.other.codeText);
  EXPECT_EQ(reads[5].why, "a sheet of another test");
  EXPECT_EQ(reads[0].dotsPerInch, kPdfPageDotsPerInch);
  EXPECT_EQ(reads[6].dotsPerInch, 0.0);
  // One plan a sheet's code, however many of its pages come.
  EXPECT_EQ(stack.plansAsked, 2);
}

TEST(ScanReader, ReadsEachPageOfASheetOfSeveralPagesByItsOwnLayout) {
  test::TempFolder folder;
  SheetPlan plan = test::LettersPlan("LONG", "2", 70, {"T", "F"});
  plan.paper = SheetPaper::Letter;
  const std::vector<SheetPageLayout> pages = LayOutSheet(plan);
  ASSERT_EQ(pages.size(), 2u);
  test::WriteSheetPdf(pages, folder.Path() / "long.pdf");
  const int last = pages[1].questions.back();
  cv::Mat second = test::RenderPdfPage(folder.Path() / "long.pdf", 2, kDpi);
  const SheetBubble& b = pages[1].bubbles[test::BubbleOf(pages[1], last, "F")];
  test::MarkWithPen(second, kDpi, {b.x, b.y}, b.radius, Pen::Pencil, 5);
  test::WriteScannedPdf({second}, kDpi, 60, folder.Path() / "scan.pdf");
  // A stack where the same sheet's record now lays out other pages: reprinted since.
  SheetPlan changed = plan;
  changed.questions.resize(20);
  std::vector<ScannedPage> reads;
  for (const SheetPlan* given : std::vector<const SheetPlan*>{&plan, &changed})
    ReadSheetScans(ListScans({(folder.Path() / "scan.pdf").string()}), [&](const SheetCode&) { return *given; },
                   [&](const ScannedPage& r) { reads.push_back(r); });
  ASSERT_EQ(reads.size(), 2u);
  ASSERT_EQ(reads[0].outcome, PageOutcome::Sheet) << reads[0].why;
  EXPECT_EQ(reads[0].read.code.page, 2);
  EXPECT_EQ(reads[0].layout->questions, pages[1].questions);
  for (std::size_t i = 0; i < reads[0].read.bubbles.size(); ++i)
    EXPECT_EQ(reads[0].read.bubbles[i].state, i == test::BubbleOf(pages[1], last, "F") ? MarkState::Filled : MarkState::Empty)
        << "bubble " << i;
  EXPECT_EQ(reads[1].outcome, PageOutcome::Unreadable);
  EXPECT_NE(reads[1].why.find("changed since it was printed"), std::string::npos) << reads[1].why;
}

TEST(ScanReader, StopsItsThreadsAndPassesOnTheCallersFailure) {
  Stack stack;
  const cv::Mat blank(400, 300, CV_8U, cv::Scalar(250));
  test::WriteScannedPdf(std::vector<cv::Mat>(8, blank), 40, 60, stack.folder.Path() / "blanks.pdf");
  const ScanList scans = ListScans({(stack.folder.Path() / "blanks.pdf").string()});
  int seen = 0;
  EXPECT_EQ(test::FailureNumberOf([&] {
              ReadSheetScans(scans, [&](const SheetCode& code) { return stack.PlanOf(code); },
                        [&](const ScannedPage&) {
                          if (++seen == 2) Fail(FAIL_DISK_FULL, "the marks cannot be written");
                        },
                        4);
            }),
            FAIL_DISK_FULL);
  EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace kwz
