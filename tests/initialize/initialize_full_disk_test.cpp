// Initialize on a disk that really fills (a small tmpfs over the folder)
// with room for its undo file but not for the backup: the failure is
// reported, the bank keeps its questions and its count, the backup pair is
// never half old and half new, and once there is room the next start
// leaves no undo file and a whole pair.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bank/bank_undo.h"
#include "editor/editor_fixture.h"
#include "platform/files/file_table.h"
#include "shell/main_menu.h"
#include "support/small_disk.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::TestRig;

std::uintmax_t FreeBytes(const std::filesystem::path& folder) {
  struct statvfs st {};
  EXPECT_EQ(::statvfs(folder.c_str(), &st), 0);
  return static_cast<std::uintmax_t>(st.f_bavail) * st.f_frsize;
}

TEST(InitializeFullDisk, RoomForTheUndoFileOnlyLeavesTheBankAndAWholePair) {
  TestRig rig;
  test::SmallDisk disk(rig.folder.Path(), 256 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  std::string records;
  for (int n = 1; n <= 60; ++n) records += test::Record({{1, "Question " + std::to_string(n)}}).Bytes();
  rig.folder.Write("QUIZ.FIL", records);
  rig.folder.Write("QUIZ.REC", " 60 \r\n");
  rig.folder.Write("QUIZ.FBK", "an older backup");
  rig.folder.Write("QUIZ.RBK", " 9 \r\n");
  // Room for the undo file (the bank's bytes and a little), not for a backup as well.
  const std::uintmax_t room = records.size() + records.size() / 2;
  {
    std::ofstream filler(rig.folder.Path() / "filler", std::ios::binary);
    filler << std::string(FreeBytes(rig.folder.Path()) - room, 'f');
  }
  ASSERT_LT(FreeBytes(rig.folder.Path()), 2 * records.size());
  rig.Type("I").Line("QUIZ").Line("60");
  std::string reported;
  try {
    RunMenuLoop(rig.context);
  } catch (const test::ScriptExhausted&) {
    reported = rig.Row(24);
  }
  EXPECT_EQ(reported, "Handler caught run-time error 61 ...press SPACEBAR to resume!");
  EXPECT_EQ(rig.folder.Read("QUIZ.FIL"), records);
  EXPECT_EQ(rig.folder.Read("QUIZ.REC"), " 60 \r\n");
  const bool oldPair = rig.folder.Read("QUIZ.FBK") == "an older backup" && rig.folder.Read("QUIZ.RBK") == " 9 \r\n";
  const bool newPair = rig.folder.Exists("QUIZ.FBK") && rig.folder.Read("QUIZ.FBK") == records &&
                       rig.folder.Read("QUIZ.RBK") == " 60 \r\n";
  EXPECT_TRUE(oldPair || newPair);
  // The undo file fitted: what it could not finish waits for the room.
  EXPECT_TRUE(rig.folder.Exists("QUIZ.UND"));

  // Room made, the next start.
  std::filesystem::remove(rig.folder.Path() / "filler");
  FileTable files(rig.folder.Path());
  EXPECT_EQ(PutBanksRight(files), std::vector<std::string>{});
  EXPECT_FALSE(rig.folder.Exists("QUIZ.UND"));
  EXPECT_EQ(rig.folder.Read("QUIZ.FIL"), records);
  EXPECT_EQ(rig.folder.Read("QUIZ.REC"), " 60 \r\n");
  const bool wholeOld = rig.folder.Read("QUIZ.FBK") == "an older backup" && rig.folder.Read("QUIZ.RBK") == " 9 \r\n";
  const bool wholeNew = rig.folder.Read("QUIZ.FBK") == records && rig.folder.Read("QUIZ.RBK") == " 60 \r\n";
  EXPECT_TRUE(wholeOld || wholeNew);
  for (const auto& entry : std::filesystem::directory_iterator(rig.folder.Path()))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

}  // namespace
}  // namespace kwz
