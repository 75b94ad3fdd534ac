#pragma once
#include "kernel/context.h"

namespace kwz {

// After a test was written: prints the teacher's key (writing the answer key
// file on the way) and the student answer sheet, then the menu returns.
// Files 1 and 2 are still open on entry; they are closed once the teacher
// has answered the grading question (N) or the first pass has printed.
void PrintSheets(Context& c);

}  // namespace kwz
