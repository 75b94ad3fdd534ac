#pragma once
// The marked copy of a student's sheet, to hand back or upload: each scanned
// page as it came in, with an X over every correct answer, a ring round every
// wrong mark, doubtful marks ringed in their own colour, and the student's
// score as text at the top. Where a page's scan can no longer be read, the
// page is drawn from its layout instead.
#include <optional>
#include <string>
#include <vector>

#include "sheets/sheet_layout.h"

namespace kwz {

// A page's pixels, 8-bit grey, row after row, perhaps smaller than the scan
// the marks' places are measured on (scanWidth by scanHeight pixels).
struct ScanImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> grey;
  int scanWidth = 0;
  int scanHeight = 0;
  // Above 0: the page straightened onto the sheet, this many pixels a
  // millimetre from its top-left corner, so that the marks go by the layout.
  double pixelsPerMm = 0;
};

enum class MarkShape { Cross, WrongRing, DoubtRing };

struct MarkOnPage {
  MarkShape shape = MarkShape::Cross;
  double x = 0;  // centre, in the page's own units (scan pixels, or millimetres of the layout)
  double y = 0;
  double radius = 0;
};

struct MarkedPage {
  std::optional<ScanImage> scan;  // none: the layout is drawn
  SheetPageLayout layout;         // the page as printed, for size and for when there is no scan
  std::vector<MarkOnPage> marks;  // in scan pixels with a scan, else in millimetres
};

// The PDF's bytes, each page on the sheet's paper with `heading` at its top.
// Failure 57 (with the reason) when cairo cannot make it.
std::string MarkedSheetPdf(const std::vector<MarkedPage>& pages, const std::string& heading);

}  // namespace kwz
