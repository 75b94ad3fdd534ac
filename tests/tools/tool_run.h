#pragma once
// One run of the tools' command line in a test's folder: its exit status and
// everything it wrote to standard output and standard error.
#include <sstream>
#include <string>
#include <vector>

#include "support/test_rig.h"
#include "tools/command_line.h"

namespace kwz::test {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline ToolRun Tool(const TempFolder& folder, const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  ToolRun run;
  run.status = RunTool(arguments, folder.Path(), out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace kwz::test
