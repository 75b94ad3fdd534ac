// Two programs on one bank: while one uses it (I, E or P), a second one is
// refused at once with 75 and writes nothing. The lock is between
// processes, so each test has a second process hold or want the bank.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "assembly/assembly_fixture.h"
#include "initialize/initialize.h"
#include "editor/question_editor.h"
#include "kernel/file_numbers.h"
#include "platform/files/bank_lock.h"
#include "platform/files/file_lock.h"
#include "platform/base/failure.h"
#include "platform/files/file_table.h"
#include "shell/main_menu.h"
#include "shell/print_choice.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

namespace fs = std::filesystem;
using test::TestRig;

// Another program holding the bank: a child process that takes the lock and
// keeps it until this object goes.
class OtherProgram {
 public:
  explicit OtherProgram(const fs::path& bankFile) {
    int ready[2], done[2];
    if (::pipe(ready) != 0 || ::pipe(done) != 0) throw std::runtime_error("no pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(done[1]);
      char answer = 'F';
      try {
        BankLock lock(bankFile, BankLock::Absent::Create);
        answer = 'L';
        (void)!::write(ready[1], &answer, 1);
        char end;
        (void)!::read(done[0], &end, 1);  // until the test lets go
      } catch (...) {
        (void)!::write(ready[1], &answer, 1);
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char answer = 0;
    locked_ = ::read(ready[0], &answer, 1) == 1 && answer == 'L';
    ::close(ready[0]);
    done_ = done[1];
  }
  ~OtherProgram() {
    ::close(done_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  bool Locked() const { return locked_; }

 private:
  pid_t pid_ = -1;
  int done_ = -1;
  bool locked_ = false;
};

// What another program gets when it wants the bank now: 0 when it got the
// lock, else its failure number (-1 when the reason was not the bank in use).
int AnotherProgramWants(const fs::path& bankFile, const std::string& reason) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int code = 0;
    try {
      BankLock lock(bankFile, BankLock::Absent::Create);
    } catch (const Failure& f) {
      code = f.reason == reason ? f.failureNumber : -1;
    }
    ::_exit(code & 0xff);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return -2;
  const int code = WEXITSTATUS(status);
  return code == 0xff ? -1 : code;
}

const char kMathInUse[] = "Bank in use by another program: MATH";

TEST(BankLock, ASecondProgramIsRefused75UntilTheFirstLetsGo) {
  test::TempFolder folder;
  const fs::path bank = folder.Path() / "MATH.FIL";
  {
    BankLock lock(bank, BankLock::Absent::Create);
    EXPECT_TRUE(lock.Held());
    EXPECT_EQ(AnotherProgramWants(bank, kMathInUse), FAIL_ACCESS_DENIED);
  }
  EXPECT_EQ(AnotherProgramWants(bank, kMathInUse), 0);
}

TEST(BankLock, ClosingTheBankFileKeepsTheLock) {
  // A lock of the process would go with the first close of any descriptor
  // of the file: the editor closes the bank before it writes the count file.
  test::TempFolder folder;
  FileTable files(folder.Path());
  const BankLock lock(files.Resolve("MATH.FIL"), BankLock::Absent::Create);
  files.OpenRandom(FILE_BANK, "MATH.FIL", kRecordLength);
  files.PutRecord(FILE_BANK, 1, std::string(kRecordLength, ' '));
  files.CloseAll();
  EXPECT_EQ(AnotherProgramWants(folder.Path() / "MATH.FIL", kMathInUse), FAIL_ACCESS_DENIED);
}

TEST(BankLock, ABankThatIsNotThereIsNotCreatedUnlessAsked) {
  test::TempFolder folder;
  const BankLock none(folder.Path() / "NEW.FIL", BankLock::Absent::LockNothing);
  EXPECT_FALSE(none.Held());
  EXPECT_FALSE(folder.Exists("NEW.FIL"));
  const BankLock made(folder.Path() / "NEW.FIL", BankLock::Absent::Create);
  EXPECT_TRUE(made.Held());
  EXPECT_TRUE(folder.Exists("NEW.FIL"));
}

// Two programs that take the bank over and over while each, holding it,
// takes its record file away (removed as an empty leftover, or replaced
// whole by a move): a lock taken on the file that was just taken away would
// leave the bank itself free for a third program. Returns how many times the
// bank's file was found unheld while this program held the bank.
int TakeTheBankOverAndOver(const fs::path& bankFile, int rounds) {
  int unheld = 0;
  for (int round = 0; round < rounds; ++round) {
    try {
      BankLock lock(bankFile, round % 3 == 0 ? BankLock::Absent::LockNothing : BankLock::Absent::Create);
      if (!lock.Held()) continue;
      const int fd = ::open(bankFile.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0 || TryLockFile(fd) != LockTry::HeldElsewhere) ++unheld;
      if (fd >= 0) ::close(fd);
      if (round % 2 == 0) {
        ::unlink(bankFile.c_str());
      } else {
        lock.ReplaceFile("");
      }
    } catch (const Failure& f) {
      if (f.failureNumber != FAIL_ACCESS_DENIED) ++unheld;
    }
  }
  return unheld;
}

TEST(BankLock, IsNeverLeftOnAFileTheBankNoLongerHas) {
  test::TempFolder folder;
  const fs::path bank = folder.Path() / "MATH.FIL";
  constexpr int kRounds = 4000;
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(std::min(TakeTheBankOverAndOver(bank, kRounds), 100));
  const int here = TakeTheBankOverAndOver(bank, kRounds);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(here, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The files of the folder with their bytes.
std::map<std::string, std::string> Snapshot(const test::TempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), folder.Path()).string();
    files[name] = folder.Read(name);
  }
  return files;
}

struct ActivityCase {
  const char* what;
  void (*run)(Context&);
  const char* keys;  // up to the bank name
};

TEST(BankInUse, EveryActivityIsRefused75AtOnceAndWritesNothing) {
  const ActivityCase cases[] = {
      {"initialize", RunInitialize, "MATH\r"},
      {"edit", RunQuestionEditor, "math\r"},
      {"print", RunPrintChoice, "MATH\r"},
  };
  for (const ActivityCase& k : cases) {
    SCOPED_TRACE(k.what);
    TestRig rig;
    test::WriteBank(rig.folder, "MATH.FIL", test::EveryTypeBank());
    rig.folder.Write("MATH.REC", " 5 \r\n");
    rig.folder.Write("PATH.WP", "\r\n");
    const auto before = Snapshot(rig.folder);
    OtherProgram other(rig.folder.Path() / "MATH.FIL");
    ASSERT_TRUE(other.Locked());
    rig.Type(k.keys);
    try {
      k.run(rig.context);
      FAIL() << "the bank in use was not refused";
    } catch (const Failure& f) {
      EXPECT_EQ(f.failureNumber, FAIL_ACCESS_DENIED);
      EXPECT_EQ(f.reason, kMathInUse);
    } catch (const test::ScriptExhausted&) {
      FAIL() << "went on past the bank name:\n" << rig.Dump();
    }
    EXPECT_EQ(rig.keyboard.Remaining(), 0u);
    rig.files.AbandonAll();
    EXPECT_EQ(Snapshot(rig.folder), before);
  }
}

TEST(BankInUse, TheRefusalIsReportedAndTheBankIsFreeAfterTheActivity) {
  TestRig rig;
  rig.folder.Write("MATH.FIL", std::string(kRecordLength, ' '));
  rig.folder.Write("MATH.REC", " 1 \r\n");
  {
    OtherProgram other(rig.folder.Path() / "MATH.FIL");
    ASSERT_TRUE(other.Locked());
    rig.Type("E").Line("MATH").Type(" ");
    rig.Type("Q");
    RunMenuLoop(rig.context);
  }
  bool reported = false;
  for (const std::string& shown : rig.display.shown)
    reported = reported || test::ShownRow(shown, 24) == "Handler caught run-time error 75 ...press SPACEBAR to resume!";
  EXPECT_TRUE(reported) << rig.display.Last();
  EXPECT_EQ(rig.keyboard.Remaining(), 0u);
  // E on a free bank, left with F10 and Y: the lock went with the activity.
  TestRig later;
  later.folder.Write("MATH.FIL", std::string(kRecordLength, ' '));
  later.folder.Write("MATH.REC", " 1 \r\n");
  later.Type("E").Line("MATH").Press(KEY_F10).Type("Y").Type("Q");
  RunMenuLoop(later.context);
  EXPECT_EQ(AnotherProgramWants(later.folder.Path() / "MATH.FIL", kMathInUse), 0);
}

}  // namespace
}  // namespace kwz
