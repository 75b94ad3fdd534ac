// Questions added to a bank (the import) are all in, or the bank is as it
// was: a failure at any step, a full disk or a kill at any moment leaves
// the old bank or the new one, never a bank nobody can open, records past
// the count that changed, or temporary files that no later run removes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "bank/bank_store.h"
#include "bank/bank_undo.h"
#include "interchange/csv_questions.h"
#include "platform/base/failure.h"
#include "platform/files/file_lock.h"
#include "platform/files/file_table.h"
#include "platform/files/replacement_steps.h"
#include "support/file_size_limit.h"
#include "support/test_rig.h"
#include "tools/command_line.h"

namespace kwz {
namespace {

namespace fs = std::filesystem;
using test::FileSizeLimit;
using test::TempFolder;

QuestionRecord Question(const std::string& text) {
  QuestionRecord r;
  r.SetField(1, text);
  r.SetField(10, "X");
  return r;
}

std::vector<QuestionRecord> Questions(const std::string& stem, int n) {
  std::vector<QuestionRecord> records;
  for (int i = 1; i <= n; ++i) records.push_back(Question(stem + " " + std::to_string(i)));
  return records;
}

std::string Bytes(const std::vector<QuestionRecord>& records) {
  std::string bytes;
  for (const QuestionRecord& r : records) bytes += r.Bytes();
  return bytes;
}

// Every name in the folder, hidden ones (temporaries) too.
std::vector<std::string> Names(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.Path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A bank of three questions in use and two records past the count, which an
// import goes over.
struct OldBank {
  std::string records = Bytes(Questions("old", 3)) + Bytes(Questions("past the count", 2));
  std::string count = " 3 \r\n";
  void MakeIn(const TempFolder& folder) const {
    folder.Write("QUIZ.FIL", records);
    folder.Write("QUIZ.REC", count);
  }
};

// The undo file of an import of two questions: into a new bank, or after the
// old bank's three records in use.
BankUndo UndoOfTwoAdded(const OldBank& old, bool newBank) {
  BankUndo undo;
  undo.newBank = newBank;
  undo.offset = newBank ? 0 : 3 * 642;
  if (!newBank) undo.tail = old.records.substr(3 * 642);
  undo.newCountFile = newBank ? " 2 \r\n" : " 5 \r\n";
  return undo;
}

// The undo file as the import writes it, made for the bank file now in the folder.
std::string UndoFor(const TempFolder& folder, BankUndo undo) {
  const FileTable files(folder.Path());
  undo.bank = IdentifyBank(files, "QUIZ", undo.offset, 0);
  return UndoFileText(undo);
}

// The real steps, but the rename of the named file's replacement fails.
class FailingRename : public ReplacementSteps {
 public:
  explicit FailingRename(std::string leaf) : leaf_(std::move(leaf)) {}
  int Rename(const fs::path& from, const fs::path& to) override {
    if (to.filename() == leaf_) {
      errno = EIO;
      return -1;
    }
    return ReplacementSteps::Rename(from, to);
  }

 private:
  std::string leaf_;
};

TEST(ImportUndo, AFailureAtAnyReplacementLeavesTheBankAsItWas) {
  for (const char* failing : {"QUIZ.UND", "QUIZ.REC"}) {
    for (const bool existing : {true, false}) {
      SCOPED_TRACE(std::string(failing) + (existing ? " into a bank" : " into a new bank"));
      TempFolder folder;
      const OldBank old;
      if (existing) old.MakeIn(folder);
      FailingRename steps(failing);
      {
        FileTable files(folder.Path(), steps);
        NamedBank bank(files, "QUIZ", BankAccess::Write);
        EXPECT_NE(test::FailureNumberOf([&] { bank.Append(Questions("new", 4)); }), 0);
      }
      if (existing) {
        EXPECT_EQ(folder.Read("QUIZ.FIL"), old.records);
        EXPECT_EQ(folder.Read("QUIZ.REC"), old.count);
        EXPECT_EQ(Names(folder), (std::vector<std::string>{"QUIZ.FIL", "QUIZ.REC"}));
      } else {
        EXPECT_EQ(Names(folder), std::vector<std::string>{}) << "a half bank was left";
      }
      // And the same import then goes through.
      FileTable files(folder.Path());
      NamedBank bank(files, "QUIZ", BankAccess::Write);
      bank.Append(Questions("new", 4));
      EXPECT_EQ(folder.Read("QUIZ.REC"), existing ? " 7 \r\n" : " 4 \r\n");
      EXPECT_EQ(folder.Read("QUIZ.FIL").substr(0, existing ? 3 * 642 : 0), old.records.substr(0, existing ? 3 * 642 : 0));
      EXPECT_EQ(folder.Read("QUIZ.FIL").substr(existing ? 3 * 642 : 0, 4 * 642), Bytes(Questions("new", 4)));
    }
  }
}

// The real steps, logged: each sync with the name of the file synced and
// its size then, each rename with the name it gives.
class LoggedSteps : public ReplacementSteps {
 public:
  int Sync(int fd) override {
    std::error_code ec;
    const fs::path file = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    struct stat st {};
    const long size = ::fstat(fd, &st) == 0 ? static_cast<long>(st.st_size) : -1;
    seen.push_back("sync " + file.filename().string() + " " + std::to_string(size));
    return ReplacementSteps::Sync(fd);
  }
  int Rename(const fs::path& from, const fs::path& to) override {
    seen.push_back("rename to " + to.filename().string());
    return ReplacementSteps::Rename(from, to);
  }
  std::string Shown() const {
    std::string shown;
    for (const std::string& step : seen) shown += "[" + step + "]";
    return shown;
  }
  std::vector<std::string> seen;
};

// A crash after the count is replaced must find the records it counts on
// the disk: the bank file, whole, is synced before the count file's rename.
TEST(ImportUndo, TheRecordsAreOnTheDiskBeforeTheCountFileSaysSo) {
  for (const bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "into a bank" : "into a new bank");
    TempFolder folder;
    if (existing) OldBank().MakeIn(folder);
    LoggedSteps steps;
    {
      FileTable files(folder.Path(), steps);
      NamedBank bank(files, "QUIZ", BankAccess::Write);
      bank.Append(Questions("new", 4));
    }
    const std::string whole = "sync QUIZ.FIL " + std::to_string(folder.Read("QUIZ.FIL").size());
    const auto synced = std::find(steps.seen.begin(), steps.seen.end(), whole);
    const auto renamed = std::find(steps.seen.begin(), steps.seen.end(), "rename to QUIZ.REC");
    ASSERT_NE(synced, steps.seen.end()) << steps.Shown();
    ASSERT_NE(renamed, steps.seen.end()) << steps.Shown();
    EXPECT_LT(synced, renamed) << steps.Shown();
  }
}

TEST(ImportUndo, AFullDiskLeavesNoTornRecordAndNoHalfBank) {
  TempFolder folder;
  {
    FileTable files(folder.Path());
    NamedBank bank(files, "NEWB", BankAccess::Write);
    FileSizeLimit limit(159'744);  // inside record 249 of the 300 a new bank is made of
    EXPECT_EQ(test::FailureNumberOf([&] { bank.Append(Questions("new", 20)); }), FAIL_DISK_FULL);
  }
  EXPECT_EQ(Names(folder), std::vector<std::string>{});

  const OldBank old;
  old.MakeIn(folder);
  {
    FileTable files(folder.Path());
    NamedBank bank(files, "QUIZ", BankAccess::Write);
    FileSizeLimit limit(old.records.size() + 642 + 100);  // the second new record is torn
    EXPECT_EQ(test::FailureNumberOf([&] { bank.Append(Questions("new", 4)); }), FAIL_DISK_FULL);
  }
  EXPECT_EQ(folder.Read("QUIZ.FIL"), old.records);
  EXPECT_EQ(folder.Read("QUIZ.REC"), old.count);
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"QUIZ.FIL", "QUIZ.REC"}));
}

// What a killed import left, as the next run finds it: put right whether the
// count was written (the new bank kept) or not (the old one back).
TEST(ImportUndo, TheNextRunFinishesOrUndoesWhatAKilledImportLeft) {
  const OldBank old;
  const std::string added = Bytes(Questions("new", 2));
  struct Case {
    const char* name;
    bool newBank;
    bool countWritten;
  };
  for (const Case& k : {Case{"records written, count not", false, false}, Case{"count written", false, true},
                        Case{"new bank, count not", true, false}, Case{"new bank, count written", true, true}}) {
    SCOPED_TRACE(k.name);
    TempFolder folder;
    const BankUndo undo = UndoOfTwoAdded(old, k.newBank);
    const std::string after = k.newBank ? added + std::string(298 * 642, ' ') : old.records.substr(0, 3 * 642) + added;
    folder.Write("QUIZ.FIL", after.substr(0, after.size() - 100));  // the last record torn unless counted
    if (k.countWritten) folder.Write("QUIZ.FIL", after);
    if (k.countWritten) folder.Write("QUIZ.REC", undo.newCountFile);
    if (!k.newBank && !k.countWritten) folder.Write("QUIZ.REC", old.count);
    folder.Write("QUIZ.UND", UndoFor(folder, undo));
    FileTable files(folder.Path());
    PutBanksRight(files);
    if (k.countWritten) {
      EXPECT_EQ(folder.Read("QUIZ.FIL"), after);
      EXPECT_EQ(Names(folder), (std::vector<std::string>{"QUIZ.FIL", "QUIZ.REC"}));
    } else if (k.newBank) {
      EXPECT_EQ(Names(folder), std::vector<std::string>{});
    } else {
      EXPECT_EQ(folder.Read("QUIZ.FIL"), old.records);
      EXPECT_EQ(folder.Read("QUIZ.REC"), old.count);
      EXPECT_EQ(Names(folder), (std::vector<std::string>{"QUIZ.FIL", "QUIZ.REC"}));
    }
  }
}

// An undo file a killed import left, and since then a bank of the same name
// put in its place (a copy brought back) before any program ran: its count
// is neither the one before the import nor the one after, and the bank is
// left as it is. The count before still puts a killed import's bank back.
TEST(ImportUndo, ABankPutThereSinceTheKilledImportIsLeftAlone) {
  const OldBank old;
  const std::string other = Bytes(Questions("brought back", 6)) + std::string(642, ' ');
  struct Case {
    const char* name;
    bool newBank;
    const char* countOnDisk;
    bool putBack;
  };
  for (const Case& k : {Case{"new bank, another bank since", true, " 6 \r\n", false},
                        Case{"old bank, another bank since", false, " 6 \r\n", false},
                        Case{"old bank, the count as before", false, " 3 \r\n", true}}) {
    SCOPED_TRACE(k.name);
    TempFolder folder;
    BankUndo undo = UndoOfTwoAdded(old, k.newBank);
    undo.countBeforeKnown = true;
    if (!k.newBank) undo.countBefore = old.count;
    ASSERT_TRUE(ParseUndoFile(UndoFileText(undo)));
    EXPECT_EQ(ParseUndoFile(UndoFileText(undo))->countBefore, undo.countBefore);
    const std::string onDisk = k.putBack ? old.records.substr(0, 3 * 642) + Bytes(Questions("new", 2)) : other;
    folder.Write("QUIZ.FIL", onDisk);
    folder.Write("QUIZ.REC", k.countOnDisk);
    folder.Write("QUIZ.UND", UndoFor(folder, undo));
    FileTable files(folder.Path());
    PutBanksRight(files);
    EXPECT_EQ(folder.Read("QUIZ.FIL"), k.putBack ? old.records : other);
    EXPECT_EQ(folder.Read("QUIZ.REC"), k.countOnDisk);
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"QUIZ.FIL", "QUIZ.REC"}));
  }
}

// A program starting puts right an undo file whose new bank's file is gone
// while another program makes a bank of that name afresh, over and over:
// the bank file the other program holds is never taken from it. Returns
// how many times the other program found its bank file gone or unheld.
int MakeTheBankOverAndOver(const fs::path& bankFile, int rounds) {
  int lost = 0;
  for (int round = 0; round < rounds; ++round) {
    try {
      const BankLock lock(bankFile, BankLock::Absent::Create);
      if (!lock.Held()) continue;
      // The records go in by the file's name, as the bank's own writes do.
      FileTable files(bankFile.parent_path());
      files.OpenRandom(1, bankFile.filename().string(), 642);
      for (long record = 1; record <= 4; ++record) files.PutRecord(1, record, std::string(642, 'q'));
      files.CloseAll();
      const int fd = ::open(bankFile.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0 || TryLockFile(fd) != LockTry::HeldElsewhere) ++lost;
      if (fd >= 0) ::close(fd);
      ::unlink(bankFile.c_str());
    } catch (const Failure&) {
      // In use by the starting program: refused, as it should be.
    }
  }
  return lost;
}

TEST(ImportUndo, AStartNeverTakesABankFileAnotherProgramHolds) {
  TempFolder folder;
  BankUndo undo;
  undo.newBank = true;
  undo.newCountFile = " 2 \r\n";
  constexpr int kRounds = 3000;
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(std::min(MakeTheBankOverAndOver(folder.Path() / "QUIZ.FIL", kRounds), 100));
  FileTable files(folder.Path());
  for (int round = 0; round < kRounds; ++round) {
    if (!folder.Exists("QUIZ.UND")) folder.Write("QUIZ.UND", UndoFileText(undo));
    PutBanksRight(files);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ImportUndo, AnUndoFileThatIsNotWholeIsLeftAloneAndABankInUseIsNotTouched) {
  BankUndo undo;
  undo.offset = 642;
  undo.tail = "abc";
  undo.newCountFile = " 2 \r\n";
  TempFolder folder;
  folder.Write("QUIZ.FIL", std::string(642 * 2, 'q'));
  folder.Write("QUIZ.REC", " 1 \r\n");
  const std::string text = UndoFor(folder, undo);
  ASSERT_TRUE(ParseUndoFile(text));
  EXPECT_EQ(ParseUndoFile(text)->tail, "abc");
  for (std::size_t cut = 0; cut < text.size(); ++cut) EXPECT_FALSE(ParseUndoFile(text.substr(0, cut))) << cut;
  folder.Write("QUIZ.UND", text);
  {
    const BankLock other(folder.Path() / "QUIZ.FIL", BankLock::Absent::LockNothing);  // an import under way
    FileTable files(folder.Path());
    PutBanksRight(files);
    EXPECT_EQ(folder.Read("QUIZ.FIL"), std::string(642 * 2, 'q'));
    EXPECT_TRUE(folder.Exists("QUIZ.UND"));
  }
  FileTable files(folder.Path());
  PutBanksRight(files);
  EXPECT_EQ(folder.Read("QUIZ.FIL"), std::string(642, 'q') + "abc");
  EXPECT_FALSE(folder.Exists("QUIZ.UND"));
}

// The import as the teacher runs it, killed at moments spread over its run:
// after each kill the next run sees the old bank or the new one whole, and
// the same import then goes through and leaves no temporary behind.
TEST(ImportUndo, AKillAtAnyMomentLeavesTheOldBankOrTheNewOne) {
  const std::string csv = QuestionsToCsv(Questions("imported", 30));
  const OldBank old;
  std::mt19937 random(21);
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "into a bank" : "into a new bank");
    // How long one whole import takes here, to spread the kills over it.
    TempFolder timing;
    timing.Write("q.csv", csv);
    if (existing) old.MakeIn(timing);
    const auto start = std::chrono::steady_clock::now();
    std::ostringstream out, err;
    ASSERT_EQ(RunTool({"import", "QUIZ", "q.csv"}, timing.Path(), out, err), 0) << err.str();
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const std::string newRecords = timing.Read("QUIZ.FIL");
    const std::string newCount = timing.Read("QUIZ.REC");
    std::uniform_int_distribution<long> delay(0, 2 * took.count() + 200);
    int killedMidway = 0;
    for (int trial = 0; trial < 40; ++trial) {
      TempFolder folder;
      folder.Write("q.csv", csv);
      if (existing) old.MakeIn(folder);
      const pid_t child = ::fork();
      if (child == 0) {
        std::ostringstream o, e;
        ::_exit(RunTool({"import", "QUIZ", "q.csv"}, folder.Path(), o, e));
      }
      ::usleep(static_cast<useconds_t>(delay(random)));
      ::kill(child, SIGKILL);
      int status = 0;
      ::waitpid(child, &status, 0);
      if (WIFSIGNALED(status)) ++killedMidway;
      // The next run (a check of the bank) puts right what the kill left.
      std::ostringstream o, e;
      RunTool({"check", "QUIZ"}, folder.Path(), o, e);
      const bool isNew = folder.Exists("QUIZ.FIL") && folder.Read("QUIZ.FIL") == newRecords &&
                         folder.Exists("QUIZ.REC") && folder.Read("QUIZ.REC") == newCount;
      const bool isOld = existing ? folder.Exists("QUIZ.FIL") && folder.Read("QUIZ.FIL") == old.records &&
                                        folder.Exists("QUIZ.REC") && folder.Read("QUIZ.REC") == old.count
                                  : !folder.Exists("QUIZ.FIL") && !folder.Exists("QUIZ.REC");
      ASSERT_TRUE(isNew || isOld) << "trial " << trial;
      EXPECT_FALSE(folder.Exists("QUIZ.UND")) << "trial " << trial;
      for (const std::string& name : Names(folder)) EXPECT_NE(name[0], '.') << "trial " << trial << ": " << name;
      // Imported again (when the first did not finish), and nothing is left over.
      if (!isNew) {
        std::ostringstream o2, e2;
        ASSERT_EQ(RunTool({"import", "QUIZ", "q.csv"}, folder.Path(), o2, e2), 0) << "trial " << trial << e2.str();
        EXPECT_EQ(folder.Read("QUIZ.FIL"), newRecords) << "trial " << trial;
        EXPECT_EQ(folder.Read("QUIZ.REC"), newCount) << "trial " << trial;
      }
      EXPECT_EQ(Names(folder), (std::vector<std::string>{"QUIZ.FIL", "QUIZ.REC", "q.csv"})) << "trial " << trial;
    }
    // The kills fell inside the import often enough to test something.
    EXPECT_GT(killedMidway, 0);
  }
}

// A new bank in code page 866, killed at moments spread over its import:
// the next run sees the new bank whole with its code page file, or no bank
// and no code page file at all.
TEST(ImportUndo, AKilledImportOfANewBankInAnotherCodePageLeavesItsPageOnlyWithIt) {
  const std::string csv = "Question,Answer\r\n\u0421\u0442\u043E\u043B\u0438\u0446\u0430 \u0420\u043E\u0441\u0441\u0438\u0438?,"
                          "\u041C\u043E\u0441\u043A\u0432\u0430\r\n";
  const std::vector<std::string> import = {"import", "QUIZ", "q.csv", "--code-page", "866"};
  TempFolder timing;
  timing.Write("q.csv", csv);
  const auto start = std::chrono::steady_clock::now();
  std::ostringstream out, err;
  ASSERT_EQ(RunTool(import, timing.Path(), out, err), 0) << err.str();
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  const std::string newRecords = timing.Read("QUIZ.FIL");
  ASSERT_EQ(timing.Read("QUIZ.CP"), "866\r\n");
  std::mt19937 random(866);
  std::uniform_int_distribution<long> delay(0, 2 * took.count() + 200);
  for (int trial = 0; trial < 30; ++trial) {
    TempFolder folder;
    folder.Write("q.csv", csv);
    const pid_t child = ::fork();
    if (child == 0) {
      std::ostringstream o, e;
      ::_exit(RunTool(import, folder.Path(), o, e));
    }
    ::usleep(static_cast<useconds_t>(delay(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    std::ostringstream o, e;
    RunTool({"check", "QUIZ"}, folder.Path(), o, e);
    const bool isNew = folder.Exists("QUIZ.FIL") && folder.Read("QUIZ.FIL") == newRecords &&
                       folder.Exists("QUIZ.CP") && folder.Read("QUIZ.CP") == "866\r\n";
    const bool none = !folder.Exists("QUIZ.FIL") && !folder.Exists("QUIZ.REC") && !folder.Exists("QUIZ.CP");
    ASSERT_TRUE(isNew || none) << "trial " << trial;
  }
}

// The code page file goes back with the records when an import that gave a
// bank of blank records its page did not finish, and stays when it did.
TEST(ImportUndo, TheCodePageFileGoesBackWithTheRecords) {
  for (const bool countWritten : {false, true}) {
    SCOPED_TRACE(countWritten ? "count written" : "count not written");
    TempFolder folder;
    BankUndo undo;
    undo.offset = 0;
    undo.tail = std::string(2 * 642, ' ');
    undo.newCountFile = " 1 \r\n";
    undo.countBeforeKnown = true;
    undo.countBefore = " 1 \r\n";
    undo.pageBeforeKnown = true;
    undo.pageBefore = "850\r\n";
    ASSERT_TRUE(ParseUndoFile(UndoFileText(undo)));
    EXPECT_EQ(ParseUndoFile(UndoFileText(undo))->pageBefore, undo.pageBefore);
    folder.Write("QUIZ.FIL", Bytes(Questions("new", 1)) + std::string(642, ' '));
    folder.Write("QUIZ.REC", countWritten ? " 2 \r\n" : " 1 \r\n");
    undo.newCountFile = " 2 \r\n";
    folder.Write("QUIZ.CP", "866\r\n");
    folder.Write("QUIZ.UND", UndoFor(folder, undo));
    FileTable files(folder.Path());
    PutBanksRight(files);
    EXPECT_EQ(folder.Read("QUIZ.CP"), countWritten ? "866\r\n" : "850\r\n");
    EXPECT_FALSE(folder.Exists("QUIZ.UND"));
  }
}

}  // namespace
}  // namespace kwz
