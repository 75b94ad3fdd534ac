#pragma once
// NAME-marks.csv: one row a student's sheet, for a spreadsheet or a
// gradebook's import: id, name, booklet, points, out of, percent, then one
// column a booklet question (what was read: letters, R for a ticked fill-in,
// the points of a short answer, ? after a doubtful mark), the class list's
// other columns, and the scanned pages the sheet was read from.
#include <string>

#include "answer_sheets/class_list.h"
#include "marking/sheet_marks.h"

namespace kwz {

// A cell a spreadsheet would run as a formula (beginning with =, +, -, @, a
// tab or a carriage return) with an apostrophe before it, so it shows as text.
std::string SpreadsheetText(const std::string& cell);

// "85.0": one decimal; empty when there is nothing to be out of.
std::string PercentText(long points, long outOf);

std::string MarksCsv(const Marking& marking, const std::vector<PageRead>& reads, const ClassList* classList);

}  // namespace kwz
