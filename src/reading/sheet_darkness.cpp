#include "reading/sheet_darkness.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "reading/paper_darkness.h"
#include "reading/sheet_frame.h"

namespace kwz {

namespace {

// The paper round a point is the brightest within this reach: more than the
// widest bubble's half, so that a filled bubble is ink against paper.
constexpr double kPaperReachMm = 5.0;
// The black of the marks is taken inside them, this far from their edges.
constexpr double kMarkInsetMm = 1.5;
// A sheet whose marks are lighter than this is a poor copy: its black is not
// taken lighter, so that paper grain never becomes ink.
constexpr double kLightestBlack = 0.35;
// The outline of a bubble is looked for this far round where it is drawn.
constexpr double kFitReachMm = 0.5;
constexpr double kOutlineHalfWidthMm = 0.3;
constexpr double kOutsideFromMm = 0.5, kOutsideToMm = 0.9;
// The inside measured: within this part of the radius, clear of the outline
// and of a small misplacement.
constexpr double kInsidePart = 0.68;
// A box's inside is this far within its outline.
constexpr double kBoxInsetMm = 0.7;
// The ink tone: a part of the page's fill tone, within these bounds.
constexpr double kInkPartOfFill = 0.6;
constexpr double kLeastInkTone = 0.30, kMostInkTone = 0.45;

float At(const cv::Mat& m, int x, int y) {
  x = std::clamp(x, 0, m.cols - 1);
  y = std::clamp(y, 0, m.rows - 1);
  return m.at<float>(y, x);
}

std::uint8_t EighthOf(double dx, double dy) {
  const double turn = std::atan2(dy, dx) / (2 * CV_PI) + 1.0;
  return static_cast<std::uint8_t>(static_cast<int>(turn * 8) % 8);
}

}  // namespace

SheetDarkness MakeSheetDarkness(const cv::Mat& picture, const cv::Matx33d& sheetToPicture, double widthMm,
                                double heightMm, const std::array<cv::Point2d, 4>& marksMm, double markSideMm) {
  SheetDarkness sheet;
  cv::Mat darkness;
  {
    const cv::Mat upright = SheetArea(picture, sheetToPicture, {0, 0, widthMm, heightMm}, sheet.pixelsPerMm);
    darkness = DarknessAgainst(upright, PaperBrightness(upright, static_cast<int>(kPaperReachMm * sheet.pixelsPerMm)));
  }
  std::vector<float> black;
  const double half = markSideMm / 2 - kMarkInsetMm;
  for (const cv::Point2d& c : marksMm) {
    for (double y = c.y - half; y <= c.y + half; y += 1 / sheet.pixelsPerMm)
      for (double x = c.x - half; x <= c.x + half; x += 1 / sheet.pixelsPerMm)
        black.push_back(At(darkness, static_cast<int>(x * sheet.pixelsPerMm), static_cast<int>(y * sheet.pixelsPerMm)));
  }
  const double blackTone = std::max(kLightestBlack, Median(black));
  darkness *= 1.0 / blackTone;
  cv::min(darkness, 1.0, darkness);
  sheet.relative = darkness;
  return sheet;
}

cv::Point2d FitBubble(const SheetDarkness& sheet, cv::Point2d centreMm, double radiusMm) {
  const double s = sheet.pixelsPerMm;
  std::vector<cv::Point> outline, outside;
  const int reach = static_cast<int>(std::ceil((radiusMm + kOutsideToMm) * s));
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const double d = std::hypot(dx, dy) / s;
      if (std::abs(d - radiusMm) <= kOutlineHalfWidthMm) outline.emplace_back(dx, dy);
      else if (d >= radiusMm + kOutsideFromMm && d <= radiusMm + kOutsideToMm) outside.emplace_back(dx, dy);
    }
  const int cx = static_cast<int>(std::lround(centreMm.x * s)), cy = static_cast<int>(std::lround(centreMm.y * s));
  const int shift = static_cast<int>(std::lround(kFitReachMm * s));
  double best = -1e9;
  cv::Point bestShift(0, 0);
  for (int oy = -shift; oy <= shift; ++oy)
    for (int ox = -shift; ox <= shift; ++ox) {
      double on = 0, off = 0;
      for (const cv::Point& p : outline) on += At(sheet.relative, cx + ox + p.x, cy + oy + p.y);
      for (const cv::Point& p : outside) off += At(sheet.relative, cx + ox + p.x, cy + oy + p.y);
      // Nearer the drawn place wins a tie.
      const double score = on / outline.size() - off / outside.size() - 1e-4 * (ox * ox + oy * oy);
      if (score > best) {
        best = score;
        bestShift = {ox, oy};
      }
    }
  return {centreMm.x + bestShift.x / s, centreMm.y + bestShift.y / s};
}

Inside InsideBubble(const SheetDarkness& sheet, cv::Point2d centreMm, double radiusMm) {
  const double s = sheet.pixelsPerMm, r = radiusMm * kInsidePart * s;
  const double cx = centreMm.x * s, cy = centreMm.y * s;
  Inside inside;
  for (int y = static_cast<int>(std::floor(cy - r)); y <= static_cast<int>(std::ceil(cy + r)); ++y)
    for (int x = static_cast<int>(std::floor(cx - r)); x <= static_cast<int>(std::ceil(cx + r)); ++x)
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) {
        inside.tones.push_back(At(sheet.relative, x, y));
        inside.eighths.push_back(EighthOf(x + 0.5 - cx, y + 0.5 - cy));
      }
  return inside;
}

Inside InsideBox(const SheetDarkness& sheet, cv::Rect2d boxMm) {
  const double s = sheet.pixelsPerMm;
  const double cx = (boxMm.x + boxMm.width / 2) * s, cy = (boxMm.y + boxMm.height / 2) * s;
  Inside inside;
  for (int y = static_cast<int>(std::ceil((boxMm.y + kBoxInsetMm) * s));
       y < static_cast<int>((boxMm.y + boxMm.height - kBoxInsetMm) * s); ++y)
    for (int x = static_cast<int>(std::ceil((boxMm.x + kBoxInsetMm) * s));
         x < static_cast<int>((boxMm.x + boxMm.width - kBoxInsetMm) * s); ++x) {
      inside.tones.push_back(At(sheet.relative, x, y));
      inside.eighths.push_back(EighthOf(x + 0.5 - cx, y + 0.5 - cy));
    }
  return inside;
}

MarkMeasure MeasureInside(const Inside& inside, double inkTone) {
  if (inside.tones.empty()) return {};
  std::size_t inked = 0, shaded = 0;
  std::array<std::size_t, 8> inkedIn{}, pointsIn{};
  for (std::size_t i = 0; i < inside.tones.size(); ++i) {
    const float v = inside.tones[i];
    ++pointsIn[inside.eighths[i]];
    if (v > inkTone) {
      ++inked;
      ++inkedIn[inside.eighths[i]];
    }
    if (v > kShadedTone) ++shaded;
  }
  double weakest = 1.0;
  for (std::size_t e = 0; e < 8; ++e) {
    const std::size_t points = pointsIn[e] + pointsIn[(e + 1) % 8];
    if (points > 0) weakest = std::min(weakest, static_cast<double>(inkedIn[e] + inkedIn[(e + 1) % 8]) / points);
  }
  const double n = static_cast<double>(inside.tones.size());
  return {inked / n, shaded / n, weakest};
}

double InkToneFor(double fillTone) {
  if (fillTone <= 0) return kMostInkTone;
  return std::clamp(kInkPartOfFill * fillTone, kLeastInkTone, kMostInkTone);
}

double Median(std::vector<float> values) {
  if (values.empty()) return 0.0;
  auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

}  // namespace kwz
