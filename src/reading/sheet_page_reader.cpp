#include "reading/sheet_page_reader.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "platform/base/failure.h"
#include "reading/corner_marks.h"
#include "reading/paper_darkness.h"
#include "reading/sheet_code_reader.h"
#include "reading/sheet_darkness.h"
#include "reading/sheet_frame.h"
#include "sheets/sheet_code.h"

namespace kwz {

namespace {

// A picture finer than this is read from a copy at the working resolution:
// the marks, the code and the bubbles need no more.
constexpr double kFinestWorkingPixelsPerMm = 12.0;
constexpr double kWorkingPixelsPerMm = 10.0;
// A page is blank when less than this part of it (away from its edges,
// where a scanner's lid and the paper's edge show) is ink.
constexpr double kBlankShortSide = 400.0;
constexpr double kBlankEdge = 0.05;
constexpr double kMostInkOfBlank = 0.002;
constexpr double kBlankInkBelowPaper = 0.6;
// A bubble's misplacement is taken as the middle one of its neighbours', so
// that a stray line beside one bubble cannot draw it off its place.
constexpr std::size_t kFitNeighbours = 9;
// The empty bubbles' own ink (the printed letter): a low share of the
// page's bubbles are at most this, whatever the students filled.
constexpr double kEmptyQuantile = 0.25;
constexpr double kMostEmptyInk = 0.25;
constexpr double kCoveredShade = 0.75;

// Codes of this program's answer sheets begin so; any other is another program's.
bool IsSheetCode(const std::string& text) {
  return text.size() > kSheetCodeMark.size() && text.starts_with(kSheetCodeMark) && text[kSheetCodeMark.size()] == '|';
}

double Distance(cv::Point2d a, cv::Point2d b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool LooksBlank(const cv::Mat& grey) {
  const double shortSide = std::min(grey.rows, grey.cols);
  cv::Mat small = grey;
  if (shortSide > kBlankShortSide) {
    const double scale = kBlankShortSide / shortSide;
    cv::resize(grey, small, cv::Size(), scale, scale, cv::INTER_AREA);
  }
  const int ex = static_cast<int>(small.cols * kBlankEdge), ey = static_cast<int>(small.rows * kBlankEdge);
  const cv::Mat middle = small(cv::Rect(ex, ey, small.cols - 2 * ex, small.rows - 2 * ey));
  const cv::Mat paper = PaperBrightness(middle, std::max(2, static_cast<int>(std::min(middle.rows, middle.cols) / 15)));
  cv::Mat threshold, ink;
  paper.convertTo(threshold, CV_8U, kBlankInkBelowPaper);
  cv::compare(middle, threshold, ink, cv::CMP_LT);
  return cv::countNonZero(ink) <= kMostInkOfBlank * middle.total();
}

SheetPageRead NotASheet(const cv::Mat& grey) {
  SheetPageRead read;
  // Blank first: the back of a duplex scan may show its front's code
  // through the paper, too faint to be ink but not to be decoded.
  if (LooksBlank(grey)) {
    read.outcome = PageOutcome::Blank;
    read.why = "blank";
  } else if (auto code = ReadCodeAnywhere(grey)) {
    read.code = *code;
    if (IsSheetCode(*code)) {
      read.outcome = PageOutcome::Unreadable;
      read.why = "an answer sheet whose corner marks cannot be found: scan it whole";
    } else {
      read.outcome = PageOutcome::OtherCode;
      read.why = "a code that is not of an answer sheet";
    }
  } else {
    read.outcome = PageOutcome::NoSheet;
    read.why = "no answer sheet";
  }
  return read;
}

// Each bubble's misplacement, as the middle one of its nearest neighbours'.
std::vector<cv::Point2d> SmoothedPlaces(const std::vector<MarkTarget>& bubbles, const std::vector<cv::Point2d>& fitted) {
  std::vector<cv::Point2d> places;
  for (std::size_t i = 0; i < bubbles.size(); ++i) {
    std::vector<std::pair<double, std::size_t>> near;
    for (std::size_t j = 0; j < bubbles.size(); ++j)
      near.emplace_back(Distance(bubbles[i].centreMm, bubbles[j].centreMm), j);
    const std::size_t k = std::min(kFitNeighbours, near.size());
    std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(k), near.end());
    std::vector<float> dx, dy;
    for (std::size_t n = 0; n < k; ++n) {
      const std::size_t j = near[n].second;
      dx.push_back(static_cast<float>(fitted[j].x - bubbles[j].centreMm.x));
      dy.push_back(static_cast<float>(fitted[j].y - bubbles[j].centreMm.y));
    }
    places.emplace_back(bubbles[i].centreMm.x + Median(dx), bubbles[i].centreMm.y + Median(dy));
  }
  return places;
}

double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  auto at = values.begin() + static_cast<std::ptrdiff_t>(q * (values.size() - 1));
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

MarkMeasure Beyond(const MarkMeasure& m, const MarkMeasure& empty) {
  return {std::max(0.0, m.inked - empty.inked), std::max(0.0, m.shaded - empty.shaded),
          std::max(0.0, m.weakestQuarter - empty.weakestQuarter)};
}

void JudgeTargets(const SheetDarkness& sheet, const SheetTargets& targets, SheetPageRead& read) {
  std::vector<MarkTarget> bubbles;
  std::vector<cv::Point2d> fitted;
  for (const MarkTarget& t : targets.marks) {
    if (t.square) continue;
    bubbles.push_back(t);
    fitted.push_back(FitBubble(sheet, t.centreMm, t.radiusMm));
  }
  const std::vector<cv::Point2d> places = SmoothedPlaces(bubbles, fitted);

  std::vector<Inside> insides;
  std::vector<float> fillTones;
  for (std::size_t i = 0; i < bubbles.size(); ++i) {
    insides.push_back(InsideBubble(sheet, places[i], bubbles[i].radiusMm));
    if (MeasureInside(insides.back(), 1.0).shaded >= kCoveredShade) fillTones.push_back(static_cast<float>(Median(insides.back().tones)));
  }
  const double inkTone = InkToneFor(fillTones.empty() ? 0.0 : Median(fillTones));
  std::vector<MarkMeasure> measures;
  std::vector<double> inked, shaded, quarters;
  for (const Inside& inside : insides) {
    measures.push_back(MeasureInside(inside, inkTone));
    inked.push_back(measures.back().inked);
    shaded.push_back(measures.back().shaded);
    quarters.push_back(measures.back().weakestQuarter);
  }
  // What the printed letter and the paper give on their own; a box's printed
  // letter is of the same grey.
  const MarkMeasure empty{std::min(kMostEmptyInk, Quantile(inked, kEmptyQuantile)),
                          std::min(kMostEmptyInk, Quantile(shaded, kEmptyQuantile)),
                          std::min(kMostEmptyInk, Quantile(quarters, kEmptyQuantile))};
  std::size_t nextBubble = 0;
  for (const MarkTarget& t : targets.marks) {
    if (t.square) {
      const cv::Rect2d box(t.centreMm.x - t.radiusMm, t.centreMm.y - t.radiusMm, 2 * t.radiusMm, 2 * t.radiusMm);
      const MarkMeasure m = Beyond(MeasureInside(InsideBox(sheet, box), inkTone), empty);
      read.marks.push_back({JudgeTickBox(m), m, t.centreMm});
    } else {
      const std::size_t i = nextBubble++;
      read.marks.push_back({JudgeBubble(measures[i], empty), Beyond(measures[i], empty), places[i]});
    }
  }
}

}  // namespace

SheetPageRead ReadSheetPage(const cv::Mat& grey, const TargetsOfCode& targetsOf) {
  const std::optional<CornerMarks> found = FindCornerMarks(grey);
  if (!found) return NotASheet(grey);
  CornerMarks marks = *found;

  // The working copy: a fine scan is read at a coarser resolution.
  const MarkFrame likely = LikelyMarkFrame(marks);
  double picturePixels = 0, sheetMm = 0;
  for (int i = 0; i < 4; ++i) {
    picturePixels += Distance(marks.centres[i], marks.centres[(i + 1) % 4]);
    sheetMm += Distance(likely.centresMm[i], likely.centresMm[(i + 1) % 4]);
  }
  double scale = 1.0;
  cv::Mat working = grey;
  if (picturePixels / sheetMm > kFinestWorkingPixelsPerMm) {
    scale = kWorkingPixelsPerMm / (picturePixels / sheetMm);
    cv::resize(grey, working, cv::Size(), scale, scale, cv::INTER_AREA);
    for (cv::Point2d& c : marks.centres) c *= scale;
    marks.side *= scale;
  }

  SheetPageRead read;
  read.outcome = PageOutcome::Unreadable;
  std::optional<cv::Matx33d> chosen;
  for (const cv::Matx33d& way : SheetTransforms(marks, likely)) {
    if (auto code = ReadCodeOfSheet(working, way, likely)) {
      read.code = *code;
      chosen = way;
      break;
    }
  }
  if (!chosen) {
    read.why = "an answer sheet whose code cannot be read";
    return read;
  }
  if (!IsSheetCode(read.code)) {
    read.outcome = PageOutcome::OtherCode;
    read.why = "a code that is not of an answer sheet";
    return read;
  }
  SheetTargets targets;
  try {
    targets = targetsOf(read.code);
  } catch (const Failure& f) {
    read.why = f.reason;
    return read;
  }
  MarkFrame frame{targets.widthMm, targets.heightMm, targets.marksMm};
  const cv::Matx33d sheetToWorking = RefitTransform(marks, *chosen, frame);
  const SheetDarkness sheet =
      MakeSheetDarkness(working, sheetToWorking, targets.widthMm, targets.heightMm, targets.marksMm, targets.markSideMm);
  JudgeTargets(sheet, targets, read);
  read.outcome = PageOutcome::Sheet;
  read.sheetToPicture = cv::Matx33d(1 / scale, 0, 0, 0, 1 / scale, 0, 0, 0, 1) * sheetToWorking;
  return read;
}

}  // namespace kwz
