// Files are never written outside their folders, never left half written,
// and replaced as they were (permissions, symbolic links).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/failure.h"
#include "platform/files/bank_lock.h"
#include "platform/files/dos_names.h"
#include "platform/files/file_replacement.h"
#include "platform/files/file_table.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

namespace fs = std::filesystem;
using test::FailureNumberOf;
using test::TempFolder;

// Every entry under `root`, as paths relative to it.
std::vector<std::string> Entries(const fs::path& root) {
  // The iterator gives a folder before what is in it but promises no order among neighbours, so a
  // test that expects several files side by side has to sort the result.
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    found.push_back(fs::relative(entry.path(), root).string());
  return found;
}

TEST(FileNames, ANameWithAFolderPartIsRefused64AndCreatesNothing) {
  TempFolder top;
  const fs::path data = top.Path() / "data";
  // This folder exists so that ETC\PASSWD could be found if the name were followed: the refusal
  // must come from the name, not from a missing folder.
  fs::create_directories(data / "etc");
  FileTable files(data);
  const char* names[] = {"C:\\X5", "\\X9", "..\\X1", "../X2", "\\ETC\\PASSWD", "ETC\\PASSWD", "etc/passwd",
                         "..",     "C:..", "A\\",    "/tmp/X3"};
  // Each way into the file table gets the same name, since each has to refuse by itself: random,
  // atomic and plain output, input, and the size.
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::string bank = std::string(name) + ".FIL";
    EXPECT_EQ(FailureNumberOf([&] { files.OpenRandom(2, bank, 642); }), FAIL_BAD_FILE_NAME);
    EXPECT_EQ(FailureNumberOf([&] { files.OpenOutputAtomic(4, std::string(name) + ".REC"); }), FAIL_BAD_FILE_NAME);
    EXPECT_EQ(FailureNumberOf([&] { files.OpenOutput(1, std::string(name) + ".TXT"); }), FAIL_BAD_FILE_NAME);
    EXPECT_EQ(FailureNumberOf([&] { files.OpenInput(4, std::string(name) + ".REC"); }), FAIL_BAD_FILE_NAME);
    EXPECT_EQ(FailureNumberOf([&] { files.SizeOf(bank); }), FAIL_BAD_FILE_NAME);
    EXPECT_EQ(FailureNumberOf([&] { RefuseFolderPart(name); }), FAIL_BAD_FILE_NAME);
    // The test text file's name is one in the word processor's folder too.
    EXPECT_EQ(FailureNumberOf([&] { files.OpenOutputAtomic(1, std::string(name) + ".TXT", "C:\\"); }),
              FAIL_BAD_FILE_NAME);
    // Drops whatever a wrongly accepted name may have opened, so that one failure does not spill
    // into the next name.
    files.AbandonAll();
  }
  // Looks from the folder above data, where ..\X1 and ../X2 would have landed.
  EXPECT_EQ(Entries(top.Path()), std::vector<std::string>({"data", "data/etc"}));
  // The names with a drive or a leading backslash must not have reached the real root either.
  EXPECT_FALSE(fs::exists("/X5.FIL"));
  EXPECT_FALSE(fs::exists("/X9.FIL"));
}

TEST(FileNames, TheRefusalSaysWhatWasWrong) {
  TempFolder folder;
  FileTable files(folder.Path());
  try {
    files.OpenRandom(2, "..\\X1.FIL", 642);
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.failureNumber, FAIL_BAD_FILE_NAME);
    // The reason repeats the name as it was typed, not a path made from it.
    EXPECT_EQ(f.reason, "A file name cannot name a folder: ..\\X1.FIL");
  }
}

TEST(FileNames, OnlyAFolderPartIsRefusedBeforeTheNameIsJoined) {
  // An empty output name joined to a stored folder without its final
  // backslash still makes a name ("WP" + ".TXT"): only the open decides.
  for (const char* name : {"", "A.B", "C:NAME", "NINECHARS", "A*B"}) EXPECT_NO_THROW(RefuseFolderPart(name)) << name;
  TempFolder folder;
  FileTable files(folder.Path());
  // The two parts are joined as plain text with no separator, so the folder text becomes the start
  // of the file's name.
  EXPECT_EQ(files.ResolveIn("WP", ".TXT"), folder.Path() / "WP.TXT");
}

TEST(FileNames, ABareDrivePrefixIsDropped) {
  TempFolder folder;
  FileTable files(folder.Path());
  EXPECT_EQ(files.Resolve("C:MATH.FIL"), folder.Path() / "MATH.FIL");
  // A small drive letter is dropped too, and opening for random access creates the bank when it is
  // absent, which the last line relies on.
  files.OpenRandom(2, "c:MATH.FIL", 642);
  files.CloseAll();
  EXPECT_TRUE(folder.Exists("MATH.FIL"));
}

TEST(FileNames, TheRootOfADriveIsTheProgramsFolder) {
  TempFolder top;
  const fs::path data = top.Path() / "data";
  // The folder is made in small letters while the cases ask for WP, so they also show that an
  // existing folder is found whatever its case.
  fs::create_directories(data / "wp");
  FileTable files(data);
  struct Case {
    const char* folder;
    fs::path expected;
  };
  const std::vector<Case> cases = {
      {"\\", data / "T.TXT"},
      {"C:\\", data / "T.TXT"},
      {"", data / "T.TXT"},
      {"C:", data / "T.TXT"},
      {"\\WP", data / "WPT.TXT"},  // the name is joined to what follows the root
      {"WP\\", data / "wp" / "T.TXT"},
      {"C:WP\\", data / "wp" / "T.TXT"},
  };
  for (const Case& c : cases) EXPECT_EQ(files.ResolveIn(c.folder, "T.TXT"), c.expected) << c.folder;
  // A folder below the root is still the path it names.
  EXPECT_EQ(files.ResolveIn("\\TMP\\", "T.TXT"), fs::path("/tmp") / "T.TXT");
  // Goes through a real write as well, since ResolveIn alone does not show that the open uses the
  // same rule.
  files.OpenOutputAtomic(1, "T.TXT", "\\");
  files.WriteLine(1, "test");
  files.Close(1);
  EXPECT_EQ(test::ReadWholeFile(data / "T.TXT"), "test\r\n");
}

mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  // Masks off the file type and keeps the permission bits with the set-id and sticky bits, so the
  // result compares directly with a chmod value.
  return st.st_mode & 07777;
}

TEST(AtomicReplacement, KeepsTheOldFilesPermissions) {
  TempFolder folder;
  FileTable files(folder.Path());
  // 0664 is the telling one: a usual mask of 022 would cut it to 0644, so the mode has to be set
  // on the new file and not left to its creation.
  for (mode_t mode : {0600, 0640, 0664}) {
    SCOPED_TRACE(mode);
    folder.Write("M.REC", " 1 \r\n");
    ASSERT_EQ(::chmod((folder.Path() / "M.REC").c_str(), mode), 0);
    files.OpenOutputAtomic(4, "M.REC");
    files.WriteLine(4, " 2 ");
    files.Close(4);
    EXPECT_EQ(folder.Read("M.REC"), " 2 \r\n");
    EXPECT_EQ(ModeOf(folder.Path() / "M.REC"), mode);
  }
}

TEST(AtomicReplacement, KeepsTheOldFilesOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file another owner";
  TempFolder folder;
  folder.Write("X5.ANS", "old key");
  // Numbers that differ from each other and from the superuser's 0, so a swapped or forgotten
  // owner or group shows.
  ASSERT_EQ(::chown((folder.Path() / "X5.ANS").c_str(), 4242, 4343), 0);
  FileTable files(folder.Path());
  files.OpenOutputAtomic(3, "X5.ANS");
  files.WriteLine(3, "new key");
  files.Close(3);
  struct stat st {};
  ASSERT_EQ(::stat((folder.Path() / "X5.ANS").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4242u);
  EXPECT_EQ(st.st_gid, 4343u);
  EXPECT_EQ(folder.Read("X5.ANS"), "new key\r\n");
}

// A replacement would go through (the rename asks only the folder), so a
// file that may not be written is refused with its reason, and stays.
TEST(AtomicReplacement, AReadOnlyFileIsRefusedWithItsReasonAndKept) {
  struct Case {
    int number;
    const char* name;
    const char* kind;
  };
  // The channel number decides how the message names the file: 1 is the test text file, 3 the
  // answer key.
  for (const Case& k : {Case{1, "TEST1.TXT", "Test text file"}, Case{3, "X5.ANS", "Answer key file"}}) {
    SCOPED_TRACE(k.name);
    TempFolder folder;
    folder.Write(k.name, "kept");
    ASSERT_EQ(::chmod((folder.Path() / k.name).c_str(), 0444), 0);
    FileTable files(folder.Path());
    files.OpenOutputAtomic(k.number, k.name);
    files.WriteLine(k.number, "new");
    try {
      // The open and the write go through to the temporary file; the refusal comes only here, when
      // it is about to take the old file's place.
      files.Close(k.number);
      ADD_FAILURE() << "replaced";
    } catch (const Failure& f) {
      EXPECT_EQ(f.failureNumber, FAIL_ACCESS_DENIED);
      EXPECT_EQ(f.reason, std::string(k.kind) + " may not be written (read-only): " + (folder.Path() / k.name).string());
    }
    EXPECT_EQ(folder.Read(k.name), "kept");
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{k.name}) << "a temporary was left";
    // A close that fails still frees the channel, so the number can be used again.
    EXPECT_FALSE(files.IsOpen(k.number));
  }
  TempFolder folder;
  folder.Write("PATH.WP", "kept");
  ASSERT_EQ(::chmod((folder.Path() / "PATH.WP").c_str(), 0444), 0);
  // Writing a whole file in one call keeps the same rule as the file table.
  EXPECT_EQ(FailureNumberOf([&] { ReplaceWholeFile(folder.Path() / "PATH.WP", "new"); }), FAIL_ACCESS_DENIED);
  EXPECT_EQ(folder.Read("PATH.WP"), "kept");
}

// Failures of the file itself say what is wrong with it.
TEST(FileReasons, ALinkLoopAndAFolderInTheFilesPlace) {
  TempFolder folder;
  // Two links that point at each other, so following either one never ends.
  fs::create_symlink("B.TXT", folder.Path() / "A.TXT");
  fs::create_symlink("A.TXT", folder.Path() / "B.TXT");
  fs::create_directory(folder.Path() / "MATH.FIL");
  FileTable files(folder.Path());
  // Joins number and reason into one text, so that each expectation below checks both. A call that
  // does not fail gives "no failure", which matches none of them.
  auto reasonOf = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const Failure& failure) {
      return std::to_string(failure.failureNumber) + " " + failure.reason;
    }
    return std::string("no failure");
  };
  const std::string loop = (folder.Path() / "A.TXT").string();
  const std::string bank = (folder.Path() / "MATH.FIL").string();
  EXPECT_EQ(reasonOf([&] { files.OpenOutputAtomic(1, "A.TXT"); }),
            "57 Test text file is a loop of symbolic links: " + loop);
  EXPECT_EQ(reasonOf([&] { files.OpenRandom(2, "A.TXT", 642); }), "57 Bank file is a loop of symbolic links: " + loop);
  EXPECT_EQ(reasonOf([&] { files.OpenRandom(2, "MATH.FIL", 642); }), "75 Bank file is a folder: " + bank);
  // The lock opens the bank by its own path and not through the file table, yet must give the same
  // reasons.
  EXPECT_EQ(reasonOf([&] { BankLock lock(folder.Path() / "MATH.FIL", BankLock::Absent::Create); }),
            "75 Bank file is a folder: " + bank);
  EXPECT_EQ(reasonOf([&] { BankLock lock(folder.Path() / "A.TXT", BankLock::Absent::Create); }),
            "57 Bank file is a loop of symbolic links: " + loop);
}

TEST(AtomicReplacement, ANewFileGetsTheUsualPermissions) {
  TempFolder folder;
  FileTable files(folder.Path());
  // The mask belongs to the whole process. It is set before the open and put back only after the
  // close, so it holds for whichever step creates the file, and 0666 without 022 gives 0644.
  const mode_t mask = ::umask(022);
  files.OpenOutputAtomic(5, "PATH.WP");
  files.Close(5);
  ::umask(mask);
  EXPECT_EQ(ModeOf(folder.Path() / "PATH.WP"), 0644);
}

TEST(AtomicReplacement, ASymbolicLinkStaysAndItsTargetIsReplaced) {
  TempFolder folder;
  fs::create_directory(folder.Path() / "shared");
  folder.Write("shared/real.wp", "OLD\\\r\n");
  ::chmod((folder.Path() / "shared" / "real.wp").c_str(), 0600);
  // A link to a link, the first one relative to its own folder.
  fs::create_symlink("shared/real.wp", folder.Path() / "middle");
  // PATH.WP points to middle by its full path, and middle to shared/real.wp relative to the folder
  // it lies in, so each step must be resolved from its own link.
  fs::create_symlink(folder.Path() / "middle", folder.Path() / "PATH.WP");
  FileTable files(folder.Path());
  files.OpenOutputAtomic(5, "PATH.WP");
  files.WriteLine(5, "NEW\\");
  files.Close(5);
  // Renaming over PATH.WP itself would have put a plain file in the link's place and left the
  // shared one old.
  EXPECT_TRUE(fs::is_symlink(folder.Path() / "PATH.WP"));
  EXPECT_TRUE(fs::is_symlink(folder.Path() / "middle"));
  EXPECT_EQ(folder.Read("shared/real.wp"), "NEW\\\r\n");
  EXPECT_EQ(ModeOf(folder.Path() / "shared" / "real.wp"), 0600);
  // No temporary file is left beside the target.
  EXPECT_EQ(Entries(folder.Path() / "shared"), std::vector<std::string>({"real.wp"}));
}

TEST(AtomicReplacement, ADanglingLinkGetsItsTargetCreated) {
  TempFolder folder;
  // The target does not exist yet; its name is relative to the link's folder, and that is where
  // the file must appear.
  fs::create_symlink("elsewhere.rec", folder.Path() / "B.REC");
  FileTable files(folder.Path());
  files.OpenOutputAtomic(4, "B.REC");
  files.WriteLine(4, " 1 ");
  files.Close(4);
  EXPECT_TRUE(fs::is_symlink(folder.Path() / "B.REC"));
  EXPECT_EQ(folder.Read("elsewhere.rec"), " 1 \r\n");
}

TEST(AtomicReplacement, LeftoversOfAKilledReplacementGoTheNextTime) {
  TempFolder folder;
  folder.Write("B.REC", " 3 \r\n");
  // What a kill during earlier replacements left, and files that only look alike.
  folder.Write(".B.REC.a1B2c3", " 4");
  // Goes as well, although its letters are small: the name is matched without regard to case.
  folder.Write(".b.rec.ZZZZZZ", "");
  // A leftover is a dot, the file's name, another dot and six letters or digits. This ending has
  // five characters, and the next one has a dash among its six.
  folder.Write(".B.REC.short", "not ours");
  folder.Write(".B.REC.abc-12", "not ours");
  folder.Write(".C.REC.a1B2c3", "another file's");
  folder.Write("B.REC.a1B2c3", "no leading dot");
  // The name fits the pattern, but it is a folder and must stay.
  fs::create_directory(folder.Path() / ".B.REC.dir123");
  FileTable files(folder.Path());
  files.OpenOutputAtomic(4, "B.REC");
  files.WriteLine(4, " 5 ");
  files.Close(4);
  std::vector<std::string> left = Entries(folder.Path());
  // The folder is listed in no fixed order, so the names are sorted before the comparison.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, std::vector<std::string>({".B.REC.abc-12", ".B.REC.dir123", ".B.REC.short", ".C.REC.a1B2c3", "B.REC",
                                            "B.REC.a1B2c3"}));
  EXPECT_EQ(folder.Read("B.REC"), " 5 \r\n");
}

TEST(AtomicReplacement, AReplacementStillBeingWrittenIsLeftAlone) {
  TempFolder folder;
  // Two tables on one folder stand for two programs that know nothing of each other's open files.
  FileTable writer(folder.Path());
  FileTable other(folder.Path());
  writer.OpenOutputAtomic(5, "PATH.WP");
  writer.WriteLine(5, "FIRST\\");
  // Another program replaces the same file meanwhile: its clean-up must not
  // take the temporary file from under the first one.
  other.OpenOutputAtomic(5, "PATH.WP");
  other.WriteLine(5, "SECOND\\");
  other.Close(5);
  // If the clean-up had taken the first temporary file, there would be nothing left to rename and
  // this close would fail.
  EXPECT_NO_THROW(writer.Close(5));
  // The last one to close wins, whichever opened first: the file holds FIRST although SECOND was
  // put in place before it.
  EXPECT_EQ(folder.Read("PATH.WP"), "FIRST\\\r\n");
  EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>({"PATH.WP"}));
}

TEST(SequentialInput, OnlyBlanksLeftAfterTheLastItem) {
  TempFolder folder;
  // After the quoted item come spaces, a tab, empty lines and a last line without a line break,
  // all of which count as blank.
  folder.Write("K.ANS", "\"  X\"\r\n  \r\n\t\r\n\r\n   ");
  FileTable files(folder.Path());
  files.OpenInput(3, "K.ANS");
  EXPECT_FALSE(files.OnlyBlanksLeft(3));
  // The spaces inside the quotes belong to the item and are kept.
  EXPECT_EQ(files.ReadQuotedItem(3), "  X");
  EXPECT_TRUE(files.OnlyBlanksLeft(3));
  // Asking whether only blanks are left is not the same as being at the end: the blanks are still
  // there to be read.
  EXPECT_FALSE(files.AtEnd(3));
  files.Close(3);
  EXPECT_EQ(FailureNumberOf([&] { files.OnlyBlanksLeft(3); }), FAIL_NOT_OPEN);
}

}  // namespace
}  // namespace kwz
