#include "reading/corner_marks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "reading/paper_darkness.h"

namespace kwz {

namespace {

// The marks are looked for on a copy whose shorter side is about this long:
// a 7 mm mark is then some 30 pixels on a full-page scan.
constexpr double kSearchShortSide = 1000.0;
// The paper is the brightest within this part of the shorter side: more than
// a mark, so that a mark is ink against paper.
constexpr double kPaperReach = 1.0 / 15.0;
// A point is ink when it is darker than this part of the paper around it.
constexpr double kInkBelowPaper = 0.55;
// A mark's side against the picture's shorter side: from a page far off in a
// photograph to a page filling the picture.
constexpr double kSmallestMark = 1.0 / 110.0;
constexpr double kLargestMark = 1.0 / 12.0;
// How square a mark must look: a circle (a filled bubble) fills 0.79 of the
// rectangle round it, a square nearly all of it.
constexpr double kSquareFill = 0.86;
constexpr double kMostMarkElongation = 1.6;
// The frame of the marks: the long side against the short one (A4 1.47,
// Letter 1.33, foreshortened in a photograph), each mark against the short side.
constexpr double kLeastFrameAspect = 1.12;
constexpr double kMostFrameAspect = 1.85;
constexpr double kLeastMarkToFrame = 0.018;
constexpr double kMostMarkToFrame = 0.075;
// The most that perspective may shrink one mark or side against its peer.
constexpr double kMostPerspective = 1.7;
constexpr double kLeastCornerCosine = -0.6;  // corners between about 53 and 127 degrees
constexpr std::size_t kMostCandidates = 28;

struct Candidate {
  cv::Point2d centre;
  double side = 0.0;
};

std::vector<Candidate> SquareBlobs(const cv::Mat& ink, double shortSide) {
  std::vector<std::vector<cv::Point>> contours;
  cv::findContours(ink, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
  const double least = std::pow(shortSide * kSmallestMark, 2), most = std::pow(shortSide * kLargestMark, 2);
  std::vector<Candidate> found;
  for (const std::vector<cv::Point>& contour : contours) {
    const double area = cv::contourArea(contour);
    if (area < least || area > most) continue;
    const cv::RotatedRect box = cv::minAreaRect(contour);
    const double w = box.size.width, h = box.size.height;
    if (w <= 0 || h <= 0 || std::max(w, h) / std::min(w, h) > kMostMarkElongation) continue;
    if (area / (w * h) < kSquareFill) continue;
    std::vector<cv::Point> corners;
    cv::approxPolyDP(contour, corners, 0.06 * cv::arcLength(contour, true), true);
    if (corners.size() != 4 || !cv::isContourConvex(corners)) continue;
    // Solid: a hole's outline (white inside a dark frame) has the shape but not the ink.
    const cv::Rect bounds = cv::boundingRect(contour) & cv::Rect(0, 0, ink.cols, ink.rows);
    cv::Mat inside = cv::Mat::zeros(bounds.size(), CV_8U);
    cv::drawContours(inside, std::vector<std::vector<cv::Point>>{contour}, 0, 255, cv::FILLED, cv::LINE_8,
                     cv::noArray(), 0, -bounds.tl());
    cv::Mat inked;
    cv::bitwise_and(inside, ink(bounds), inked);
    if (cv::countNonZero(inked) < 0.9 * cv::countNonZero(inside)) continue;
    const cv::Moments m = cv::moments(contour);
    found.push_back({{m.m10 / m.m00, m.m01 / m.m00}, std::sqrt(area)});
  }
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.side > b.side; });
  if (found.size() > kMostCandidates) found.resize(kMostCandidates);
  return found;
}

double Length(cv::Point2d v) { return std::hypot(v.x, v.y); }

// How well four marks make a sheet's frame: its area, or 0 when they do not.
double FrameScore(std::array<Candidate, 4> marks, double& shortSide) {
  cv::Point2d middle(0, 0);
  for (const Candidate& c : marks) middle += c.centre * 0.25;
  std::sort(marks.begin(), marks.end(), [&](const Candidate& a, const Candidate& b) {
    return std::atan2(a.centre.y - middle.y, a.centre.x - middle.x) <
           std::atan2(b.centre.y - middle.y, b.centre.x - middle.x);
  });
  double sides[4];
  for (int i = 0; i < 4; ++i) {
    const cv::Point2d a = marks[i].centre, b = marks[(i + 1) % 4].centre, c = marks[(i + 2) % 4].centre;
    sides[i] = Length(b - a);
    const cv::Point2d u = a - b, v = c - b;
    const double cosine = (u.x * v.x + u.y * v.y) / (Length(u) * Length(v) + 1e-9);
    if (cosine < kLeastCornerCosine || cosine > -kLeastCornerCosine) return 0.0;
    const double cross = u.x * v.y - u.y * v.x;
    if (cross >= 0) return 0.0;  // not convex in the order round the middle
  }
  for (int i = 0; i < 2; ++i) {
    if (std::max(sides[i], sides[i + 2]) / std::min(sides[i], sides[i + 2]) > kMostPerspective) return 0.0;
  }
  const double a = (sides[0] + sides[2]) / 2, b = (sides[1] + sides[3]) / 2;
  const double aspect = std::max(a, b) / std::min(a, b);
  if (aspect < kLeastFrameAspect || aspect > kMostFrameAspect) return 0.0;
  shortSide = std::min(a, b);
  double smallest = marks[0].side, largest = marks[0].side, total = 0;
  for (const Candidate& c : marks) {
    smallest = std::min(smallest, c.side);
    largest = std::max(largest, c.side);
    total += c.side;
  }
  if (largest / smallest > kMostPerspective) return 0.0;
  const double toFrame = total / 4 / shortSide;
  if (toFrame < kLeastMarkToFrame || toFrame > kMostMarkToFrame) return 0.0;
  return a * b;
}

}  // namespace

std::optional<CornerMarks> FindCornerMarks(const cv::Mat& grey) {
  const double shortSide = std::min(grey.rows, grey.cols);
  if (shortSide < 32) return std::nullopt;
  const double scale = std::min(1.0, kSearchShortSide / shortSide);
  cv::Mat small;
  if (scale < 1.0) cv::resize(grey, small, cv::Size(), scale, scale, cv::INTER_AREA);
  else small = grey;
  const double smallShort = std::min(small.rows, small.cols);
  const cv::Mat paper = PaperBrightness(small, std::max(2, static_cast<int>(smallShort * kPaperReach)));
  cv::Mat threshold, ink;
  paper.convertTo(threshold, CV_8U, kInkBelowPaper);
  cv::compare(small, threshold, ink, cv::CMP_LT);
  const std::vector<Candidate> found = SquareBlobs(ink, smallShort);
  if (found.size() < 4) return std::nullopt;

  double best = 0.0;
  std::array<Candidate, 4> chosen;
  const std::size_t n = found.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      for (std::size_t k = j + 1; k < n; ++k)
        for (std::size_t l = k + 1; l < n; ++l) {
          const std::array<Candidate, 4> four{found[i], found[j], found[k], found[l]};
          double frameShort = 0;
          const double score = FrameScore(four, frameShort);
          if (score > best) {
            best = score;
            chosen = four;
          }
        }
  if (best <= 0.0) return std::nullopt;

  // In turn round the frame (clockwise on the picture, y pointing down), from the top-left one.
  cv::Point2d middle(0, 0);
  for (const Candidate& c : chosen) middle += c.centre * 0.25;
  std::sort(chosen.begin(), chosen.end(), [&](const Candidate& a, const Candidate& b) {
    return std::atan2(a.centre.y - middle.y, a.centre.x - middle.x) <
           std::atan2(b.centre.y - middle.y, b.centre.x - middle.x);
  });
  std::size_t first = 0;
  for (std::size_t i = 1; i < 4; ++i)
    if (chosen[i].centre.x + chosen[i].centre.y < chosen[first].centre.x + chosen[first].centre.y) first = i;
  CornerMarks marks;
  for (std::size_t i = 0; i < 4; ++i) {
    const Candidate& c = chosen[(first + i) % 4];
    marks.centres[i] = c.centre / scale;
    marks.side += c.side / scale / 4;
  }
  return marks;
}

}  // namespace kwz
