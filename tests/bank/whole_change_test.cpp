// F7, F8 and Initialize change a bank's record file and its count file (and
// Initialize its backup pair) whole or not at all: each file-changing step
// is made to fail in turn, and the program is killed at each in turn; after
// the next start puts the bank right it is as before the key or as after it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bank/bank_undo.h"
#include "editor/editor_fixture.h"
#include "initialize/initialize.h"
#include "platform/base/failure.h"
#include "platform/files/file_table.h"
#include "platform/files/replacement_steps.h"
#include "shell/main_menu.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

namespace fs = std::filesystem;
using test::TestRig;

// The real steps, counted; step `failAt` (from 1) fails as a full disk
// does, or with `kill` the program dies there as with kill -9.
class CountedSteps : public ReplacementSteps {
 public:
  CountedSteps(int failAt, bool kill) : failAt_(failAt), kill_(kill) {}
  ssize_t Write(int fd, const char* data, std::size_t size) override {
    if (Next()) return -1;
    return ReplacementSteps::Write(fd, data, size);
  }
  int Sync(int fd) override { return Next() ? -1 : ReplacementSteps::Sync(fd); }
  int Rename(const fs::path& from, const fs::path& to) override {
    return Next() ? -1 : ReplacementSteps::Rename(from, to);
  }
  int SyncFolder(const fs::path& folder) override { return Next() ? -1 : ReplacementSteps::SyncFolder(folder); }
  int Taken() const { return taken_; }

 private:
  bool Next() {
    if (++taken_ != failAt_) return false;
    if (kill_) ::_exit(137);
    errno = ENOSPC;
    return true;
  }
  int failAt_;
  bool kill_;
  int taken_ = 0;
};

// A bank's files as they stand: record file, count file, backup pair.
struct BankState {
  std::string records, count, backup, countBackup;
  bool operator==(const BankState&) const = default;
};

std::string ReadOr(const test::TempFolder& folder, const std::string& name) {
  return folder.Exists(name) ? folder.Read(name) : "(none)";
}

BankState StateOf(const test::TempFolder& folder) {
  return {ReadOr(folder, "QUIZ.FIL"), ReadOr(folder, "QUIZ.REC"), ReadOr(folder, "QUIZ.FBK"), ReadOr(folder, "QUIZ.RBK")};
}

std::vector<std::string> Leftovers(const test::TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.Path())) {
    const std::string name = entry.path().filename().string();
    if (name[0] == '.' || name == "QUIZ.UND") names.push_back(name);
  }
  return names;
}

struct Action {
  const char* name;
  std::function<void(TestRig&)> keys;  // from the menu, ending with Q
};

// Questions A, B, C in use and a blank record past them; an older backup pair.
void MakeQuiz(const test::TempFolder& folder) {
  std::string records;
  for (char letter : std::string("ABC")) records += test::Record({{1, std::string("Question ") + letter}}).Bytes();
  records += QuestionRecord().Bytes();
  folder.Write("QUIZ.FIL", records);
  folder.Write("QUIZ.REC", " 3 \r\n");
  folder.Write("QUIZ.FBK", "an older backup");
  folder.Write("QUIZ.RBK", " 9 \r\n");
}

const std::vector<Action>& Actions() {
  static const std::vector<Action> actions = {
      {"F7 on record 2", [](TestRig& rig) { rig.Type("E").Line("QUIZ").Press({KEY_F4, KEY_F7}).Type("Y").Press(KEY_F10).Type("YQ"); }},
      {"F8 on record 2", [](TestRig& rig) { rig.Type("E").Line("QUIZ").Press({KEY_F4, KEY_F8, KEY_F10}).Type("YQ"); }},
      {"F7 on record 1", [](TestRig& rig) { rig.Type("E").Line("QUIZ").Press({KEY_F1, KEY_F7}).Type("Y").Press(KEY_F10).Type("YQ"); }},
      {"Initialize", [](TestRig& rig) { rig.Type("I").Line("QUIZ").Line("2").Line("C:\\WP").Type("Q"); }},
  };
  return actions;
}

// Runs the action from the menu with the steps given; a failure is shown
// and the space bar goes back to the menu, which Q ends.
void RunAction(TestRig& rig, const Action& action, ReplacementSteps& steps) {
  FileTable files(rig.folder.Path(), steps);
  action.keys(rig);
  // After a failure: the space bar, then Q (more than enough keys either way).
  rig.Type(" Q Q");
  Context c(Machine{rig.screen, rig.keyboard, rig.bell, rig.clock, rig.printer, files, rig.display});
  try {
    RunMenuLoop(c);
  } catch (const test::ScriptExhausted&) {
  }
}

// The files before and after the action done whole, and its number of steps.
struct Outcomes {
  BankState before, after;
  int steps = 0;
};

Outcomes Whole(const Action& action) {
  TestRig rig;
  MakeQuiz(rig.folder);
  Outcomes o;
  o.before = StateOf(rig.folder);
  CountedSteps steps(0, false);
  RunAction(rig, action, steps);
  o.after = StateOf(rig.folder);
  o.steps = steps.Taken();
  return o;
}

void ExpectBeforeOrAfter(const BankState& now, const Outcomes& o, const std::string& trace) {
  // The backup pair of a bank put back may be the one the change had begun to keep: whole, never mixed.
  BankState beforeWithNewPair = o.before;
  beforeWithNewPair.backup = o.after.backup;
  beforeWithNewPair.countBackup = o.after.countBackup;
  EXPECT_TRUE(now == o.before || now == o.after || now == beforeWithNewPair)
      << trace << "\nrecord file " << (now.records == o.before.records ? "as before" : now.records == o.after.records ? "as after" : "neither")
      << ", count " << now.count << ", backup pair " << now.backup.substr(0, 20) << " / " << now.countBackup;
}

TEST(WholeChange, EveryStepThatFailsLeavesTheBankAsBeforeOrAsAfter) {
  for (const Action& action : Actions()) {
    const Outcomes o = Whole(action);
    ASSERT_NE(o.before, o.after) << action.name;
    ASSERT_GT(o.steps, 3) << action.name;
    for (int failAt = 1; failAt <= o.steps; ++failAt) {
      const std::string trace = std::string(action.name) + ", step " + std::to_string(failAt) + " fails";
      TestRig rig;
      MakeQuiz(rig.folder);
      CountedSteps steps(failAt, false);
      RunAction(rig, action, steps);
      ExpectBeforeOrAfter(StateOf(rig.folder), o, trace);
      EXPECT_EQ(Leftovers(rig.folder), std::vector<std::string>{}) << trace;
    }
  }
}

TEST(WholeChange, AKillAtEveryStepLeavesTheBankAsBeforeOrAsAfterTheNextStart) {
  for (const Action& action : Actions()) {
    const Outcomes o = Whole(action);
    int killed = 0;
    for (int killAt = 1; killAt <= o.steps; ++killAt) {
      const std::string trace = std::string(action.name) + ", killed at step " + std::to_string(killAt);
      TestRig rig;
      MakeQuiz(rig.folder);
      const pid_t child = ::fork();
      if (child == 0) {
        CountedSteps steps(killAt, true);
        RunAction(rig, action, steps);
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status)) << trace;
      if (WEXITSTATUS(status) == 137) ++killed;
      // The next start.
      FileTable files(rig.folder.Path());
      EXPECT_EQ(PutBanksRight(files), std::vector<std::string>{}) << trace;
      ExpectBeforeOrAfter(StateOf(rig.folder), o, trace);
      EXPECT_EQ(Leftovers(rig.folder), std::vector<std::string>{}) << trace;
    }
    EXPECT_EQ(killed, o.steps) << action.name;
  }
}

}  // namespace
}  // namespace kwz
