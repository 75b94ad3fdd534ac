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
  int fd = -1;
  if (absent == Absent::Create) {
    fd = ::open(recordFile.c_str(), O_RDWR | O_CLOEXEC | O_CREAT | O_EXCL, 0644);
    created_ = fd >= 0;
  }
  if (fd < 0 && (absent == Absent::LockNothing || errno == EEXIST)) fd = ::open(recordFile.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT && absent == Absent::LockNothing) return;
    Fail(FailureForErrno(errno));
  }
  switch (TryLockFile(fd)) {
    case LockTry::Taken:
      fd_ = fd;
      return;
    case LockTry::HeldElsewhere:
      ::close(fd);
      Fail(FAIL_ACCESS_DENIED, BankInUseReason(Utf8ToCp437(recordFile.stem().string())));
    case LockTry::Unsupported:
      ::close(fd);
      return;
  }
}

BankLock::~BankLock() { Release(); }

BankLock::BankLock(BankLock&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), created_(std::exchange(other.created_, false)) {}

BankLock& BankLock::operator=(BankLock&& other) noexcept {
  if (this != &other) {
    Release();
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    created_ = std::exchange(other.created_, false);
  }
  return *this;
}

void BankLock::ReplaceFile(std::string_view bytes) {
  const int fd = ReplaceWholeFileHeldOpen(path_, bytes);
  if (!Held()) {
    ::close(fd);  // nothing was locked (a file system without locks)
    return;
  }
  ::close(fd_);
  fd_ = fd;
}

void BankLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace kwz
