#pragma once
// Reads one picture of a page: finds the sheet's corner marks and its code,
// asks the caller what the sheet of that code holds, then judges each bubble
// and tick box against the page's own paper and ink. A page that is not a
// sheet is told apart: blank (the back of a duplex scan), another program's
// code, no sheet at all. Never a guess: what cannot be read says why.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "reading/mark_verdict.h"
#include "reading/sheet_targets.h"

namespace kwz {

enum class PageOutcome {
  Sheet,         // read: every bubble and box judged
  Blank,         // nothing printed or written on it
  NoSheet,       // printed or written, but no answer sheet
  OtherCode,     // a code that is not of an answer sheet of this program
  Unreadable,    // a sheet whose code cannot be read, or that the caller refused
};

struct TargetRead {
  MarkVerdict verdict;
  MarkMeasure measure;   // beyond what an empty bubble shows
  cv::Point2d foundMm;   // where it was found (a bubble) or drawn (a box)
};

struct SheetPageRead {
  PageOutcome outcome = PageOutcome::NoSheet;
  std::string why;    // for a page not read: in a few words
  std::string code;   // the text of the QR code, when one was read
  std::vector<TargetRead> marks;   // one for each of the targets' marks, in their order
  // From the sheet's millimetres to the pixels of the picture as given.
  cv::Matx33d sheetToPicture = cv::Matx33d::eye();
};

// What the sheet of a code holds, or a failure (Fail(n, why)) when the code
// names no sheet the caller knows; the reason is reported as the page's.
using TargetsOfCode = std::function<SheetTargets(const std::string& code)>;

SheetPageRead ReadSheetPage(const cv::Mat& grey, const TargetsOfCode& targetsOf);

}  // namespace kwz
