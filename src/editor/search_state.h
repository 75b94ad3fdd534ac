#pragma once
#include <string>

namespace kwz {

// Kept for the whole run, across editor runs and banks.
struct SearchState {
  std::string lastSearchText;  // upper case, at most 20 characters
  int searchResumePoint = 0;   // 0 before the first search of the run
};

}  // namespace kwz
