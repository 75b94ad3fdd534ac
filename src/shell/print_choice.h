#pragma once
#include "kernel/context.h"

namespace kwz {

// The P choice: the test set-up, the classification, the test text file,
// then the printing of the teacher's key and the student answer sheet.
void RunPrintChoice(Context& c);

}  // namespace kwz
