#pragma once
// What grading asks of the scan reader: the pages of a scanned file (a PDF,
// an image, a folder of them) read one at a time, each as the PageRead of
// an answer sheet or as a note of why it was passed over; and a page's image
// again, to draw the marked copy on. The reader lays out each page it finds
// from the plan `planOf` gives for the page's code.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "marking/page_read.h"
#include "platform/paper/marked_pdf.h"
#include "sheets/sheet_layout.h"
#include "sheets/sheet_plan.h"

namespace kwz {

struct ScanPageOutcome {
  std::optional<PageRead> read;  // a sheet's page, read
  std::string note;              // else what it was ("a.pdf:page 3: no answer sheet: passed over")
  bool passedOver = false;       // a page that counts against a clean run (a blank back does not)
};

// The plan of the sheet a code names, with why there is none when the code
// names no booklet of the test (the reader passes such a page over, saying so).
struct PlanOfCodeAnswer {
  std::optional<SheetPlan> plan;
  std::string why;
};
using PlanOfCode = std::function<PlanOfCodeAnswer(const SheetCode&)>;

class ScanPages {
 public:
  virtual ~ScanPages() = default;
  virtual void Read(const std::string& scan, const PlanOfCode& planOf,
                    const std::function<void(ScanPageOutcome)>& take) = 0;
  // The picture of the page `read` was read from, or none when it can no
  // longer be read: straightened onto the sheet (ScanImage::pixelsPerMm) or
  // as scanned.
  virtual std::optional<ScanImage> Image(const PageRead& read, const SheetPageLayout& layout) = 0;
};

}  // namespace kwz
