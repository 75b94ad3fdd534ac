/*
 * Serves ScanPages from the scan reading library. Read turns listing problems and page outcomes
 * into calls of take, made while it runs. Image later loads a single page again from the place its
 * PageRead recorded, and gives no image when that page no longer matches.
 */
#include "grade/reader_pages.h"

#include <algorithm>


#include "platform/base/failure.h"
#include "platform/scan/scan_files.h"
#include "platform/scan/scan_page_loader.h"
#include "reading/sheet_scans.h"

namespace kwz {
namespace {

// The marked copy holds its page at 150 dots per inch: enough to read every
// mark, a fraction of a 600 dpi scan's bytes.
constexpr double kCopyPixelsPerMm = 150 / 25.4;

class ReaderPages : public ScanPages {
 public:
  void Read(const std::string& scan, const PlanOfCode& planOf,
            const std::function<void(ScanPageOutcome)>& take) override {
    const ScanList list = ListScans({scan});
    // Problems found while listing are handed on before any page is read, and count against a
    // clean run.
    for (const ScanProblem& problem : list.problems)
      take({std::nullopt, problem.where + ": " + problem.why + ": passed over", true});
    const PlanOfSheet planOfSheet = [&planOf](const SheetCode& code) {
      PlanOfCodeAnswer answer = planOf(code);
      // The callback must return a plan, so a code without one leaves by a failure that carries
      // the reason.
      if (!answer.plan) Fail(FAIL_ILLEGAL_VALUE, answer.why);
      return std::move(*answer.plan);
    };
    ReadSheetScans(list, planOfSheet, [&take](const ScannedPage& page) {
      switch (page.outcome) {
        case PageOutcome::Sheet: take({page.read, "", false}); return;
        case PageOutcome::Blank: return;  // the blank back of a duplex scan
        case PageOutcome::NoSheet:
        case PageOutcome::OtherCode:
        case PageOutcome::Unreadable:
          take({std::nullopt, PlaceOf(page.read) + ": " + page.why + ": passed over", true});
          return;
      }
    });
  }

  std::optional<ScanImage> Image(const PageRead& read, const SheetPageLayout& layout) override {
    try {
      const ScanList list = ListScans({read.scan});
      // Page numbers start at 1, and the path must still list as exactly one file.
      if (list.files.size() != 1 || read.scanPage < 1 || read.scanPage > list.files.front().pages)
        return std::nullopt;
      const ScanPicture picture = loader_.Load(list.files.front(), read.scanPage);
      // The read's positions hold only for a picture of the same pixel size, so a rescan at
      // another resolution is refused.
      if (picture.grey.cols != read.scanWidth || picture.grey.rows != read.scanHeight) return std::nullopt;
      // Upright and straight whatever way the page went through the scanner.
      cv::Mat sheet = UprightSheet(picture.grey, read, layout, kCopyPixelsPerMm);
      if (sheet.type() != CV_8UC1 || sheet.empty()) return std::nullopt;
      // The assign below copies one unbroken run of cols times rows bytes; clone packs rows that
      // have gaps between them.
      if (!sheet.isContinuous()) sheet = sheet.clone();
      ScanImage image;
      image.width = image.scanWidth = sheet.cols;
      image.height = image.scanHeight = sheet.rows;
      // A scale above 0 tells MarkedCopyOf to multiply layout positions by it instead of mapping
      // them through toScan.
      image.pixelsPerMm = kCopyPixelsPerMm;
      image.grey.assign(sheet.data, sheet.data + static_cast<std::size_t>(sheet.cols) * sheet.rows);
      return image;
    } catch (const Failure&) {
      // A page that fails to load costs only its image: MarkedCopyOf then sets fromLayout and goes
      // on.
      return std::nullopt;
    }
  }

 private:
  ScanPageLoader loader_;
};

}  // namespace

std::unique_ptr<ScanPages> MakeReaderPages() { return std::make_unique<ReaderPages>(); }

}  // namespace kwz
