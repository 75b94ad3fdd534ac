#include "platform/files/bank_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

// Makes `recordFile` as a new file, recorded first: written under a
// temporary name, then linked to its own, which fails with EEXIST when a
// file came there meanwhile. The descriptor (or none, errno set).
FileDescriptor CreateRecorded(const std::filesystem::path& recordFile,
                              const std::function<std::filesystem::path(const FileIdentity&)>& record) {
  struct stat there {};
  if (::lstat(recordFile.c_str(), &there) == 0) {
    errno = EEXIST;
    return {};
  }
  std::filesystem::path tempPath;
  FileDescriptor fd = CreateTemporary(recordFile, tempPath);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) {
    const int e = errno;
    ::unlink(tempPath.c_str());
    errno = e;
    return {};
  }
  FileIdentity identity;
  identity.device = static_cast<std::uint64_t>(st.st_dev);
  identity.inode = static_cast<std::uint64_t>(st.st_ino);
  identity.owner = static_cast<std::uint32_t>(st.st_uid);
  identity.permissions = static_cast<std::uint32_t>(st.st_mode & 07777);
  std::filesystem::path recordPath;
  try {
    recordPath = record(identity);
  } catch (...) {
    ::unlink(tempPath.c_str());
    throw;
  }
  if (::link(tempPath.c_str(), recordFile.c_str()) == 0) {
    ::unlink(tempPath.c_str());
    return fd;
  }
  // A file system without hard links (a memory stick's) may still rename
  // without replacing; failing that, the file is made as before, and its
  // record, which names another file, is only ever named.
  int e = errno;
  if (e != EEXIST) {
    if (::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, recordFile.c_str(), RENAME_NOREPLACE) == 0) return fd;
    e = errno;
  }
  ::unlink(tempPath.c_str());
  if (e == EEXIST) {
    // Made by another program meanwhile: the record of this one goes.
    if (!recordPath.empty()) ::unlink(recordPath.c_str());
    errno = e;
    return {};
  }
  return FileDescriptor(::open(recordFile.c_str(), O_RDWR | O_CLOEXEC | O_CREAT | O_EXCL, 0644));
}

}  // namespace

BankLock::BankLock(const std::filesystem::path& recordFile, Absent absent) : path_(recordFile) {
  Take(recordFile, absent, {});
}

BankLock::BankLock(const std::filesystem::path& recordFile, const std::function<std::filesystem::path(const FileIdentity&)>& record)
    : path_(recordFile) {
  Take(recordFile, Absent::Create, record);
}

void BankLock::Take(const std::filesystem::path& recordFile, Absent absent,
                    const std::function<std::filesystem::path(const FileIdentity&)>& record) {
  for (int attempt = 0; attempt < kLockTries; ++attempt) {
    FileDescriptor fd;
    created_ = false;
    if (absent == Absent::Create && record) {
      fd = CreateRecorded(recordFile, record);
      created_ = fd.IsOpen();
    } else if (absent == Absent::Create) {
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
