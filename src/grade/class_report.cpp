/*
 * Turns the results of the marking into what the class report shows: title, facts, histogram,
 * question table and notes. The histogram's counts are worked out here; the other figures come
 * ready from the summary and the item rows and are only put into text.
 */
#include "grade/class_report.h"

#include <algorithm>

#include "platform/base/cp437.h"

namespace kwz {

ReportFigures ReportOf(const std::string& test, const Marking& marking, const std::vector<ItemRow>& items,
                       const ClassSummary& summary) {
  ReportFigures figures;
  figures.title = "Test " + Cp437ToUtf8(test) + ": the class at a glance";
  const std::string outOf = " of " + std::to_string(summary.outOf) + " points";
  figures.facts = {
      {"Students marked", std::to_string(summary.count)},
      {"Mean", DecimalText(summary.mean, 1) + outOf},
      {"Median", DecimalText(summary.median, 1) + outOf},
      {"Spread", "standard deviation " + DecimalText(summary.spread, 1) + ", lowest " + std::to_string(summary.lowest) +
                     ", highest " + std::to_string(summary.highest)},
      {"Reliability (KR-20)", summary.kr20 ? DecimalText(summary.kr20) : std::string("too few students or questions")},
  };
  figures.histogram.assign(kHistogramBins, 0);
  for (double percent : summary.percents) {
    // 73 percent gives 73 / 10 = 7, the bar from 70 up to 80. 100 percent would give 10, one past
    // the last bar, so the clamp counts it in bar 9.
    const int bin = std::clamp(static_cast<int>(percent / (100.0 / kHistogramBins)), 0, kHistogramBins - 1);
    ++figures.histogram[static_cast<std::size_t>(bin)];
  }
  // Ten headings, in the order of the ten cells each row below is given; a column added or moved
  // has to change in both places.
  figures.columns = {"record", "questions", "key", "answered", "right", "blank", "several", "difficulty",
                     "discrimination", "flag"};
  for (const ItemRow& item : items) {
    std::string places, keys;
    for (const std::string& p : item.places) places += (places.empty() ? "" : " ") + p;
    for (const std::string& k : item.keys) keys += (keys.empty() ? "" : " ") + k;
    figures.rows.push_back({std::to_string(item.record), places, keys, std::to_string(item.answered),
                            std::to_string(item.right), std::to_string(item.blank), std::to_string(item.several),
                            DecimalText(item.difficulty), DecimalText(item.discrimination),
                            item.keyLooksWrong ? "key? best chose " + item.betterLetter : ""});
    // One entry for each row, at the same index, so it is pushed in the same round.
    figures.flagged.push_back(item.keyLooksWrong);
  }
  figures.notes.push_back("Questions are named booklet:number. Difficulty is the share of the points won; "
                          "discrimination the correlation of a question's score with the rest of the score.");
  if (marking.doubtful)
    figures.notes.push_back("Some marks were doubtful or pages were passed over: see what grade listed.");
  return figures;
}

}  // namespace kwz
