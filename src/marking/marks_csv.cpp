/*
 * Turns a finished marking into CSV text: a header row, then one row a student with the same
 * columns. Rows are padded to the longest booklet's question count, so the class list's columns
 * and the scans stay under their headings whichever booklet a student had.
 */
#include "marking/marks_csv.h"

#include <algorithm>
#include <cstdio>

#include "interchange/csv_table.h"

namespace kwz {

std::string SpreadsheetText(const std::string& cell) {
  if (!cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos) return "'" + cell;
  return cell;
}

std::string PercentText(long points, long outOf) {
  // This also keeps the division below from a zero `outOf`. 17 points out of 20 give "85.0".
  if (outOf <= 0) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", 100.0 * static_cast<double>(points) / static_cast<double>(outOf));
  return text;
}

std::string MarksCsv(const Marking& marking, const std::vector<PageRead>& reads, const ClassList* classList) {
  std::size_t questions = 0;
  for (const StudentMarks& s : marking.students) questions = std::max(questions, s.questions.size());
  std::vector<std::string> header = {"id", "name", "booklet", "points", "out of", "percent"};
  for (std::size_t n = 1; n <= questions; ++n) header.push_back(std::to_string(n));
  if (classList != nullptr)
    for (const std::string& column : classList->otherColumns) header.push_back(SpreadsheetText(column));
  header.push_back("scan");
  std::string csv = CsvRowText(header);
  for (const StudentMarks& s : marking.students) {
    std::vector<std::string> row = {SpreadsheetText(s.id), SpreadsheetText(s.name), s.booklet->bookletNumber,
                                    std::to_string(s.points), std::to_string(s.outOf), PercentText(s.points, s.outOf)};
    // A student whose booklet has 8 questions, where another has 10, gets two empty cells here.
    for (std::size_t n = 0; n < questions; ++n) row.push_back(n < s.questions.size() ? s.questions[n].text : "");
    if (classList != nullptr) {
      for (std::size_t i = 0; i < classList->otherColumns.size(); ++i)
        row.push_back(i < s.others.size() ? SpreadsheetText(s.others[i]) : "");
    }
    std::string scans;
    // `pages` holds indices into `reads`, so `reads` must be the same vector, in the same order,
    // that the marking was made from.
    for (std::size_t page : s.pages) scans += (scans.empty() ? "" : " ") + PlaceOf(reads[page]);
    row.push_back(SpreadsheetText(scans));
    csv += CsvRowText(row);
  }
  return csv;
}

}  // namespace kwz
