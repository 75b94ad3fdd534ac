// Reading a stack of scans: a copier's PDF with blank backs, another
// program's page and a sheet of another test among the sheets, a
// black-and-white TIFF, a file that is no scan; every page reported in the
// stack's order, each told apart.
#include "reading/scan_reader.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "platform/base/failure.h"
#include "platform/scan/scan_page_loader.h"
#include "support/drawn_sheet.h"
#include "support/made_scans.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::Pen;

constexpr double kDpi = 150;
constexpr char kOurs[] = "KWZ1|HIST|1|1/1||6";
constexpr char kOtherTest[] = "KWZ1|MATHS|1|1/1||6";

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

struct Stack {
  Stack() {
    ours = test::StandInSheet(kOurs, 10, 4, 0);
    other = test::StandInSheet(kOtherTest, 10, 4, 0);
    test::WriteSheetPdf(ours, folder.Path() / "ours.pdf");
    test::WriteSheetPdf(other, folder.Path() / "other.pdf");
  }
  cv::Mat Sheet(const test::DrawnSheet& sheet, const std::string& pdf, char letterOfQuestion1) const {
    cv::Mat page = test::RenderPdfPage(folder.Path() / pdf, 1, kDpi);
    const BubbleTarget& b = sheet.targets.bubbles[test::BubbleOf(sheet, 1, letterOfQuestion1)];
    test::MarkWithPen(page, kDpi, b.centreMm, b.radiusMm, Pen::Full, 3);
    return page;
  }
  SheetTargets TargetsOf(const std::string& code) const {
    if (code == kOurs) return ours.targets;
    Fail(FAIL_FILE_NOT_FOUND, "a sheet of another test");
  }
  test::TempFolder folder;
  test::DrawnSheet ours, other;
};

TEST(ScanReader, ReportsEveryPageOfTheStackInOrderEachToldApart) {
  Stack stack;
  const cv::Mat blank(1754, 1240, CV_8U, cv::Scalar(247));
  std::vector<cv::Mat> copier = {stack.Sheet(stack.ours, "ours.pdf", 'B'), blank,
                                 test::Spoil(stack.Sheet(stack.ours, "ours.pdf", 'D'), {"", 2}, 1), PageOfText(true),
                                 PageOfText(false), stack.Sheet(stack.other, "other.pdf", 'A')};
  test::WriteScannedPdf(copier, kDpi, 50, stack.folder.Path() / "copier.pdf");
  test::WriteBlackAndWhiteTiff({stack.Sheet(stack.ours, "ours.pdf", 'C'), blank}, stack.folder.Path() / "bw.tif");
  stack.folder.Write("notes.txt", "not a scan");
  const ScanList scans = ListScans({(stack.folder.Path() / "copier.pdf").string(),
                                    (stack.folder.Path() / "notes.txt").string(),
                                    (stack.folder.Path() / "bw.tif").string()});
  ASSERT_EQ(scans.problems.size(), 1u);
  EXPECT_EQ(scans.problems[0].where, (stack.folder.Path() / "notes.txt").string());

  std::vector<ScanPageReport> reports;
  ReadScans(scans, [&](const std::string& code) { return stack.TargetsOf(code); },
            [&](const ScanPageReport& r) { reports.push_back(r); }, 3);
  struct Expected {
    int page;
    PageOutcome outcome;
    char filled;  // question 1's filled letter on a sheet read
  };
  const std::vector<Expected> expected = {
      {1, PageOutcome::Sheet, 'B'},     {2, PageOutcome::Blank, 0},   {3, PageOutcome::Sheet, 'D'},
      {4, PageOutcome::OtherCode, 0},   {5, PageOutcome::NoSheet, 0}, {6, PageOutcome::Unreadable, 0},
      {1, PageOutcome::Sheet, 'C'},     {2, PageOutcome::Blank, 0}};
  ASSERT_EQ(reports.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ScanPageReport& r = reports[i];
    SCOPED_TRACE(r.file + ":page " + std::to_string(r.page) + ": " + r.read.why);
    EXPECT_EQ(r.file, scans.files[i < 6 ? 0 : 1].path);
    EXPECT_EQ(r.page, expected[i].page);
    EXPECT_EQ(r.read.outcome, expected[i].outcome);
    if (expected[i].outcome != PageOutcome::Sheet) continue;
    for (std::size_t b = 0; b < r.read.bubbles.size(); ++b) {
      const test::DrawnBubble& drawn = stack.ours.bubbles[b];
      const bool filled = drawn.question == 1 && drawn.letter == expected[i].filled;
      EXPECT_EQ(r.read.bubbles[b].verdict.state, filled ? MarkState::Filled : MarkState::Empty)
          << "question " << drawn.question << " " << drawn.letter;
    }
  }
  EXPECT_EQ(reports[3].read.code, "https://example.org/ticket/42");
  EXPECT_EQ(reports[5].read.code, kOtherTest);
  EXPECT_EQ(reports[5].read.why, "a sheet of another test");
  EXPECT_EQ(reports[0].dotsPerInch, kPdfPageDotsPerInch);
  EXPECT_EQ(reports[6].dotsPerInch, 0.0);
}

TEST(ScanReader, StopsItsThreadsAndPassesOnTheCallersFailure) {
  Stack stack;
  const cv::Mat blank(400, 300, CV_8U, cv::Scalar(250));
  test::WriteScannedPdf(std::vector<cv::Mat>(8, blank), 40, 60, stack.folder.Path() / "blanks.pdf");
  const ScanList scans = ListScans({(stack.folder.Path() / "blanks.pdf").string()});
  int seen = 0;
  EXPECT_EQ(test::FailureNumberOf([&] {
              ReadScans(scans, [&](const std::string& code) { return stack.TargetsOf(code); },
                        [&](const ScanPageReport&) {
                          if (++seen == 2) Fail(FAIL_DISK_FULL, "the marks cannot be written");
                        },
                        4);
            }),
            FAIL_DISK_FULL);
  EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace kwz
