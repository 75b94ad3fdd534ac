#include "platform/files/bank_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/base/cp437.h"
#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "platform/files/file_lock.h"
#include "platform/files/files.h"

namespace kwz {

BankLock::BankLock(const std::filesystem::path& recordFile, Absent absent) : path_(recordFile) {
  FileDescriptor fd;
  if (absent == Absent::Create) {
    fd = FileDescriptor(::open(recordFile.c_str(), O_RDWR | O_CLOEXEC | O_CREAT | O_EXCL, 0644));
    created_ = fd.IsOpen();
  }
  if (!fd.IsOpen() && (absent == Absent::LockNothing || errno == EEXIST))
    fd = FileDescriptor(::open(recordFile.c_str(), O_RDWR | O_CLOEXEC));
  if (!fd.IsOpen()) {
    if (errno == ENOENT && absent == Absent::LockNothing) return;
    // The bank's record file is file 2.
    const int e = errno;
    const int failure = FailureForErrno(e);
    if (e == EISDIR) Fail(failure, FolderInPlaceReason(FileKind(2), recordFile.string()));
    if (e == ELOOP) Fail(failure, LinkLoopReason(FileKind(2), recordFile.string()));
    Fail(failure, FileFailureReason(failure, FileKind(2), recordFile.string()));
  }
  switch (TryLockFile(fd.Get())) {
    case LockTry::Taken:
      fd_ = std::move(fd);
      return;
    case LockTry::HeldElsewhere:
      Fail(FAIL_ACCESS_DENIED, BankInUseReason(Utf8ToCp437(recordFile.stem().string())));
    case LockTry::Unsupported:
      return;
  }
}

BankLock::BankLock(BankLock&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::move(other.fd_)), created_(std::exchange(other.created_, false)) {}

BankLock& BankLock::operator=(BankLock&& other) noexcept {
  if (this != &other) {
    path_ = std::move(other.path_);
    fd_ = std::move(other.fd_);
    created_ = std::exchange(other.created_, false);
  }
  return *this;
}

void BankLock::ReplaceFile(std::string_view bytes) {
  FileDescriptor fd = ReplaceWholeFileHeldOpen(path_, bytes);
  // Nothing was locked on a file system without locks; the new file is closed then.
  if (Held()) fd_ = std::move(fd);
}

}  // namespace kwz
