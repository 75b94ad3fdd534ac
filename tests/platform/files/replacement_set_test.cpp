// Files replaced together: nothing is in place before every new file is
// whole on the disk, the renames go in the order the files were added, and
// a run stopped between them leaves a journal that the next start finishes.
#include "platform/files/replacement_set.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/failure.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

namespace fs = std::filesystem;
using test::FailureNumberOf;
using test::TempFolder;

// The real steps, each rename noted; rename number `failAt` (from 1) fails
// as a killed program's would never happen, leaving the rest undone.
class CountedRenames : public ReplacementSteps {
 public:
  explicit CountedRenames(int failAt = 0) : failAt_(failAt) {}
  int Rename(const fs::path& from, const fs::path& to) override {
    renamed.push_back(to.filename().string());
    if (static_cast<int>(renamed.size()) == failAt_) {
      errno = EIO;
      return -1;
    }
    return ReplacementSteps::Rename(from, to);
  }
  std::vector<std::string> renamed;

 private:
  int failAt_;
};

// The entries of a folder, sorted.
std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void WriteOldSet(const TempFolder& folder) {
  for (const char* name : {"T.TXT", "X1.ANS", "X1.BKL"}) folder.Write(name, std::string("old ") + name);
}

TEST(ReplacementSet, NothingIsInPlaceUntilCommitAndThenAllInTheOrderAdded) {
  TempFolder folder;
  WriteOldSet(folder);
  CountedRenames steps;
  {
    ReplacementSet set(folder.Path() / "X1.JNL", steps);
    set.Add(folder.Path() / "T.TXT", "new text", "Test text file");
    set.Add(folder.Path() / "X1.ANS", "new key", "Answer key file");
    set.Add(folder.Path() / "X1.BKL", "new record", "Booklet record file");
    EXPECT_EQ(folder.Read("T.TXT"), "old T.TXT") << "replaced before the commit";
    set.Commit();
  }
  EXPECT_EQ(steps.renamed, (std::vector<std::string>{"X1.JNL", "T.TXT", "X1.ANS", "X1.BKL"}));
  EXPECT_EQ(folder.Read("T.TXT"), "new text");
  EXPECT_EQ(folder.Read("X1.ANS"), "new key");
  EXPECT_EQ(folder.Read("X1.BKL"), "new record");
  EXPECT_EQ(Entries(folder.Path()), (std::vector<std::string>{"T.TXT", "X1.ANS", "X1.BKL"})) << "journal or temporary left";
}

TEST(ReplacementSet, ASetNeverCommittedLeavesTheOldFilesAndNoTemporary) {
  TempFolder folder;
  WriteOldSet(folder);
  {
    ReplacementSet set(folder.Path() / "X1.JNL");
    set.Add(folder.Path() / "T.TXT", "new text", "Test text file");
    // A key file with a folder in its place fails as it is added, before anything is in place.
    fs::remove(folder.Path() / "X1.ANS");
    fs::create_directory(folder.Path() / "X1.ANS");
    try {
      set.Add(folder.Path() / "X1.ANS", "new key", "Answer key file");
      ADD_FAILURE() << "a folder was taken for the key file";
    } catch (const Failure& f) {
      EXPECT_EQ(f.failureNumber, FAIL_ACCESS_DENIED);
      EXPECT_EQ(f.reason, "Answer key file is a folder: " + (folder.Path() / "X1.ANS").string());
    }
  }
  EXPECT_EQ(folder.Read("T.TXT"), "old T.TXT");
  EXPECT_EQ(Entries(folder.Path()), (std::vector<std::string>{"T.TXT", "X1.ANS", "X1.BKL"}));
}

TEST(ReplacementSet, ARunStoppedBetweenTheRenamesIsFinishedByTheNextStart) {
  for (int stoppedAt = 2; stoppedAt <= 4; ++stoppedAt) {
    SCOPED_TRACE(stoppedAt);
    TempFolder folder;
    WriteOldSet(folder);
    CountedRenames steps(stoppedAt);  // 1 is the journal's own rename
    {
      ReplacementSet set(folder.Path() / "X1.JNL", steps);
      set.Add(folder.Path() / "T.TXT", "new text", "Test text file");
      set.Add(folder.Path() / "X1.ANS", "new key", "Answer key file");
      set.Add(folder.Path() / "X1.BKL", "new record", "Booklet record file");
      EXPECT_NE(FailureNumberOf([&] { set.Commit(); }), 0);
    }
    ASSERT_TRUE(folder.Exists("X1.JNL"));
    // A set half in place: the old key beside the new text, for instance.
    EXPECT_EQ(folder.Read("X1.BKL"), "old X1.BKL");
    EXPECT_TRUE(FinishReplacementSet(folder.Path() / "X1.JNL"));
    EXPECT_EQ(folder.Read("T.TXT"), "new text");
    EXPECT_EQ(folder.Read("X1.ANS"), "new key");
    EXPECT_EQ(folder.Read("X1.BKL"), "new record");
    EXPECT_EQ(Entries(folder.Path()), (std::vector<std::string>{"T.TXT", "X1.ANS", "X1.BKL"}));
  }
}

TEST(ReplacementSet, AJournalThatIsNoneIsLeftAlone) {
  TempFolder folder;
  folder.Write("X1.JNL", "something else\n/etc/passwd\t/tmp/x\n");
  EXPECT_FALSE(FinishReplacementSet(folder.Path() / "X1.JNL"));
  EXPECT_TRUE(folder.Exists("X1.JNL"));
}

}  // namespace
}  // namespace kwz
