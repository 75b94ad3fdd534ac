/*
 * Builds job names and titles from the booklet number, the kind of page and the side, with
 * fallback words for an empty booklet number. Titles leave side 1 unsaid.
 */
#include "grading/print_job_names.h"

namespace kwz {
namespace {

std::string BookletPart(const std::string& booklet) { return booklet.empty() ? "test" : booklet; }

std::string TitleStart(const std::string& booklet) { return booklet.empty() ? "Test: " : "Booklet " + booklet + ": "; }

std::string SideText(int side) { return side == 1 ? "" : ", side " + std::to_string(side); }

}  // namespace

std::string SheetJobTitle(const std::string& booklet, bool teacherKey, int side) {
  return TitleStart(booklet) + (teacherKey ? "teacher's key" : "answer sheet") + SideText(side);
}

std::string MarksJobTitle(const std::string& booklet, int sheet, int side) {
  return TitleStart(booklet) + "marks, sheet " + std::to_string(sheet) + SideText(side);
}

std::string SheetJobName(const std::string& booklet, bool teacherKey, int side) {
  return BookletPart(booklet) + (teacherKey ? "-key" : "-sheet") + (side == 1 ? "" : "-side" + std::to_string(side));
}

// Unlike SheetJobName, this names side 1 as well: booklet 12, sheet 3 gives "12-marks-3-side1".
// The sheet number keeps the jobs of one run apart.
std::string MarksJobName(const std::string& booklet, int sheet, int side) {
  return BookletPart(booklet) + "-marks-" + std::to_string(sheet) + "-side" + std::to_string(side);
}

}  // namespace kwz
