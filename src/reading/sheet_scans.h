#pragma once
// Reading the scanned answer sheets of a stack: for every page, the text of
// its code, the page of the sheet it is (laid out again from the plan the
// caller gives for its code: the reader reads no records), the state of each
// of its bubbles, and the transform from the sheet's millimetres to the
// scan's pixels, so that the scan can be marked where the sheet's bubbles
// are. A page that is no sheet, or no sheet the caller knows, says why.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "marking/page_read.h"
#include "platform/scan/scan_files.h"
#include "reading/sheet_page_reader.h"
#include "reading/sheet_targets.h"
#include "sheets/sheet_code.h"
#include "sheets/sheet_layout.h"
#include "sheets/sheet_plan.h"

namespace kwz {

// A page of the scans as the reader found it. `read` is what marking keeps
// of it (marking/page_read.h): its scan and page always, and for a sheet
// read its code, each bubble's state, the transform from the sheet's
// millimetres to the scan's pixels (as ScanPageLoader decodes the page) and
// the scan's size.
struct ScannedPage {
  PageRead read;
  PageOutcome outcome = PageOutcome::NoSheet;
  std::string why;       // a page not read: why, in a few words
  std::string codeText;  // the QR code's text, when one was read
  std::optional<SheetPageLayout> layout;  // the sheet's page, for a sheet read
  double dotsPerInch = 0;  // a PDF page's drawing resolution; 0 for a picture
};

// The plan of the sheet whose code is given (the caller finds its booklet's
// record and sets the student from the code); Fail(n, why) when there is
// none, the why becoming the page's. Called on the reading threads, one call
// at a time, once for each code.
using PlanOfSheet = std::function<SheetPlan(const SheetCode& code)>;

// Reads every page of `scans` and hands each to `onPage`, in the stack's
// order, on the calling thread. `threads` 0 uses every core (up to eight).
void ReadSheetScans(const ScanList& scans, const PlanOfSheet& planOf,
                    const std::function<void(const ScannedPage&)>& onPage, unsigned threads = 0);

// What the reader measures on a page of a sheet.
SheetTargets TargetsOfPage(const SheetPageLayout& page);

// Where the sheet's point (xMm, yMm) is on the scan, in pixels.
cv::Point2d ScanPointOf(const PageRead& read, double xMm, double yMm);

// The scan of a page read as a sheet, turned and straightened onto the
// sheet: `pixelsPerMm` pixels a millimetre, the sheet's top-left at (0, 0).
cv::Mat UprightSheet(const cv::Mat& scan, const PageRead& read, const SheetPageLayout& page, double pixelsPerMm);

}  // namespace kwz
