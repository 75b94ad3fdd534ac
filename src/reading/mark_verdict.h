#pragma once
// Whether a bubble or a tick box holds a mark, from how much of it is inked:
// filled, empty, or doubtful with the reason a teacher reads. Pure: the
// measuring is done by bubble_measure.
#include <string>

#include "marking/page_read.h"

namespace kwz {

// How much of a bubble's inside (within its outline) holds ink, each as a
// part from 0 to 1.
struct MarkMeasure {
  double inked = 0.0;   // as dark as the page's own marks
  double shaded = 0.0;  // darker than the paper by a faint pencil's tone at least
  // The inked part of the least inked quarter of the bubble (any quarter,
  // not only the four upright ones): low for a half-filled bubble.
  double weakestQuarter = 0.0;
};

struct MarkVerdict {
  MarkState state = MarkState::Empty;
  std::string reason;  // why doubtful: "faint", "half filled", "smudge", ...
  bool operator==(const MarkVerdict&) const = default;
};

// A bubble measured against the page's empty bubbles (what the printed
// letter and the paper give on their own).
MarkVerdict JudgeBubble(const MarkMeasure& bubble, const MarkMeasure& empty);

// A tick box: a tick is a stroke or two, not a fill.
MarkVerdict JudgeTickBox(const MarkMeasure& box);

}  // namespace kwz
