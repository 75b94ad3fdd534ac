/*
 * Builds and throws the program's failures, and sorts operating-system error codes into its own
 * smaller set of numbers. Several codes share one number, so a caller that needs the exact cause
 * must put it in the reason.
 */
#include "platform/base/failure.h"

#include <cerrno>
#include <utility>

namespace kwz {

// The message is built from the member reason, since why has already been moved from; 76 with
// reason "X" reads "run-time failure 76: X".
Failure::Failure(int number, std::string why)
    : failureNumber(number),
      reason(std::move(why)),
      message_("run-time failure " + std::to_string(number) + (reason.empty() ? "" : ": " + reason)) {}

void Fail(int failureNumber) { throw Failure(failureNumber); }

void Fail(int failureNumber, std::string reason) { throw Failure(failureNumber, std::move(reason)); }

int FailureForErrno(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return FAIL_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case EBUSY:
    case ETXTBSY:
      return FAIL_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FAIL_DISK_FULL;
    case EROFS:
      return FAIL_WRITE_PROTECTED;
    case EMFILE:
    case ENFILE:
      return FAIL_TOO_MANY_FILES;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return FAIL_BAD_FILE_NAME;
    case ENOMEM:
      return FAIL_OUT_OF_MEMORY;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return FAIL_DISK_NOT_READY;
    default:
      return FAIL_DEVICE_IO;  // EIO and anything the disk layer cannot name
  }
}

}  // namespace kwz
