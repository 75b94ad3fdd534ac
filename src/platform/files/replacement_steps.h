#pragma once
// The steps that put a new file in the place of an old one: the new file's
// bytes written into its temporary, flushed to the disk, renamed over the
// old name, and the folder flushed so that the rename lasts too. Each is a
// virtual function doing the real thing, so that a test can watch their
// order and make any one of them fail; whatever fails, the old file stays
// whole until the rename, and after it the new one is there whole.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>

namespace kwz {

class ReplacementSteps {
 public:
  virtual ~ReplacementSteps() = default;
  // Each answers as the system call does: -1 with errno set when it fails.
  [[nodiscard]] virtual ssize_t Write(int fd, const char* data, std::size_t size);
  [[nodiscard]] virtual int Sync(int fd);
  [[nodiscard]] virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to);
  // A folder that cannot be opened, or a file system that flushes no
  // folders, counts as done.
  [[nodiscard]] virtual int SyncFolder(const std::filesystem::path& folder);
};

// The real steps, which the program uses.
ReplacementSteps& SystemReplacementSteps();

}  // namespace kwz
