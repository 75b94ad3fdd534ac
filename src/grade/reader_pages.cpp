#include "grade/reader_pages.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

#include "platform/base/failure.h"
#include "platform/scan/scan_files.h"
#include "platform/scan/scan_page_loader.h"
#include "reading/sheet_scans.h"

namespace kwz {
namespace {

// The marked copy holds its page at about 150 dots per inch: enough to read
// every mark, a fraction of a 600 dpi scan's bytes.
constexpr int kMostCopyWidth = 1300;

class ReaderPages : public ScanPages {
 public:
  void Read(const std::string& scan, const PlanOfCode& planOf,
            const std::function<void(ScanPageOutcome)>& take) override {
    const ScanList list = ListScans({scan});
    for (const ScanProblem& problem : list.problems)
      take({std::nullopt, problem.where + ": " + problem.why + ": passed over", true});
    const PlanOfSheet planOfSheet = [&planOf](const SheetCode& code) {
      PlanOfCodeAnswer answer = planOf(code);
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

  std::optional<ScanImage> Image(const std::string& scan, int page) override {
    try {
      const ScanList list = ListScans({scan});
      if (list.files.size() != 1 || page < 1 || page > list.files.front().pages) return std::nullopt;
      const ScanPicture picture = loader_.Load(list.files.front(), page);
      cv::Mat grey = picture.grey;
      ScanImage image;
      image.scanWidth = grey.cols;
      image.scanHeight = grey.rows;
      if (grey.cols > kMostCopyWidth) {
        cv::Mat smaller;
        const double f = static_cast<double>(kMostCopyWidth) / grey.cols;
        cv::resize(grey, smaller, cv::Size(), f, f, cv::INTER_AREA);
        grey = smaller;
      }
      if (!grey.isContinuous()) grey = grey.clone();
      image.width = grey.cols;
      image.height = grey.rows;
      image.grey.assign(grey.data, grey.data + static_cast<std::size_t>(grey.cols) * grey.rows);
      return image;
    } catch (const Failure&) {
      return std::nullopt;
    }
  }

 private:
  ScanPageLoader loader_;
};

}  // namespace

std::unique_ptr<ScanPages> MakeReaderPages() { return std::make_unique<ReaderPages>(); }

}  // namespace kwz
