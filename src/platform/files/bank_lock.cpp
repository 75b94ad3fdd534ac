#include "platform/files/bank_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/base/cp437.h"
#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "platform/files/file_lock.h"
#include "platform/files/file_replacement.h"

namespace kwz {

namespace {

// Another program may remove the record file (an empty one a killed start
// left) or replace it whole (the editor's moves) between this one's open and
// its lock: the lock then sits on a file that is no longer the bank.
bool NameStillLeadsTo(const std::filesystem::path& recordFile, int fd) {
  struct stat opened {}, named {};
  if (::fstat(fd, &opened) != 0 || ::stat(recordFile.c_str(), &named) != 0) return false;
  return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A bank whose file changes under every try is in use by another program.
constexpr int kLockTries = 100;

}  // namespace

BankLock::BankLock(const std::filesystem::path& recordFile, Absent absent) : path_(recordFile) {
  for (int attempt = 0; attempt < kLockTries; ++attempt) {
    FileDescriptor fd;
    created_ = false;
    if (absent == Absent::Create) {
      fd = FileDescriptor(::open(recordFile.c_str(), O_RDWR | O_CLOEXEC | O_CREAT | O_EXCL, 0644));
      created_ = fd.IsOpen();
    }
    if (!fd.IsOpen() && (absent == Absent::LockNothing || errno == EEXIST))
      fd = FileDescriptor(::open(recordFile.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd.IsOpen()) {
      // Removed between the two opens: made afresh on the next try.
      if (errno == ENOENT && absent == Absent::Create) continue;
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
        if (!NameStillLeadsTo(recordFile, fd.Get())) continue;
        fd_ = std::move(fd);
        return;
      case LockTry::HeldElsewhere:
        Fail(FAIL_ACCESS_DENIED, BankInUseReason(Utf8ToCp437(recordFile.stem().string())));
      case LockTry::Unsupported:
        return;
    }
  }
  created_ = false;
  Fail(FAIL_ACCESS_DENIED, BankInUseReason(Utf8ToCp437(recordFile.stem().string())));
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
