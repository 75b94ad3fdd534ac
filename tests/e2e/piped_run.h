#pragma once
// The real kwizomatic run without a terminal: input from /dev/null, output
// and errors each into a pipe. For what needs no terminal: --help,
// --version and the refusals.
#include <string>
#include <vector>

namespace kwz::test {

struct PipedRun {
  std::string output;  // standard output
  std::string errors;  // standard error
  int status = -1;     // exit status, 128 + n after signal n
};

// Runs the kwizomatic of this build with `arguments` and waits for its end.
PipedRun RunPiped(const std::vector<std::string>& arguments);

}  // namespace kwz::test
