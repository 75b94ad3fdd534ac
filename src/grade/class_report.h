#pragma once
// What NAME-report.pdf shows: the figures of the class and the table of its
// questions, from the marking.
#include <string>
#include <vector>

#include "marking/item_analysis.h"
#include "marking/sheet_marks.h"
#include "platform/paper/report_pdf.h"

namespace kwz {

// The histogram's bars: tenths of the points.
inline constexpr int kHistogramBins = 10;

ReportFigures ReportOf(const std::string& test, const Marking& marking, const std::vector<ItemRow>& items,
                       const ClassSummary& summary);

}  // namespace kwz
