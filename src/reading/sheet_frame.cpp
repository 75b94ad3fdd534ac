/*
 * Works out how millimetres on a sheet map to pixels of a picture, by fitting perspective
 * transforms through the four corner marks. The marks' side lengths suggest a paper size, which
 * gives two candidate transforms half a turn apart. Once one is chosen, it is refitted to the
 * sheet's real size. Points and whole areas are then carried across by the same matrix.
 */
#include "reading/sheet_frame.h"

#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

namespace kwz {

namespace {

constexpr double kMarkSideMm = 7.0;
constexpr double kMarkOuterCornerMm = 8.0;
constexpr double kA4WidthMm = 210.0, kA4HeightMm = 297.0;
constexpr double kLetterWidthMm = 215.9, kLetterHeightMm = 279.4;

double Distance(cv::Point2d a, cv::Point2d b) { return std::hypot(a.x - b.x, a.y - b.y); }

cv::Matx33d Fit(const std::array<cv::Point2d, 4>& from, const std::array<cv::Point2d, 4>& to) {
  std::vector<cv::Point2f> a, b;
  for (int i = 0; i < 4; ++i) {
    a.emplace_back(static_cast<float>(from[i].x), static_cast<float>(from[i].y));
    b.emplace_back(static_cast<float>(to[i].x), static_cast<float>(to[i].y));
  }
  return cv::Matx33d(cv::getPerspectiveTransform(a, b));
}

// The marks in the order that puts the sheet's top-left mark first.
std::array<cv::Point2d, 4> From(const CornerMarks& marks, int first) {
  std::array<cv::Point2d, 4> turned;
  // Going round in the same direction turns the sheet but never mirrors it: first 3 gives marks 3,
  // 0, 1, 2.
  for (int i = 0; i < 4; ++i) turned[i] = marks.centres[(first + i) % 4];
  return turned;
}

}  // namespace

MarkFrame StandardMarkFrame(double widthMm, double heightMm) {
  const double in = kMarkOuterCornerMm + kMarkSideMm / 2;
  return {widthMm, heightMm, {{{in, in}, {widthMm - in, in}, {widthMm - in, heightMm - in}, {in, heightMm - in}}}};
}

MarkFrame LikelyMarkFrame(const CornerMarks& marks) {
  const auto& c = marks.centres;
  const double a = Distance(c[0], c[1]) + Distance(c[2], c[3]);
  const double b = Distance(c[1], c[2]) + Distance(c[3], c[0]);
  // Long over short, so a sheet lying sideways compares the same. Between the mark centres A4
  // gives 274 / 187 = 1.465 and Letter 256.4 / 192.9 = 1.329, so 1.42 is taken as A4.
  const double aspect = std::max(a, b) / std::min(a, b);
  const MarkFrame a4 = StandardMarkFrame(kA4WidthMm, kA4HeightMm);
  const MarkFrame letter = StandardMarkFrame(kLetterWidthMm, kLetterHeightMm);
  auto aspectOf = [](const MarkFrame& f) {
    return (f.centresMm[3].y - f.centresMm[0].y) / (f.centresMm[1].x - f.centresMm[0].x);
  };
  return std::abs(aspect - aspectOf(a4)) <= std::abs(aspect - aspectOf(letter)) ? a4 : letter;
}

std::array<cv::Matx33d, 2> SheetTransforms(const CornerMarks& marks, const MarkFrame& frame) {
  const auto& c = marks.centres;
  // The sheet's top side is a short one.
  const bool firstSideShort = Distance(c[0], c[1]) + Distance(c[2], c[3]) < Distance(c[1], c[2]) + Distance(c[3], c[0]);
  const int first = firstSideShort ? 0 : 1;
  return {Fit(frame.centresMm, From(marks, first)), Fit(frame.centresMm, From(marks, first + 2))};
}

cv::Matx33d RefitTransform(const CornerMarks& marks, const cv::Matx33d& chosen, const MarkFrame& frame) {
  // The picture's mark nearest where the chosen transform puts the top-left mark comes first.
  const cv::Point2d topLeft = OnPicture(chosen, {frame.widthMm * 0.05, frame.heightMm * 0.04});
  // The chosen transform serves just to tell which mark is top-left; the fit itself is made anew
  // from all four marks, so a frame of another size keeps the same way up.
  int first = 0;
  for (int i = 1; i < 4; ++i)
    if (Distance(marks.centres[i], topLeft) < Distance(marks.centres[first], topLeft)) first = i;
  return Fit(frame.centresMm, From(marks, first));
}

cv::Point2d OnPicture(const cv::Matx33d& h, cv::Point2d mm) {
  const cv::Vec3d p = h * cv::Vec3d(mm.x, mm.y, 1.0);
  // Dividing by the third coordinate gives the perspective; without it a tilted sheet's points
  // would land in the wrong place.
  return {p[0] / p[2], p[1] / p[2]};
}

cv::Mat SheetArea(const cv::Mat& picture, const cv::Matx33d& sheetToPicture, cv::Rect2d areaMm, double pixelsPerMm) {
  // Output pixel (u, v) is the sheet point (x + u / s, y + v / s).
  const cv::Matx33d areaToSheet(1 / pixelsPerMm, 0, areaMm.x, 0, 1 / pixelsPerMm, areaMm.y, 0, 0, 1);
  const cv::Size size(static_cast<int>(std::lround(areaMm.width * pixelsPerMm)),
                      static_cast<int>(std::lround(areaMm.height * pixelsPerMm)));
  cv::Mat area;
  // The matrix already leads from output to picture, so the inverse flag stops OpenCV inverting
  // it. Beyond the picture the edge pixels repeat, as a black border would look like ink.
  cv::warpPerspective(picture, area, cv::Mat(sheetToPicture * areaToSheet), size,
                      cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
  return area;
}

}  // namespace kwz
