// An undo file is applied only to the bank it was made for. In a shared
// folder anyone can plant EVIL.FIL as a link to a file of the user's, with a
// count file and an undo file written by hand: the next start of the
// program or of a tool must leave the link's target as it is, and say that
// it left the undo file alone. Each case below changes one thing of an undo
// file that is otherwise applied.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bank/bank_undo.h"
#include "platform/files/file_table.h"
#include "support/test_rig.h"
#include "tools/command_line.h"

namespace kwz {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

const std::string kBank = std::string(642, 'a') + std::string(642, 'b');  // two records, one in use
const std::string kTail = "what the undo file puts back";

// An undo file that puts `kTail` after record 1 of the file at `bank`,
// made for that file as it is now (its device, inode, owner, size and first
// record), as a killed import into it would have left one.
BankUndo UndoFor(const fs::path& bank) {
  struct stat st {};
  EXPECT_EQ(::stat(bank.c_str(), &st), 0);
  BankUndo undo;
  undo.offset = 642;
  undo.tail = kTail;
  undo.newCountFile = " 2 \r\n";
  undo.countBeforeKnown = true;
  undo.countBefore = " 1 \r\n";
  undo.bank.device = static_cast<std::uint64_t>(st.st_dev);
  undo.bank.inode = static_cast<std::uint64_t>(st.st_ino);
  undo.bank.owner = static_cast<std::uint32_t>(st.st_uid);
  undo.bank.sizeBefore = undo.bank.sizeAfter = static_cast<std::uint64_t>(st.st_size);
  undo.bank.checksum = BankChecksum(test::ReadWholeFile(bank).substr(0, 642));
  return undo;
}

struct Planted {
  const char* name;
  // Makes EVIL.FIL, EVIL.REC and EVIL.UND in the folder, and names the
  // file that must stay as it is ("" when the undo file is to be applied).
  std::function<std::string(const TempFolder&)> make;
  bool rootOnly = false;
};

void WriteUndo(const TempFolder& folder, const BankUndo& undo) { folder.Write("EVIL.UND", UndoFileText(undo)); }

const std::vector<Planted>& Cases() {
  static const std::vector<Planted> cases = {
      {"the bank it was made for (applied)",
       [](const TempFolder& f) {
         f.Write("EVIL.FIL", kBank);
         f.Write("EVIL.REC", " 1 \r\n");
         WriteUndo(f, UndoFor(f.Path() / "EVIL.FIL"));
         return std::string();
       }},
      {"a link to another file, the undo file made for the link's target",
       [](const TempFolder& f) {
         f.Write("bashrc", kBank);
         fs::create_symlink("bashrc", f.Path() / "EVIL.FIL");
         f.Write("EVIL.REC", " 1 \r\n");
         WriteUndo(f, UndoFor(f.Path() / "bashrc"));
         return std::string("bashrc");
       }},
      {"a hard link to a file of another user",
       [](const TempFolder& f) {
         f.Write("EVIL.FIL", kBank);
         f.Write("EVIL.REC", " 1 \r\n");
         WriteUndo(f, UndoFor(f.Path() / "EVIL.FIL"));
         EXPECT_EQ(::chown((f.Path() / "EVIL.FIL").c_str(), 4242, 4242), 0);
         return std::string("EVIL.FIL");
       },
       true},
      {"an undo file of another user",
       [](const TempFolder& f) {
         f.Write("EVIL.FIL", kBank);
         f.Write("EVIL.REC", " 1 \r\n");
         WriteUndo(f, UndoFor(f.Path() / "EVIL.FIL"));
         EXPECT_EQ(::chown((f.Path() / "EVIL.UND").c_str(), 4242, 4242), 0);
         return std::string("EVIL.FIL");
       },
       true},
      {"another file put in the bank's place since",
       [](const TempFolder& f) {
         f.Write("EVIL.FIL", kBank);
         f.Write("EVIL.REC", " 1 \r\n");
         WriteUndo(f, UndoFor(f.Path() / "EVIL.FIL"));
         f.Write("copy", kBank);
         fs::rename(f.Path() / "copy", f.Path() / "EVIL.FIL");
         return std::string("EVIL.FIL");
       }},
      {"records before the change that are not the ones it was made with",
       [](const TempFolder& f) {
         f.Write("EVIL.FIL", kBank);
         f.Write("EVIL.REC", " 1 \r\n");
         WriteUndo(f, UndoFor(f.Path() / "EVIL.FIL"));
         f.Write("EVIL.FIL", "A" + kBank.substr(1));
         return std::string("EVIL.FIL");
       }},
      {"a bank longer than the change could make it",
       [](const TempFolder& f) {
         f.Write("EVIL.FIL", kBank);
         f.Write("EVIL.REC", " 1 \r\n");
         WriteUndo(f, UndoFor(f.Path() / "EVIL.FIL"));
         f.Write("EVIL.FIL", kBank + "more");
         return std::string("EVIL.FIL");
       }},
      {"an undo file that is a link to one made for the bank",
       [](const TempFolder& f) {
         f.Write("EVIL.FIL", kBank);
         f.Write("EVIL.REC", " 1 \r\n");
         f.Write("elsewhere", UndoFileText(UndoFor(f.Path() / "EVIL.FIL")));
         fs::create_symlink("elsewhere", f.Path() / "EVIL.UND");
         return std::string("EVIL.FIL");
       }},
  };
  return cases;
}

TEST(PlantedUndo, IsAppliedOnlyToTheBankItWasMadeForAndNamedOtherwise) {
  for (const Planted& k : Cases()) {
    SCOPED_TRACE(k.name);
    if (k.rootOnly && ::geteuid() != 0) continue;  // only the superuser can give a file to another user
    TempFolder folder;
    const std::string kept = k.make(folder);
    const std::string keptBytes = kept.empty() ? std::string() : folder.Read(kept);
    const std::vector<std::string> told = [&] {
      FileTable files(folder.Path());
      return PutBanksRight(files);
    }();
    if (kept.empty()) {
      EXPECT_EQ(folder.Read("EVIL.FIL"), kBank.substr(0, 642) + kTail);
      EXPECT_EQ(told, std::vector<std::string>{});
      EXPECT_FALSE(folder.Exists("EVIL.UND"));
      continue;
    }
    EXPECT_EQ(folder.Read(kept), keptBytes);
    EXPECT_EQ(folder.Read("EVIL.REC"), " 1 \r\n");
    EXPECT_TRUE(fs::exists(fs::symlink_status(folder.Path() / "EVIL.UND"))) << "the undo file is left where it is";
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("EVIL.UND left alone: ", 0), 0u) << told[0];
  }
}

// `kwizomatic check` puts banks right first, and says on standard error
// which undo file it left alone; the link's target is untouched.
TEST(PlantedUndo, TheToolsSayWhatTheyLeftAlone) {
  TempFolder folder;
  Cases()[1].make(folder);
  std::ostringstream out, err;
  RunTool({"check", "EVIL"}, folder.Path(), out, err);
  EXPECT_EQ(folder.Read("bashrc"), kBank);
  EXPECT_NE(err.str().find("kwizomatic: EVIL.UND left alone: EVIL.FIL is a symbolic link\n"), std::string::npos)
      << err.str();
}

}  // namespace
}  // namespace kwz

namespace kwz {
namespace {

// An import writes its undo file in the place of a planted link, never
// through it.
TEST(PlantedUndo, AnImportWritesNoUndoFileThroughALink) {
  test::TempFolder folder;
  folder.Write("bashrc", "precious");
  fs::create_symlink("bashrc", folder.Path() / "QUIZ.UND");
  folder.Write("q.csv", "points;line 1;line 2;line 3;line 4;A;B;C;D;E;answer\r\n1;First;;;;;;;;;one\r\n");
  std::ostringstream out, err;
  EXPECT_EQ(RunTool({"import", "QUIZ", "q.csv"}, folder.Path(), out, err), 0) << err.str();
  EXPECT_EQ(folder.Read("bashrc"), "precious");
  EXPECT_EQ(folder.Read("QUIZ.REC"), " 1 \r\n");
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Path() / "QUIZ.UND")));
}

}  // namespace
}  // namespace kwz

namespace kwz {
namespace {

// A link planted in the undo file's place that leads to a file nobody may
// write does not keep the import from writing its undo file.
TEST(PlantedUndo, ALinkToAReadOnlyFileInTheUndoFilesPlaceStopsNothing) {
  test::TempFolder folder;
  folder.Write("locked", "read only");
  fs::permissions(folder.Path() / "locked", fs::perms::owner_read);
  fs::create_symlink("locked", folder.Path() / "QUIZ.UND");
  folder.Write("q.csv", "points;line 1;line 2;line 3;line 4;A;B;C;D;E;answer\r\n1;First;;;;;;;;;one\r\n");
  std::ostringstream out, err;
  EXPECT_EQ(RunTool({"import", "QUIZ", "q.csv"}, folder.Path(), out, err), 0) << err.str();
  EXPECT_EQ(folder.Read("locked"), "read only");
  EXPECT_EQ(folder.Read("QUIZ.REC"), " 1 \r\n");
}

}  // namespace
}  // namespace kwz
