#include "grading/grade_tests.h"

namespace kwz {

void GradeTests(Context&) {}

}  // namespace kwz
