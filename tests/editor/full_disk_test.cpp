// F10 Y on a disk that is really full (a small tmpfs over the bank's folder)
// is reported, and once room is made F10 Y keeps the count: the write that
// failed gave its file back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/editor_fixture.h"
#include "kernel/file_numbers.h"
#include "platform/base/keyboard.h"
#include "shell/main_menu.h"
#include "support/small_disk.h"

namespace kwz {
namespace {

using test::KeyboardWithHooks;
using test::MakeBank;
using test::RecordOnDisk;
using test::TestRig;

TEST(EditorFullDisk, F10KeepsTheCountOnceThereIsRoom) {
  TestRig rig;
  test::SmallDisk disk(rig.folder.Path(), 64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  MakeBank(rig, "MATH", test::BlankRecords(2), " 1 \r\n");
  rig.Type("E").Line("MATH").Type("kept").Press(KEY_F5).Type("also kept").Press(KEY_F10);
  const std::size_t yes = rig.keyboard.Remaining();
  rig.Type("Y").Type(" ").Press(KEY_F10).Type("Y");
  const std::size_t quit = rig.keyboard.Remaining();
  rig.Type("Q");
  KeyboardWithHooks keys(rig.keyboard);
  keys.At(yes, [&] { disk.Fill(); });
  std::string reported;
  keys.At(yes + 1, [&] {
    reported = rig.Row(24);
    disk.Free();  // the teacher makes room
  });
  std::string afterSecondTry;
  keys.At(quit, [&] { afterSecondTry = rig.Row(24); });
  Context c(Machine{rig.screen, keys, rig.bell, rig.clock, rig.printer, rig.files, rig.display});
  RunMenuLoop(c);
  EXPECT_EQ(reported, "Handler caught run-time error 61 ...press SPACEBAR to resume!");
  EXPECT_EQ(afterSecondTry.find("error"), std::string::npos) << afterSecondTry;
  EXPECT_EQ(rig.folder.Read("MATH.REC"), " 2 \r\n");
  EXPECT_EQ(RecordOnDisk(rig, "MATH", 2).Field(1).substr(0, 9), "also kept");
  EXPECT_FALSE(rig.files.IsOpen(FILE_COUNT));
}

}  // namespace
}  // namespace kwz
