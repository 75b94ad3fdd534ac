// A bank name and a test's output name name a file in the program's folder:
// one with a folder part is refused with 64 before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"
#include "platform/files/file_table.h"
#include "shell/main_menu.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

namespace fs = std::filesystem;

// Every file under `root` with its bytes.
std::map<std::string, std::string> FilesUnder(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = test::ReadWholeFile(entry.path());
  return files;
}

const char kError64[] = "Handler caught run-time error 64 ...press SPACEBAR to resume!";

bool ShowedError64(const test::TestRig& rig) {
  for (const std::string& shown : rig.display.shown)
    if (test::ShownRow(shown, 24) == kError64) return true;
  return false;
}

// Runs I from the menu with the bank's name typed as given, one question and
// no path; the bank `name` then holds that blank question, in use.
void InitializeOneAndExpect(test::TestRig& rig, const std::string& typed, const std::string& name) {
  rig.Type("I").Line(typed).Line("1").Line("").Type("Q");
  RunMenuLoop(rig.context);
  EXPECT_EQ(rig.folder.Read(name + ".FIL"), std::string(642, ' '));
  EXPECT_EQ(rig.folder.Read(name + ".REC"), " 1 \r\n");
}

const std::vector<std::string> kNamesWithFolders = {"C:\\X5", "\\X9", "..\\X1", "../X2", "\\ETC\\PW", "sub/B"};

TEST(NamesInTheirFolder, ABankNameWithAFolderIsRefusedByEveryActivity) {
  for (const char* activity : {"I", "E", "P"}) {
    for (const std::string& name : kNamesWithFolders) {
      SCOPED_TRACE(std::string(activity) + " " + name);
      test::TempFolder top;
      const fs::path data = top.Path() / "data";
      fs::create_directories(data / "sub");
      test::TestRig rig;
      // The program's folder has a parent, to see that nothing reaches it.
      FileTable files(data);
      Context c(Machine{rig.screen, rig.keyboard, rig.bell, rig.clock, rig.printer, files, rig.display});
      rig.Type(activity).Line(name).Type(" Q");
      RunMenuLoop(c);
      EXPECT_TRUE(ShowedError64(rig)) << rig.display.Last();
      EXPECT_EQ(rig.keyboard.Remaining(), 0u);
      EXPECT_TRUE(FilesUnder(top.Path()).empty());
      EXPECT_FALSE(fs::exists("/X5.FIL"));
      EXPECT_FALSE(fs::exists("/X9.FIL"));
    }
  }
}

TEST(NamesInTheirFolder, AnOutputNameWithAFolderIsRefusedBeforeThePathIsAsked) {
  for (const std::string& name : kNamesWithFolders) {
    SCOPED_TRACE(name);
    test::TestRig rig;
    test::WriteBank(rig.folder, "QUIZ.FIL", test::EveryTypeBank());
    rig.folder.Write("QUIZ.REC", " 5 \r\n");
    rig.folder.Write("PATH.WP", "\r\n");
    fs::create_directory(rig.folder.Path() / "sub");
    const auto before = FilesUnder(rig.folder.Path());
    rig.Type("P").Line("QUIZ").Line(name).Type(" Q");
    RunMenuLoop(rig.context);
    EXPECT_TRUE(ShowedError64(rig)) << rig.display.Last();
    EXPECT_EQ(rig.keyboard.Remaining(), 0u);
    EXPECT_EQ(FilesUnder(rig.folder.Path()), before);
  }
}

TEST(NamesInTheirFolder, ADrivePrefixAloneIsDropped) {
  test::TestRig rig;
  InitializeOneAndExpect(rig, "C:MATH", "MATH");
}

// Blanks typed before or after a name are no part of it, in each activity.
TEST(NamesInTheirFolder, BlanksAroundATypedNameAreDropped) {
  {
    test::TestRig rig;
    InitializeOneAndExpect(rig, "  MIX  ", "MIX");
    EXPECT_EQ(FilesUnder(rig.folder.Path()).size(), 3u);  // MIX.FIL, MIX.REC, PATH.WP
  }
  {
    test::TestRig rig;
    test::WriteBank(rig.folder, "MIX.FIL", test::EveryTypeBank());
    rig.folder.Write("MIX.REC", " 2 \r\n");
    rig.Type("E").Line("MIX ").Press(KEY_F10).Type("Y").Type("Q");
    RunMenuLoop(rig.context);
    EXPECT_FALSE(ShowedError64(rig)) << rig.display.Last();
    EXPECT_EQ(rig.keyboard.Remaining(), 0u);
    EXPECT_EQ(rig.folder.Read("MIX.REC"), " 2 \r\n");
  }
  {
    test::TestRig rig;
    test::WriteBank(rig.folder, "QUIZ.FIL", test::EveryTypeBank());
    rig.folder.Write("QUIZ.REC", " 5 \r\n");
    rig.folder.Write("PATH.WP", "\r\n");
    rig.Type("P").Line(" QUIZ ").Line("  T1 ").Type("N").Line("H").Line("5").Line("7");
    rig.Line("1").Line("1").Line("1").Line("1").Type("N").Type("N").Type("Q");
    RunMenuLoop(rig.context);
    EXPECT_FALSE(ShowedError64(rig)) << rig.display.Last();
    EXPECT_EQ(rig.keyboard.Remaining(), 0u);
    EXPECT_TRUE(fs::exists(rig.folder.Path() / "T1.TXT"));
  }
}

// The word processor's folder is joined to the test's name as it stands, so
// the name refused is the joined one.
TEST(NamesInTheirFolder, ARefusedTestNameIsNamedAsJoinedWithTheFolder) {
  struct Case {
    const char* path;
    const char* name;
    const char* refused;
  };
  for (Case k : {Case{"D:\\TESTS", "ZERO", "TESTSZERO.TXT"}, Case{"WP", "T1234567", "WPT1234567.TXT"},
                 Case{"\\", "A*B", "A*B.TXT"}}) {
    SCOPED_TRACE(k.refused);
    test::TestRig rig;
    test::WriteBank(rig.folder, "QUIZ.FIL", test::EveryTypeBank());
    rig.folder.Write("QUIZ.REC", " 5 \r\n");
    rig.folder.Write("PATH.WP", std::string(k.path) + "\r\n");
    rig.Type("P").Line("QUIZ").Line(k.name).Type("N").Line("H").Line("0").Press(KEY_ENTER);
    EXPECT_THROW(RunMenuLoop(rig.context), test::ScriptExhausted);
    EXPECT_EQ(rig.Row(24), kError64);
    EXPECT_EQ(rig.Row(25), std::string("Test text file name not allowed: ") + k.refused);
  }
}

}  // namespace
}  // namespace kwz
