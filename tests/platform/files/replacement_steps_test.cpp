// A file is replaced by writing a temporary, flushing it, renaming it over
// the old name and flushing the folder, in that order; a failure at any step
// leaves the old file whole (or, once renamed, the new one) and no temporary.
#include "platform/files/replacement_steps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/failure.h"
#include "platform/files/file_replacement.h"
#include "platform/files/file_table.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

namespace fs = std::filesystem;
using test::FailureNumberOf;
using test::TempFolder;

const std::string kOld = "old key\r\n";
const std::string kNew = "the new key, longer than one write takes\r\n";

// The real steps, watched: each step is noted (a run of writes once), a few
// bytes go with each write, and the step `failAt` fails with EIO instead.
class WatchedSteps : public ReplacementSteps {
 public:
  explicit WatchedSteps(std::optional<std::string> failAt = std::nullopt) : failAt_(std::move(failAt)) {}

  ssize_t Write(int fd, const char* data, std::size_t size) override {
    if (!Note("write")) return -1;
    writtenTo = fd;
    return ReplacementSteps::Write(fd, data, std::min<std::size_t>(size, 5));
  }
  int Sync(int fd) override {
    if (!Note("sync")) return -1;
    syncedFd = fd;
    struct stat st {};
    if (::fstat(fd, &st) == 0) bytesWhenSynced = static_cast<long>(st.st_size);
    return ReplacementSteps::Sync(fd);
  }
  int Rename(const fs::path& from, const fs::path& to) override {
    if (!Note("rename")) return -1;
    renamedFrom = from;
    renamedTo = to;
    return ReplacementSteps::Rename(from, to);
  }
  int SyncFolder(const fs::path& folder) override {
    if (!Note("sync folder")) return -1;
    syncedFolder = folder;
    return ReplacementSteps::SyncFolder(folder);
  }

  std::vector<std::string> seen;
  int writtenTo = -1;
  int syncedFd = -1;
  long bytesWhenSynced = -1;
  fs::path renamedFrom, renamedTo, syncedFolder;

 private:
  // False when the step is to fail (errno is set then).
  bool Note(const std::string& step) {
    if (seen.empty() || seen.back() != step || step != "write") seen.push_back(step);
    if (failAt_ != step) return true;
    errno = EIO;
    return false;
  }
  std::optional<std::string> failAt_;
};

struct Way {
  const char* what;
  std::function<void(const fs::path& folder, ReplacementSteps& steps)> replace;
};

std::vector<Way> Ways() {
  return {
      {"a whole file replaced", [](const fs::path& folder, ReplacementSteps& steps) {
         ReplaceWholeFile(folder / "KEY.ANS", kNew, steps);
       }},
      {"the file table's replacement on close", [](const fs::path& folder, ReplacementSteps& steps) {
         FileTable files(folder, steps);
         files.OpenOutputAtomic(3, "KEY.ANS");
         files.Write(3, kNew);
         files.Close(3);
       }},
      {"the file table's whole file", [](const fs::path& folder, ReplacementSteps& steps) {
         const FileTable files(folder, steps);
         files.ReplaceWhole("KEY.ANS", kNew);
       }},
  };
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReplacementSteps, TheNewFileIsWrittenFlushedRenamedAndItsFolderFlushedInThatOrder) {
  for (const Way& way : Ways()) {
    SCOPED_TRACE(way.what);
    TempFolder folder;
    folder.Write("KEY.ANS", kOld);
    WatchedSteps steps;
    way.replace(folder.Path(), steps);
    EXPECT_EQ(steps.seen, (std::vector<std::string>{"write", "sync", "rename", "sync folder"}));
    EXPECT_EQ(steps.syncedFd, steps.writtenTo) << "another file was flushed";
    EXPECT_EQ(steps.bytesWhenSynced, static_cast<long>(kNew.size())) << "flushed before every byte was written";
    EXPECT_EQ(steps.renamedFrom.parent_path(), folder.Path());
    EXPECT_EQ(steps.renamedFrom.filename().string().rfind(".KEY.ANS.", 0), 0u) << steps.renamedFrom;
    EXPECT_EQ(steps.renamedTo, folder.Path() / "KEY.ANS");
    EXPECT_EQ(steps.syncedFolder, folder.Path());
    EXPECT_EQ(folder.Read("KEY.ANS"), kNew);
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"KEY.ANS"});
  }
}

TEST(ReplacementSteps, AFailureAtAnyStepLeavesOneWholeFileAndNoTemporary) {
  struct StepCase {
    const char* step;
    const std::string* left;  // what the file holds after the failure
  };
  const std::vector<StepCase> steps = {
      {"write", &kOld}, {"sync", &kOld}, {"rename", &kOld},
      {"sync folder", &kNew},  // renamed already: the new file is there, but the failure is told
  };
  for (const Way& way : Ways()) {
    for (const StepCase& c : steps) {
      SCOPED_TRACE(std::string(way.what) + ", failing at " + c.step);
      TempFolder folder;
      folder.Write("KEY.ANS", kOld);
      WatchedSteps watched(c.step);
      EXPECT_EQ(FailureNumberOf([&] { way.replace(folder.Path(), watched); }), FailureForErrno(EIO));
      ASSERT_FALSE(watched.seen.empty());
      EXPECT_EQ(watched.seen.back(), c.step) << "went on after the failed step";
      EXPECT_EQ(folder.Read("KEY.ANS"), *c.left);
      EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"KEY.ANS"});
    }
  }
}

}  // namespace
}  // namespace kwz
