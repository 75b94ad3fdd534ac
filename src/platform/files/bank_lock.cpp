#include "platform/files/bank_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/base/cp437.h"
#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "platform/files/file_lock.h"

namespace kwz {

BankLock::BankLock(const std::filesystem::path& recordFile, Absent absent) {
  const int flags = O_RDWR | O_CLOEXEC | (absent == Absent::Create ? O_CREAT : 0);
  int fd = ::open(recordFile.c_str(), flags, 0644);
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

BankLock::BankLock(BankLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

BankLock& BankLock::operator=(BankLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void BankLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace kwz
