#pragma once
// An answer sheet upright in its own millimetres, each point's darkness
// measured against the sheet's paper around it and the black of its corner
// marks: 0 paper, 1 as dark as the marks. Bubbles and boxes are measured on it.
#include <array>
#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "reading/mark_verdict.h"

namespace kwz {

// The sheet is measured at this resolution (some 200 dots per inch): a 4 mm
// bubble is then 32 pixels across.
constexpr double kMeasurePixelsPerMm = 8.0;

struct SheetDarkness {
  cv::Mat relative;  // CV_32F, the sheet's top-left corner at (0, 0)
  double pixelsPerMm = kMeasurePixelsPerMm;
};

// The sheet of `widthMm` x `heightMm` from the picture, through the sheet-to-
// picture transform; its black is taken inside the marks centred at `marksMm`.
SheetDarkness MakeSheetDarkness(const cv::Mat& picture, const cv::Matx33d& sheetToPicture, double widthMm,
                                double heightMm, const std::array<cv::Point2d, 4>& marksMm, double markSideMm);

// Where the bubble drawn at `centreMm` really is on the sheet: the centre
// within a fraction of a millimetre round it at which its outline shows best
// against the paper outside it.
cv::Point2d FitBubble(const SheetDarkness& sheet, cv::Point2d centreMm, double radiusMm);

// The darkness of each point inside a bubble's or a box's outline, with the
// eighth of the circle round its middle that the point is in.
struct Inside {
  std::vector<float> tones;
  std::vector<std::uint8_t> eighths;
};
Inside InsideBubble(const SheetDarkness& sheet, cv::Point2d centreMm, double radiusMm);
Inside InsideBox(const SheetDarkness& sheet, cv::Rect2d boxMm);

// How much of `inside` is inked (darker than `inkTone`) and shaded.
MarkMeasure MeasureInside(const Inside& inside, double inkTone);

// The tone above which a point counts as ink on a page whose filled bubbles
// have the median tone `fillTone` (0 when none is filled): pencil counts
// against pencil, pen against pen.
double InkToneFor(double fillTone);

// The median of `values` (0 when empty).
double Median(std::vector<float> values);

// A point shaded at least this much is more than paper (a light pencil).
constexpr double kShadedTone = 0.18;

}  // namespace kwz
