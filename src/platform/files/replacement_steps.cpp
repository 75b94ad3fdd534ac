/*
 * Hands writing, flushing and renaming straight to the system calls and leaves errno to the
 * caller, while SyncFolder takes some failures as done.
 */
#include "platform/files/replacement_steps.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/base/file_descriptor.h"

namespace kwz {

ssize_t ReplacementSteps::Write(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }

int ReplacementSteps::Sync(int fd) { return ::fsync(fd); }

int ReplacementSteps::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return std::rename(from.c_str(), to.c_str());
}

int ReplacementSteps::SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.IsOpen()) return 0;
  const int result = ::fsync(dir.Get());
  // Saved because closing the descriptor may change errno.
  const int e = errno;
  dir.Discard();
  if (result == 0 || e == EINVAL || e == ENOTSUP) return 0;
  errno = e;
  return -1;
}

ReplacementSteps& SystemReplacementSteps() {
  static ReplacementSteps steps;
  return steps;
}

}  // namespace kwz
