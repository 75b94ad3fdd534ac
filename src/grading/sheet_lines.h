#pragma once
// The printed lines of one side of the teacher's key, the student answer
// sheet and the X marks, composed from the heading, the booklet number and
// the cells alone (without line ends; the printer adds them).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/program_state.h"

namespace kwz {

enum class SheetKind { TeacherKey, AnswerSheet };

// The line width the printer is set to at start-up.
constexpr int kPrinterWidth = 132;

using SheetCells = std::array<std::string, kMaxQuestions + 1>;

// "TEACHER'S KEY FOR ..." or "ANSWER SHEET FOR ...", with the booklet number.
std::string SheetTitle(SheetKind kind, std::string_view heading, std::string_view booklet);

// The printer column where a title of this length starts, centred over the
// 94-character name line (a half to the even column, never before column 1).
int TitleColumn(std::size_t titleLength);

// Lines 1 and 2 of a side: the teacher's key has its title and an empty
// line, the answer sheet the student's name line and then its title.
std::vector<std::string> SideHeaderLines(SheetKind kind, int side, std::string_view heading,
                                         std::string_view booklet);

// Rows 1 to 30 of a side (1 or 2), every number printed, each row followed by
// an empty line.
std::vector<std::string> SideRowLines(int side, const SheetCells& cells);

// The X marks of one side: two empty lines pass over the name line and the
// title, then each row of cells on the line where the sheet has it.
std::vector<std::string> MarkLines(int side, const SheetCells& cells);

}  // namespace kwz
