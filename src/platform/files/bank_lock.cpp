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
  FileDescriptor fd(::open(recordFile.c_str(), flags, 0644));
  if (!fd.IsOpen()) {
    if (errno == ENOENT && absent == Absent::LockNothing) return;
    Fail(FailureForErrno(errno));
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

}  // namespace kwz
