/*
 * Writes files into a temporary folder, lists them with a pattern on the rig's screen and checks
 * the rows and where the cursor ends. The cursor is placed first because the list begins with a
 * line end from wherever it stands. A listing with matches closes with the free bytes.
 */
#include "kernel/directory_list.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_rig.h"

namespace kwz {
namespace {

using test::TestRig;

std::string FreeText(TestRig& rig) {
  return " " + std::to_string(rig.files.FreeBytes()) + " Bytes free";
}

TEST(DirectoryList, EighteenColumnsAnEntryFourToALineThenTheFreeBytes) {
  TestRig rig;
  for (const char* name : {"a.fil", "bb.fil", "ccc.fil", "dddddddd.fil", "e.fil"}) rig.folder.Write(name, "");
  rig.screen.Locate(3, 1);
  ShowDirectoryList(rig.context.screen, rig.context.files, "*.FIL");
  EXPECT_EQ(rig.Row(3), "");
  // Eight columns of name, four of extension and six blanks make the 18; the fifth entry opens a
  // new line.
  EXPECT_EQ(rig.Row(4), "A       .FIL      BB      .FIL      CCC     .FIL      DDDDDDDD.FIL");
  EXPECT_EQ(rig.Row(5), "E       .FIL");
  // The free-bytes figure is read again here, so allow for a change of the disk in between.
  EXPECT_EQ(rig.Row(6).substr(rig.Row(6).size() - 11), " Bytes free");
  EXPECT_EQ(rig.Row(6).size(), FreeText(rig).size());
  EXPECT_EQ(rig.screen.Row(), 7);
  EXPECT_EQ(rig.screen.Column(), 1);
}

TEST(DirectoryList, NoMatchWritesOnlyTheFirstLineEnd) {
  TestRig rig;
  rig.folder.Write("X12.ANS", "");
  rig.screen.Locate(3, 5);
  // The ? stands for one character, so X12.ANS does not match.
  ShowDirectoryList(rig.context.screen, rig.context.files, "X?.ANS");
  EXPECT_EQ(rig.screen.Row(), 4);
  EXPECT_EQ(rig.screen.Column(), 1);
  EXPECT_EQ(rig.Row(4), "");
}

TEST(DirectoryList, DirectoriesShowTheirMark) {
  TestRig rig;
  std::filesystem::create_directory(rig.folder.Path() / "OLD.FIL");
  ShowDirectoryList(rig.context.screen, rig.context.files, "*.FIL");
  EXPECT_EQ(rig.Row(2), "OLD     .FIL<DIR>");
}

}  // namespace
}  // namespace kwz
