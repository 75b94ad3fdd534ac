/*
 * Owns one descriptor and closes it at most once, as the destructor, move assignment and Discard
 * all end in Close.
 */
#include "platform/base/file_descriptor.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace kwz {

FileDescriptor::~FileDescriptor() { Discard(); }

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    Discard();
    fd_ = other.Release();
  }
  return *this;
}

int FileDescriptor::Close() noexcept {
  if (fd_ < 0) return 0;
  // The number is forgotten before the close, so a second Close cannot hit a descriptor opened
  // since under the same number.
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) == 0 || errno == EINTR) return 0;
  return errno;
}

void FileDescriptor::Discard() noexcept { (void)Close(); }

int FileDescriptor::Release() noexcept { return std::exchange(fd_, -1); }

}  // namespace kwz
