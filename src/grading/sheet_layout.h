#pragma once
// Where things stand on a printed side: 30 rows of five groups, each group a
// question number and its cell. The marks printed over a filled-in sheet use
// the same cell columns, so every X lands on its letter.
#include <array>
#include <string>

namespace kwz {

constexpr int kRowsPerSide = 30;
constexpr int kColumnGroups = 5;
constexpr std::array<int, kColumnGroups> kNumberColumns = {1, 20, 40, 60, 80};
constexpr std::array<int, kColumnGroups> kCellColumns = {6, 26, 46, 66, 86};

// Printer columns are reached by sending blanks.
inline void PadToColumn(std::string& line, int column) {
  if (line.size() < static_cast<std::size_t>(column - 1)) line.resize(static_cast<std::size_t>(column - 1), ' ');
}

}  // namespace kwz
