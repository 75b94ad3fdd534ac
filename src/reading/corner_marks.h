#pragma once
// Finds the four solid black square corner marks of an answer sheet on a
// picture of it: scanned straight or turned any way, skewed, or photographed
// at an angle with the desk around the sheet and a shadow across it.
#include <array>
#include <optional>

#include <opencv2/core.hpp>

namespace kwz {

struct CornerMarks {
  // The marks' centres in the picture's pixels, in turn round the sheet
  // (clockwise as the picture shows them), the first the one nearest the
  // picture's top-left corner.
  std::array<cv::Point2d, 4> centres;
  double side = 0.0;  // a mark's side, in pixels, on average
};

// The four marks of a sheet, or nothing when the picture shows no four
// square marks at the corners of a sheet-shaped frame.
std::optional<CornerMarks> FindCornerMarks(const cv::Mat& grey);

}  // namespace kwz
