#pragma once
#include "app/context.h"

namespace kwz {

// Grading of filled-in answer sheets (the G choice).
void GradeTests(Context& c);

}  // namespace kwz
