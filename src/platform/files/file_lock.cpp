#include "platform/files/file_lock.h"

#include <fcntl.h>

#include <cerrno>

namespace kwz {
namespace {

struct flock WholeFileWriteLock() {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end of the file, however long it grows
  return lock;
}

LockTry Outcome(int result) {
  if (result == 0) return LockTry::Taken;
  if (errno == EAGAIN || errno == EACCES) return LockTry::HeldElsewhere;
  return LockTry::Unsupported;
}

}  // namespace

LockTry TryLockFile(int fd) {
#ifdef F_OFD_SETLK
  struct flock ofd = WholeFileWriteLock();
  const int result = ::fcntl(fd, F_OFD_SETLK, &ofd);
  // A kernel without open-file locks says EINVAL: the process lock is next best.
  if (result == 0 || errno != EINVAL) return Outcome(result);
#endif
  struct flock lock = WholeFileWriteLock();
  return Outcome(::fcntl(fd, F_SETLK, &lock));
}

}  // namespace kwz
