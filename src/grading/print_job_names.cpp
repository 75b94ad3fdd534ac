#include "grading/print_job_names.h"

namespace kwz {
namespace {

std::string BookletPart(const std::string& booklet) { return booklet.empty() ? "test" : booklet; }

}  // namespace

std::string SheetJobName(const std::string& booklet, bool teacherKey, int side) {
  return BookletPart(booklet) + (teacherKey ? "-key" : "-sheet") + (side == 1 ? "" : "-side" + std::to_string(side));
}

std::string MarksJobName(const std::string& booklet, int sheet, int side) {
  return BookletPart(booklet) + "-marks-" + std::to_string(sheet) + "-side" + std::to_string(side);
}

}  // namespace kwz
