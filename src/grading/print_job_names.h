#pragma once
// The names of the print jobs of a booklet, for printers that keep each job
// apart (a folder of PDF files): "12-key", "12-sheet", "12-marks-3-side1".
// The second side of the key or the sheet is "12-key-side2" or
// "12-sheet-side2"; a test without a booklet number is named "test".
#include <string>

namespace kwz {

std::string SheetJobName(const std::string& booklet, bool teacherKey, int side);
std::string MarksJobName(const std::string& booklet, int sheet, int side);

// The titles of the same jobs, as a print queue shows them: "Booklet 12:
// teacher's key", "Booklet 12: answer sheet, side 2", "Booklet 12: marks,
// sheet 3"; a test without a booklet number is "Test: ...".
std::string SheetJobTitle(const std::string& booklet, bool teacherKey, int side);
std::string MarksJobTitle(const std::string& booklet, int sheet, int side);

}  // namespace kwz
