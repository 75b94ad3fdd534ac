#include "reading/paper_darkness.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

namespace kwz {

namespace {

// The paper is estimated on a picture this many times smaller: it changes
// slowly, and the large maximum filter is the costly step.
constexpr int kPaperShrink = 4;
// The faintest paper counted: a page so dark is not paper but desk.
constexpr double kDarkestPaper = 24.0;

}  // namespace

cv::Mat PaperBrightness(const cv::Mat& grey, int reach) {
  const int shrink = std::max(1, std::min(kPaperShrink, reach / 2));
  cv::Mat small;
  cv::resize(grey, small, cv::Size(std::max(1, grey.cols / shrink), std::max(1, grey.rows / shrink)), 0, 0,
             cv::INTER_AREA);
  const int r = std::max(1, reach / shrink);
  cv::Mat brightest;
  cv::dilate(small, brightest, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * r + 1, 2 * r + 1)));
  cv::blur(brightest, brightest, cv::Size(2 * r + 1, 2 * r + 1));
  cv::Mat paper;
  cv::resize(brightest, paper, grey.size(), 0, 0, cv::INTER_LINEAR);
  cv::max(paper, kDarkestPaper, paper);
  return paper;
}

cv::Mat DarknessAgainst(const cv::Mat& grey, const cv::Mat& paper) {
  cv::Mat darkness;
  cv::divide(grey, paper, darkness, 1.0, CV_32F);
  cv::subtract(1.0, darkness, darkness);
  cv::max(darkness, 0.0, darkness);
  return darkness;
}

}  // namespace kwz
