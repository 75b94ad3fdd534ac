/*
 * Composes the text lines of a printed side from the cells, which are indexed by question number.
 * The sheet and the marks are built separately but share the cell columns and the line spacing,
 * and this alone makes an X meet its letter. A change to the header lines or the row spacing must
 * therefore be made in both.
 */
#include "grading/sheet_lines.h"

#include <algorithm>

#include "grading/answer_key_file.h"
#include "grading/sheet_layout.h"
#include "kernel/number_text.h"

namespace kwz {
namespace {

constexpr int kNameLineLength = 94;  // the title is centred over the name line

constexpr const char* kNameLineSide1 =
    "NAME __________________________________________  DATE ____________  PERIOD ____________ (1 PT)";
constexpr const char* kNameLineSide2 =
    "NAME ____________________________________________________  DATE ____________  PERIOD ____________";

std::string TitleLine(SheetKind kind, std::string_view heading, std::string_view booklet) {
  const std::string title = SheetTitle(kind, heading, booklet);
  const int column = TitleColumn(title.size());
  return std::string(static_cast<std::size_t>(column - 1), ' ') + title;
}

// One less than the side's first question, since rows count from 1: side 2 gives 150 and starts at
// question 151.
int FirstQuestionOfSide(int side) { return side == 1 ? 0 : kQuestionsPerSide; }

}  // namespace

std::string SheetTitle(SheetKind kind, std::string_view heading, std::string_view booklet) {
  const std::string h(heading), b(booklet);
  if (kind == SheetKind::TeacherKey) return "TEACHER'S KEY FOR " + h + " (BOOKLET #" + b + ")";
  return "ANSWER SHEET FOR " + h + " ( BOOKLET #" + b + " )";
}

// A title of 50 characters starts at column 22; one of 51 gives 21.5 and also starts at 22. Titles
// longer than the name line would give a column below 1, and TitleLine would then ask for a
// negative number of blanks.
int TitleColumn(std::size_t titleLength) {
  const long column = RoundHalfEven((kNameLineLength - static_cast<double>(titleLength)) / 2);
  return static_cast<int>(std::max(column, 1L));
}

std::vector<std::string> SideHeaderLines(SheetKind kind, int side, std::string_view heading,
                                         std::string_view booklet) {
  if (kind == SheetKind::TeacherKey) return {TitleLine(kind, heading, booklet), ""};
  return {side == 1 ? kNameLineSide1 : kNameLineSide2, TitleLine(kind, heading, booklet)};
}

std::vector<std::string> SideRowLines(int side, const SheetCells& cells) {
  std::vector<std::string> lines;
  const int first = FirstQuestionOfSide(side);
  for (int r = 1; r <= kRowsPerSide; ++r) {
    std::string line;
    for (int group = 0; group < kColumnGroups; ++group) {
      // Questions run down a group before going on to the next: side 2, row 2, third group is 150
      // + 2 + 60 = 212.
      const int q = first + r + group * kRowsPerSide;
      PadToColumn(line, kNumberColumns[group]);
      line += NumberText(q);
      PadToColumn(line, kCellColumns[group]);
      line += cells[static_cast<std::size_t>(q)];
    }
    lines.push_back(line);
    lines.emplace_back();
  }
  return lines;
}

std::vector<std::string> MarkLines(int side, const SheetCells& cells) {
  // These stand for the two lines of SideHeaderLines. Rows without marks are sent too, so the
  // later ones keep their height on the paper.
  std::vector<std::string> lines{"", ""};
  const int first = FirstQuestionOfSide(side);
  for (int r = 1; r <= kRowsPerSide; ++r) {
    std::string line;
    for (int group = 0; group < kColumnGroups; ++group) {
      PadToColumn(line, kCellColumns[group]);
      line += cells[static_cast<std::size_t>(first + r + group * kRowsPerSide)];
    }
    lines.push_back(line);
    lines.emplace_back();
  }
  return lines;
}

}  // namespace kwz
