// `kwizomatic grade` is run by its helper kwizomatic-grade, the one program
// linked to the scan reader's libraries: the terminal program needs none of
// OpenCV or poppler, and grade's refusals come back through it as any tool's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/piped_run.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

// The shared libraries a program names as needed (readelf -d).
std::string NeededLibraries(const std::filesystem::path& program) {
  return test::CommandOutput("readelf -d " + test::ShellQuoted(program.string()) + " | grep NEEDED");
}

TEST(GradeHelper, OnlyTheHelperNeedsTheScanReadersLibraries) {
  if (std::system("command -v readelf >/dev/null 2>&1") != 0) GTEST_SKIP() << "readelf is not installed";
  const std::filesystem::path program = KWIZ_BINARY;
  const std::filesystem::path helper = program.parent_path() / "kwizomatic-grade";
  ASSERT_TRUE(std::filesystem::exists(helper));
  const std::string menu = NeededLibraries(program), grade = NeededLibraries(helper);
  for (const char* library : {"opencv", "poppler"}) {
    EXPECT_EQ(menu.find(library), std::string::npos) << menu;
    EXPECT_NE(grade.find(library), std::string::npos) << grade;
  }
}

TEST(GradeHelper, RunsTheGradeCommandWithItsRefusalsAndStatus) {
  const test::PipedRun noScans = test::RunPiped({"grade", "EXAM"});
  EXPECT_EQ(noScans.status, 2);
  EXPECT_NE(noScans.errors.find("grade needs the scans to read, or --again"), std::string::npos) << noScans.errors;
  const test::PipedRun noRecord = test::RunPiped({"grade", "NOSUCH", "--again"});
  EXPECT_EQ(noRecord.status, 1);
  EXPECT_NE(noRecord.errors.find("There is no record of test NOSUCH"), std::string::npos) << noRecord.errors;
}

}  // namespace
}  // namespace kwz
