// kwizomatic grade: run by the helper kwizomatic-grade, so that OpenCV and
// poppler are mapped only by the program that reads scans.
#include "platform/base/helper_program.h"
#include "tools/tool_request.h"

namespace kwz {

// The name of the helper beside the program.
constexpr const char* kGradeHelper = "kwizomatic-grade";

int RunGradeHelper(const ToolArguments& arguments, ToolStreams& io) {
  io.out.flush();
  io.err.flush();
  RunHelperInstead(kGradeHelper, arguments.all);
}

}  // namespace kwz
