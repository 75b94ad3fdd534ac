/*
 * Reads a list of scans and hands the caller one record per page report, joining what was read
 * with the layout its code stands for. A page's code is parsed, planned and laid out on first
 * sight, and the outcome, good or bad, is kept for later pages with the same code. The page reader
 * gets its targets from that store, and the report step takes the layout from it again, so both
 * use the same geometry. A lock guards the store.
 */
#include "reading/sheet_scans.h"

#include <map>
#include <mutex>

#include "platform/base/failure.h"
#include "reading/scan_reader.h"
#include "reading/sheet_frame.h"

namespace kwz {

namespace {

// What the plan of each code made: its pages, or why there are none.
struct Sheets {
  // Guards both maps; a code text ends up in one of them at most.
  std::mutex lock;
  std::map<std::string, std::vector<SheetPageLayout>> pagesOf;
  std::map<std::string, std::string> refusedBecause;
};

std::string WhyNoSheetOf(const Failure& f) { return f.reason.empty() ? "no such sheet" : f.reason; }

// The reference stays good after the lock is released, because map entries do not move and none is
// erased or changed.
const SheetPageLayout& PageOfCode(Sheets& sheets, const PlanOfSheet& planOf, const std::string& text) {
  const std::optional<SheetCode> code = ParseSheetCode(text);
  if (!code) Fail(FAIL_ILLEGAL_VALUE, "a sheet's code that cannot be understood: " + text);
  std::lock_guard<std::mutex> hold(sheets.lock);
  if (auto refused = sheets.refusedBecause.find(text); refused != sheets.refusedBecause.end())
    Fail(FAIL_ILLEGAL_VALUE, refused->second);
  auto known = sheets.pagesOf.find(text);
  if (known == sheets.pagesOf.end()) {
    try {
      // Planning runs under the lock, so a code is planned once even when two threads meet it
      // together; planOf must not come back here.
      std::vector<SheetPageLayout> pages = LayOutSheet(planOf(*code));
      if (static_cast<int>(pages.size()) != code->pages)
        Fail(FAIL_ILLEGAL_VALUE, "a sheet of " + std::to_string(code->pages) + " pages whose booklet now makes " +
                                     std::to_string(pages.size()) + ": its record has changed since it was printed");
      // The same number of pages is not enough: a changed record could still move the bubbles, so
      // the code made anew must match the one read.
      if (pages[static_cast<std::size_t>(code->page - 1)].codeText != text)
        Fail(FAIL_ILLEGAL_VALUE, "a sheet whose code is not the one its booklet's record makes");
      known = sheets.pagesOf.emplace(text, std::move(pages)).first;
    } catch (const Failure& f) {
      // Remembered so that the next page with this code fails at once, without planning again.
      sheets.refusedBecause[text] = WhyNoSheetOf(f);
      throw;
    }
  }
  return known->second[static_cast<std::size_t>(code->page - 1)];
}

}  // namespace

SheetTargets TargetsOfPage(const SheetPageLayout& page) {
  SheetTargets targets;
  targets.widthMm = page.width;
  targets.heightMm = page.height;
  // The layout lists the marks top-left, top-right, bottom-left, bottom-right.
  const auto centre = [](const SheetRect& r) { return cv::Point2d(r.x + r.width / 2, r.y + r.height / 2); };
  // The last two are swapped to run clockwise, the order the transform fit pairs them in.
  targets.marksMm = {centre(page.cornerMarks[0]), centre(page.cornerMarks[1]), centre(page.cornerMarks[3]),
                     centre(page.cornerMarks[2])};
  targets.markSideMm = page.cornerMarks[0].width;
  for (const SheetBubble& b : page.bubbles) targets.marks.push_back({{b.x, b.y}, b.radius, b.square});
  return targets;
}

void ReadSheetScans(const ScanList& scans, const PlanOfSheet& planOf,
                    const std::function<void(const ScannedPage&)>& onPage, unsigned threads) {
  Sheets sheets;
  const TargetsOfCode targetsOf = [&](const std::string& text) {
    return TargetsOfPage(PageOfCode(sheets, planOf, text));
  };
  ReadScans(
      scans, targetsOf,
      [&](const ScanPageReport& report) {
        ScannedPage page;
        page.read.scan = report.file;
        page.read.scanPage = report.page;
        page.outcome = report.read.outcome;
        page.why = report.read.why;
        page.codeText = report.read.code;
        page.dotsPerInch = report.dotsPerInch;
        if (page.outcome == PageOutcome::Sheet) {
          // A page gets this outcome after its targets were found, so its code has parsed and its
          // layout is in the store.
          page.read.code = *ParseSheetCode(page.codeText);
          page.read.scanWidth = report.pictureWidth;
          page.read.scanHeight = report.pictureHeight;
          {
            // Other threads may still be adding layouts; the copy is made under the lock, which is
            // let go before onPage runs.
            std::lock_guard<std::mutex> hold(sheets.lock);
            page.layout = sheets.pagesOf.at(page.codeText)[static_cast<std::size_t>(page.read.code.page - 1)];
          }
          for (const TargetRead& t : report.read.marks) page.read.bubbles.push_back({t.verdict.state, t.verdict.reason});
          // Row by row, the order in which the matrix is rebuilt from toScan below.
          for (int i = 0; i < 9; ++i) page.read.toScan[static_cast<std::size_t>(i)] = report.read.sheetToPicture.val[i];
        }
        onPage(page);
      },
      threads);
}

cv::Point2d ScanPointOf(const PageRead& read, double xMm, double yMm) {
  return OnPicture(cv::Matx33d(read.toScan.data()), {xMm, yMm});
}

// The scan must have the pixel size it was read at, since toScan leads to those pixels.
cv::Mat UprightSheet(const cv::Mat& scan, const PageRead& read, const SheetPageLayout& page, double pixelsPerMm) {
  return SheetArea(scan, cv::Matx33d(read.toScan.data()), {0, 0, page.width, page.height}, pixelsPerMm);
}

}  // namespace kwz
