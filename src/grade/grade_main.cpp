// kwizomatic-grade: the helper that `kwizomatic grade` runs. It links the
// scan reader (OpenCV, poppler), which the terminal program never maps, and
// runs the grade command through the tools' table as kwizomatic would.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "grade/grade_command.h"
#include "grade/reader_pages.h"
#include "tools/command_line.h"

namespace {

int RunGrade(const kwz::ToolArguments& arguments, kwz::ToolStreams& io) {
  const std::unique_ptr<kwz::ScanPages> pages = kwz::MakeReaderPages();
  return kwz::RunGradeWith(arguments, io, *pages);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // Run as kwizomatic runs it ("grade" first) or by itself.
  if (arguments.empty() || arguments.front() != "grade") arguments.insert(arguments.begin(), "grade");
  return kwz::RunToolAs(arguments, std::filesystem::current_path(), std::cout, std::cerr, RunGrade);
}
