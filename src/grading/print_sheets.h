#pragma once
#include "app/context.h"

namespace kwz {

// After a test was written: prints the teacher's key (writing the answer key
// file on the way) and the student answer sheet, then the menu returns.
// Files 1 and 2 are still open on entry.
void PrintSheets(Context& c);

}  // namespace kwz
