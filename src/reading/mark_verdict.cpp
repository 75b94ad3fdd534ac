#include "reading/mark_verdict.h"

#include <algorithm>

namespace kwz {

namespace {

// A bubble counts as filled when most of its inside is inked beyond what an
// empty one shows; a whole bubble shaded but too light to be ink is faint;
// less than that is a part of a fill, a cross or a tick, or a smudge.
constexpr double kFilled = 0.70;
constexpr double kFilledEveryQuarter = 0.45;
constexpr double kCoveredButLight = 0.75;
constexpr double kPartlyMarked = 0.12;
constexpr double kEmptyQuarter = 0.15;
constexpr double kFaint = 0.45;
constexpr double kSmudge = 0.15;

// A tick covers a small part of its box; a speck does not.
constexpr double kTicked = 0.05;
constexpr double kFaintTick = 0.05;
constexpr double kSpeck = 0.015;

}  // namespace

MarkVerdict JudgeBubble(const MarkMeasure& bubble, const MarkMeasure& empty) {
  const double inked = std::max(0.0, bubble.inked - empty.inked);
  const double shaded = std::max(0.0, bubble.shaded - empty.shaded);
  const double quarter = std::max(0.0, bubble.weakestQuarter - empty.weakestQuarter);
  if (inked >= kFilled && quarter >= kFilledEveryQuarter) return {MarkState::Filled, ""};
  if (shaded >= kCoveredButLight && inked < kFilled) return {MarkState::Doubtful, "faint"};
  if (inked >= kPartlyMarked && quarter < kEmptyQuarter) return {MarkState::Doubtful, "half filled"};
  if (inked >= kPartlyMarked) return {MarkState::Doubtful, "crossed or partly filled"};
  if (shaded >= kFaint) return {MarkState::Doubtful, "faint"};
  if (shaded >= kSmudge) return {MarkState::Doubtful, "smudge"};
  return {MarkState::Empty, ""};
}

MarkVerdict JudgeTickBox(const MarkMeasure& box) {
  if (box.inked >= kTicked) return {MarkState::Filled, ""};
  if (box.shaded >= kFaintTick) return {MarkState::Doubtful, "faint tick"};
  if (box.inked >= kSpeck) return {MarkState::Doubtful, "smudge"};
  return {MarkState::Empty, ""};
}

}  // namespace kwz
