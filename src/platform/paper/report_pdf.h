#pragma once
// The class at a glance as a PDF: a title, the figures of the class (count,
// mean, median, spread, reliability), a histogram of the scores and the
// table of the questions, a flagged row in its own colour, over as many
// pages as the table needs. Text stays searchable.
#include <string>
#include <utility>
#include <vector>

namespace kwz {

struct ReportFigures {
  std::string title;
  std::vector<std::pair<std::string, std::string>> facts;  // "Mean", "7.8 of 15"
  std::vector<int> histogram;                              // students in each tenth of the points, lowest first
  std::vector<std::string> columns;                        // the table's heading
  std::vector<std::vector<std::string>> rows;
  std::vector<bool> flagged;                               // a row to look at (a key that looks wrong)
  std::vector<std::string> notes;                          // lines under the table
};

// The PDF's bytes on A4. Failure 57 (with the reason) when cairo cannot make it.
std::string ClassReportPdf(const ReportFigures& figures);

}  // namespace kwz
