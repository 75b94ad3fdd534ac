#pragma once
// kwizomatic grade NAME [SCAN...]: reads the scanned answer sheets of test
// NAME, marks them against the records of its booklets (X*.BKL), and writes
// in the word processor's folder NAME-marks.csv, NAME-items.csv,
// NAME-report.pdf and NAME-marked/ (one marked copy a student), all
// together or none. The reads are kept (NAME.RDS), so a second batch adds to
// the first and --again marks again without scans, with the teacher's
// --answer decisions and --corrections. Exit status 0 when every page and
// mark was read, 1 with doubtful marks or pages passed over, 2 bad usage.
#include "grade/scan_pages.h"
#include "tools/tool_command.h"

namespace kwz {

int RunGradeWith(const ToolArguments& arguments, ToolStreams& io, ScanPages& pages);

}  // namespace kwz
