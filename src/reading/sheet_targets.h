#pragma once
// What is measured on one page of an answer sheet, in millimetres from the
// page's top-left corner: where its corner marks are, its bubbles and its
// tick boxes. Made from the sheet's layout by the caller of the reader.
#include <array>
#include <vector>

#include <opencv2/core.hpp>

namespace kwz {

// A bubble (a circle) or a tick box (a square, `radiusMm` half its side).
struct MarkTarget {
  cv::Point2d centreMm;
  double radiusMm = 0.0;
  bool square = false;
};

struct SheetTargets {
  double widthMm = 0.0;
  double heightMm = 0.0;
  std::array<cv::Point2d, 4> marksMm;  // the corner marks' centres, clockwise from the top-left one
  double markSideMm = 0.0;
  std::vector<MarkTarget> marks;
};

}  // namespace kwz
