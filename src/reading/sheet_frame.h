#pragma once
// From the four corner marks found on a picture to the sheet's own frame:
// the transform from millimetres on the sheet (from its top-left corner) to
// the picture's pixels, for each way up the marks allow.
#include <array>

#include <opencv2/core.hpp>

#include "reading/corner_marks.h"

namespace kwz {

// Where the marks' centres are on the sheet, in millimetres, clockwise from
// the top-left one, and the sheet's size.
struct MarkFrame {
  double widthMm = 0.0;
  double heightMm = 0.0;
  std::array<cv::Point2d, 4> centresMm;
};

// A sheet's mark centres on a page of the size given: the marks are 7 mm
// squares whose outer corners are 8 mm from the page's edges.
MarkFrame StandardMarkFrame(double widthMm, double heightMm);

// The sheet's frame whose shape is nearest the marks': A4 or Letter.
MarkFrame LikelyMarkFrame(const CornerMarks& marks);

// The two transforms (sheet millimetres to picture pixels) that put the
// sheet upright on the marks: the sheet the right way up or turned half
// round. Four identical marks cannot tell these apart; the code can.
std::array<cv::Matx33d, 2> SheetTransforms(const CornerMarks& marks, const MarkFrame& frame);

// The transform with the mark centres of `frame` put on the picture's marks
// in the order `of` has them (the one of SheetTransforms chosen, refitted to
// the sheet's real size).
cv::Matx33d RefitTransform(const CornerMarks& marks, const cv::Matx33d& chosen, const MarkFrame& frame);

// The point of the picture that a point of the sheet falls on.
cv::Point2d OnPicture(const cv::Matx33d& sheetToPicture, cv::Point2d mm);

// The part `areaMm` of the sheet, upright, as a picture of `pixelsPerMm`.
cv::Mat SheetArea(const cv::Mat& picture, const cv::Matx33d& sheetToPicture, cv::Rect2d areaMm, double pixelsPerMm);

}  // namespace kwz
