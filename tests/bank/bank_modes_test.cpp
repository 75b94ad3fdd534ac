// The files that hold a bank's questions beside it, its backup pair and
// its undo file, are as private as the bank: they take its permissions, and
// its owner where the program may give it (the superuser may).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "bank/bank_store.h"
#include "editor/editor_fixture.h"
#include "platform/files/file_table.h"
#include "platform/files/replacement_steps.h"
#include "shell/main_menu.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

namespace fs = std::filesystem;
using test::TestRig;

constexpr uid_t kOtherUser = 4242;

struct stat StatOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

// A private bank with questions, owned by another user when the test can
// give it one; an older backup pair open to all.
void MakePrivateBank(const test::TempFolder& folder) {
  folder.Write("QUIZ.FIL", test::Record({{1, "A secret question"}}).Bytes() + QuestionRecord().Bytes());
  folder.Write("QUIZ.REC", " 1 \r\n");
  folder.Write("QUIZ.FBK", "an older backup");
  folder.Write("QUIZ.RBK", " 9 \r\n");
  for (const char* name : {"QUIZ.FBK", "QUIZ.RBK"}) ::chmod((folder.Path() / name).c_str(), 0644);
  ::chmod((folder.Path() / "QUIZ.FIL").c_str(), 0600);
  if (::geteuid() == 0) {
    EXPECT_EQ(::chown((folder.Path() / "QUIZ.FIL").c_str(), kOtherUser, kOtherUser), 0);
  }
}

void ExpectLikeTheBank(const struct stat& st, const char* name) {
  EXPECT_EQ(st.st_mode & 07777, 0600u) << name;
  if (::geteuid() == 0) {
    EXPECT_EQ(st.st_uid, kOtherUser) << name;
    EXPECT_EQ(st.st_gid, kOtherUser) << name;
  }
}

TEST(BankModes, TheBackupPairTakesTheBanksPermissionsAndOwner) {
  TestRig rig;
  MakePrivateBank(rig.folder);
  rig.Type("I").Line("QUIZ").Line("2").Line("C:\\WP").Type("Q");
  RunMenuLoop(rig.context);
  ASSERT_EQ(rig.folder.Read("QUIZ.RBK"), " 1 \r\n");
  for (const char* name : {"QUIZ.FBK", "QUIZ.RBK"}) ExpectLikeTheBank(StatOf(rig.folder.Path() / name), name);
}

// The real steps; when the count file is about to take its name, the undo
// file (there until the count is written) is looked at.
class WatchUndo : public ReplacementSteps {
 public:
  explicit WatchUndo(fs::path undo) : undo_(std::move(undo)) {}
  int Rename(const fs::path& from, const fs::path& to) override {
    if (to.filename() == "QUIZ.REC") {
      struct stat st {};
      if (::stat(undo_.c_str(), &st) == 0) seen = st;
    }
    return ReplacementSteps::Rename(from, to);
  }
  std::optional<struct stat> seen;

 private:
  fs::path undo_;
};

TEST(BankModes, TheUndoFileTakesTheBanksPermissionsAndOwner) {
  test::TempFolder folder;
  MakePrivateBank(folder);
  WatchUndo steps(folder.Path() / "QUIZ.UND");
  {
    FileTable files(folder.Path(), steps);
    NamedBank bank(files, "QUIZ", BankAccess::Write);
    bank.Append({test::Record({{1, "Another secret"}, {10, "X"}})});
  }
  ASSERT_TRUE(steps.seen) << "no undo file while the count was written";
  ExpectLikeTheBank(*steps.seen, "QUIZ.UND");
  EXPECT_EQ(folder.Read("QUIZ.REC"), " 2 \r\n");
}

}  // namespace
}  // namespace kwz
