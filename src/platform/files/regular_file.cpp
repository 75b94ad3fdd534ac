/*
 * Opens a path once, sorts what it finds into a Kind, and does the later reading and writing
 * through that one descriptor. Only a Regular file keeps its descriptor, so a caller asks What()
 * before it wants the identity or the contents, and PutBackTail also needs ReadWrite access.
 * FailWith turns an errno into a failure that names the path.
 */
#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/failure.h"
#include "platform/base/failure_words.h"

namespace kwz {

RegularFile::RegularFile(const std::filesystem::path& path, Access access) : path_(path) {
  // O_NONBLOCK keeps the open from waiting on a pipe without a partner, and O_NOFOLLOW refuses a
  // link only as the last name of the path, not among its folders.
  const int flags = (access == Access::Read ? O_RDONLY : O_RDWR) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  fd_ = FileDescriptor(::open(path.c_str(), flags));
  if (!fd_.IsOpen()) {
    const int e = errno;
    struct stat st {};
    if (e == ENOENT) return;
    // Systems differ in the errno they give for a refused link, so the name itself is looked at.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      kind_ = Kind::Link;
      return;
    }
    if (e == EISDIR || e == ENXIO || e == ENODEV) {
      kind_ = Kind::Other;
      return;
    }
    FailWith(e);
  }
  struct stat st {};
  if (::fstat(fd_.Get(), &st) != 0) FailWith(errno);
  kind_ = S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
  if (kind_ != Kind::Regular) fd_.Discard();
}

void RegularFile::FailWith(int errnoValue) const {
  const int failure = FailureForErrno(errnoValue);
  Fail(failure, FileFailureReason(failure, FileKind(0), path_.string()));
}

FileIdentity RegularFile::Identity() const {
  struct stat st {};
  if (::fstat(fd_.Get(), &st) != 0) FailWith(errno);
  FileIdentity identity;
  identity.device = static_cast<std::uint64_t>(st.st_dev);
  identity.inode = static_cast<std::uint64_t>(st.st_ino);
  identity.owner = static_cast<std::uint32_t>(st.st_uid);
  identity.size = static_cast<std::uint64_t>(st.st_size);
  identity.permissions = static_cast<std::uint32_t>(st.st_mode & 07777);
  return identity;
}

std::string RegularFile::ReadAll() const {
  std::string bytes;
  char buffer[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd_.Get(), buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailWith(errno);
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

void RegularFile::PutBackTail(std::uint64_t offset, std::string_view bytes) const {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n =
        ::pwrite(fd_.Get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailWith(errno);
    done += static_cast<std::size_t>(n);
  }
  // The cut comes after the writing and the flush last, so it covers both: 20 bytes at offset 100
  // leave a file of 120.
  if (::ftruncate(fd_.Get(), static_cast<off_t>(offset + bytes.size())) != 0 || ::fsync(fd_.Get()) != 0)
    FailWith(errno);
}

void RegularFile::Remove() const {
  struct stat mine {}, named {};
  if (::fstat(fd_.Get(), &mine) != 0 || ::lstat(path_.c_str(), &named) != 0) return;
  // Another file may have taken the name since the open; it is left alone.
  if (mine.st_dev != named.st_dev || mine.st_ino != named.st_ino) return;
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) FailWith(errno);
}

}  // namespace kwz
