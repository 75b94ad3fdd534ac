#pragma once
#include "kernel/context.h"

namespace kwz {

// Grading of filled-in answer sheets (the G choice).
void GradeTests(Context& c);

}  // namespace kwz
