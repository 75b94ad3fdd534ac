// What the next start removes: only what this program made and a kill left,
// the empty record file of a bank it was starting and the temporaries
// ".NAME.XXXXXX" of its replacements that no live program holds; never a
// file of the teacher's, however much it looks like one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bank/bank_files.h"
#include "bank/bank_undo.h"
#include "platform/files/file_lock.h"
#include "platform/files/file_table.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> PutRight(const TempFolder& folder) {
  FileTable files(folder.Path());
  return PutBanksRight(files);
}

// `: > F1.FIL`: an empty file with no count file is the teacher's, not a
// bank this program began, and stays.
TEST(Leftovers, AnEmptyRecordFileThisProgramDidNotMakeStays) {
  TempFolder folder;
  folder.Write("F1.FIL", "");
  EXPECT_EQ(PutRight(folder), std::vector<std::string>{});
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"F1.FIL"});
}

// A bank this program began (E, I or an import on a new name) and a kill cut
// short before it held anything: its empty record file goes at the next start.
TEST(Leftovers, TheEmptyRecordFileOfABankAKillCutShortGoes) {
  TempFolder folder;
  const pid_t child = ::fork();
  if (child == 0) {
    FileTable files(folder.Path());
    const BankLock lock = LockBank(files, "NEWB", BankLock::Absent::Create);
    ::_exit(lock.Created() && fs::exists(folder.Path() / "NEWB.FIL") ? 0 : 1);  // killed here, holding it
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(folder.Exists("NEWB.FIL"));
  EXPECT_EQ(PutRight(folder), std::vector<std::string>{});
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{});

  // The same bank begun and finished by the program keeps its file, and no record is left.
  {
    FileTable files(folder.Path());
    const BankLock lock = LockBank(files, "NEWB", BankLock::Absent::Create);
    files.KeepCreatedFiles();
  }
  EXPECT_EQ(PutRight(folder), std::vector<std::string>{});
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"NEWB.FIL"});
}

TEST(Leftovers, TheTemporariesAKillLeftGoAndNothingElse) {
  TempFolder folder;
  fs::create_directory(folder.Path() / "wp");
  folder.Write("PATH.WP", "wp\\\r\n");
  folder.Write("QUIZ.FIL", std::string(642, 'q'));
  folder.Write("QUIZ.REC", " 1 \r\n");
  const std::vector<std::string> ours = {".QUIZ.FIL.Ab3dE9", ".QUIZ.REC.x1y2z3", ".QUIZ.UND.AAAAAA", ".QUIZ.FBK.q9q9q9",
                                         ".QUIZ.RBK.zzzzzz", ".PATH.WP.k2k2k2",  ".X1.ANS.a1b2c3",   ".X1.BKL.b2c3d4",
                                         ".GONE.FIL.c3d4e5", ".TEST.TXT.d4e5f6"};
  const std::vector<std::string> inWp = {"wp/.TEST.TXT.e5f6g7", "wp/.TEST.PDF.f6g7h8", "wp/.TEST.ODT.g7h8i9"};
  // A teacher's files, and a temporary another program is writing now.
  const std::vector<std::string> theirs = {".notes",         ".QUIZ.FIL",        "QUIZ.FIL.Ab3dE9", ".QUIZ.FIL.Ab3dE",
                                           ".X1.DOC.a1b2c3", ".X1.TXT.swp",      ".QUIZ.FIL.ab-cd1", "wp/.essay.odt",
                                           "wp/x.TXT.abcdef", ".LIVE.TXT.h8i9j0"};
  for (const std::string& name : ours) folder.Write(name, "left");
  for (const std::string& name : inWp) folder.Write(name, "left");
  for (const std::string& name : theirs) folder.Write(name, "mine");
  const int live = ::open((folder.Path() / ".LIVE.TXT.h8i9j0").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(TryLockFile(live), LockTry::Taken);
  EXPECT_EQ(PutRight(folder), std::vector<std::string>{});
  ::close(live);
  for (const std::string& name : ours) EXPECT_FALSE(folder.Exists(name)) << name;
  for (const std::string& name : inWp) EXPECT_FALSE(folder.Exists(name)) << name;
  for (const std::string& name : theirs) EXPECT_EQ(folder.Read(name), "mine") << name;
  EXPECT_EQ(folder.Read("QUIZ.FIL"), std::string(642, 'q'));
}

}  // namespace
}  // namespace kwz
