#include "grade/reader_pages.h"

namespace kwz {
namespace {

// Until the reading library is built in, every scan is named and passed over;
// the reads kept are marked again all the same (--again).
class UnreadPages : public ScanPages {
 public:
  void Read(const std::string& scan, const LayoutOfCode&, const std::function<void(ScanPageOutcome)>& take) override {
    take({std::nullopt, scan + ": the scan reader is not in this build: passed over", true});
  }
  std::optional<ScanImage> Image(const std::string&, int) override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<ScanPages> MakeReaderPages() { return std::make_unique<UnreadPages>(); }

}  // namespace kwz
