#pragma once
// How dark each point of a page is against the paper around it: 0 on the
// paper, 1 where the ink is as dark as the page's black. The paper's own
// brightness is taken locally (the brightest nearby), so a shadow across the
// page or a grey copier background is paper too.
#include <opencv2/core.hpp>

namespace kwz {

// The paper's brightness at each pixel of `grey`: the brightest within
// `reach` pixels, smoothed. Ink features smaller than `reach` vanish in it.
cv::Mat PaperBrightness(const cv::Mat& grey, int reach);

// 1 - grey / paper, as CV_32F (0 paper, towards 1 for black ink).
cv::Mat DarknessAgainst(const cv::Mat& grey, const cv::Mat& paper);

}  // namespace kwz
