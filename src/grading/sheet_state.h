#pragma once
#include <array>
#include <string>

#include "assembly/assembly_state.h"

namespace kwz {

// The cell texts of a printed sheet and the lines of an answer key file.
struct SheetState {
  std::array<std::string, kMaxQuestions + 1> sheetCell{};  // cells 1..300
  int keyLineCount = 0;
};

}  // namespace kwz
