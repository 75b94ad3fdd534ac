#include "platform/files/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "platform/base/cp437.h"
#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "platform/files/dos_names.h"
#include "platform/files/file_failure.h"
#include "platform/files/file_lock.h"

namespace kwz {
namespace fs = std::filesystem;

namespace {

// The temporary file of a replacement of `leaf` is "." + leaf + "." and six
// letters or digits; the writer holds a lock on it while it lives.
constexpr std::size_t kTempSuffixLength = 6;

bool IsTemporaryOf(const std::string& candidate, const std::string& leaf) {
  if (candidate.size() != leaf.size() + 2 + kTempSuffixLength) return false;
  if (candidate[0] != '.' || candidate[leaf.size() + 1] != '.') return false;
  if (!SameIgnoringCase(std::string_view(candidate).substr(1, leaf.size()), leaf)) return false;
  for (std::size_t i = leaf.size() + 2; i < candidate.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(candidate[i]))) return false;
  return true;
}

// Writes the bytes to the temporary and renames it over `finalPath`
// (CommitReplacement, holding the file open when asked); a failure removes a
// temporary that was never committed and fails naming the file as `named`.
void FillAndCommit(ReplacementSteps& steps, FileDescriptor& fd, const fs::path& tempPath, const fs::path& finalPath,
                   const fs::path& named, std::string_view bytes, bool keepOpen) {
  auto fail = [&](int e) {
    const int failure = FailureForErrno(e);
    Fail(failure, FileFailureReason(failure, FileKind(0), named.string()));
  };
  if (const int e = WriteAll(steps, fd.Get(), bytes)) {
    fd.Discard();
    ::unlink(tempPath.c_str());
    fail(e);
  }
  if (const int e = CommitReplacement(steps, fd, tempPath, finalPath, keepOpen)) fail(e);
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0644 & ~mask;
}

}  // namespace

int WriteAll(ReplacementSteps& steps, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = steps.Write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;  // a file that takes nothing more is full
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

fs::path FollowLinks(const fs::path& named, int fileNumber) {
  constexpr int kMaxLinks = 40;  // as many as the system itself follows
  fs::path path = named;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    fs::path target = fs::read_symlink(path, ec);
    if (ec) FailOn(ec.value(), fileNumber, named);
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  FailOn(ELOOP, fileNumber, named);
}

void RefuseUnwritable(const fs::path& target, int fileNumber) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return;  // a new file
  if (S_ISDIR(st.st_mode)) FailOn(EISDIR, fileNumber, target);
  if (S_ISREG(st.st_mode) && (::access(target.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0))
    Fail(FAIL_ACCESS_DENIED, ReadOnlyFileReason(FileKind(fileNumber), target.string()));
}

void RemoveLeftoverTemporaries(const fs::path& target) {
  const fs::path dir = target.parent_path();
  const std::string leaf = target.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsTemporaryOf(name, leaf)) continue;
    const FileDescriptor fd(::open(it->path().c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen()) continue;
    struct stat st {};
    if (::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode) && TryLockFile(fd.Get()) == LockTry::Taken)
      ::unlink(it->path().c_str());
  }
}

void RemoveLeftoverTemporariesIn(const fs::path& folder, const std::vector<std::string>& extensions) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() < kTempSuffixLength + 4 || name[0] != '.') continue;
    const std::string leaf = name.substr(1, name.size() - kTempSuffixLength - 2);
    const std::string cp437 = Utf8ToCp437(leaf);
    const std::size_t dot = leaf.rfind('.');
    if (!IsTemporaryOf(name, leaf) || Cp437ToUtf8(cp437) != leaf || !IsDosName(cp437) || dot == std::string::npos)
      continue;
    bool ours = false;
    for (const std::string& extension : extensions) ours = ours || SameIgnoringCase(leaf.substr(dot + 1), extension);
    if (!ours) continue;
    const FileDescriptor fd(::open(it->path().c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen()) continue;
    struct stat st {};
    if (::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        TryLockFile(fd.Get()) == LockTry::Taken)
      ::unlink(it->path().c_str());
  }
}

FileDescriptor CreateTemporary(const fs::path& target, fs::path& tempPath, const struct stat* like) {
  struct stat old {};
  bool existed = ::stat(target.c_str(), &old) == 0;
  if (like != nullptr) {
    old = *like;
    old.st_mode &= 0777;
    existed = true;
  }
  const mode_t mode = existed ? (old.st_mode & 07777) : NewFileMode();
  const std::string pattern =
      (target.parent_path() / ("." + target.filename().string() + "." + std::string(kTempSuffixLength, 'X')))
          .string();
  constexpr int kAttempts = 5;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    if (!fd.IsOpen()) {
      const int failure = FailureForErrno(errno);
      Fail(failure, FileFailureReason(failure, "file", target.string()));
    }
    // Locked at once, so that another program's clean-up leaves it alone;
    // one that came in between (and removed it) makes us start again.
    const LockTry lock = TryLockFile(fd.Get());
    struct stat mine {}, there {};
    const bool stillThere = ::fstat(fd.Get(), &mine) == 0 && ::stat(name.data(), &there) == 0 &&
                            mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
    if (lock != LockTry::HeldElsewhere && stillThere) {
      // The old file's owner and group, where this program may give them
      // (an owner only by the superuser; a group it belongs to), before its
      // permissions, which a change of owner may take set-id bits from.
      if (existed && ::fchown(fd.Get(), old.st_uid, old.st_gid) != 0) (void)::fchown(fd.Get(), static_cast<uid_t>(-1), old.st_gid);
      if (::fchmod(fd.Get(), mode) != 0) {
        const int e = errno;
        ::unlink(name.data());
        Fail(FailureForErrno(e));
      }
      tempPath = std::string(name.data());
      return fd;
    }
  }
  Fail(FAIL_ACCESS_DENIED);
}

int CommitReplacement(ReplacementSteps& steps, FileDescriptor& fd, const fs::path& tempPath,
                      const fs::path& finalPath, bool keepOpen) {
  if (steps.Sync(fd.Get()) != 0 || steps.Rename(tempPath, finalPath) != 0) {
    const int e = errno;
    fd.Discard();
    ::unlink(tempPath.c_str());
    return e;
  }
  if (!keepOpen) {
    if (const int e = fd.Close()) return e;
  }
  if (steps.SyncFolder(finalPath.parent_path()) != 0) return errno;
  return 0;
}

void ReplaceWholeFile(const fs::path& path, std::string_view bytes, ReplacementSteps& steps) {
  FileDescriptor fd = ReplaceWholeFileHeldOpen(path, bytes, steps);
  if (const int e = fd.Close()) {
    const int failure = FailureForErrno(e);
    Fail(failure, FileFailureReason(failure, FileKind(0), path.string()));
  }
}

FileDescriptor ReplaceWholeFileHeldOpen(const fs::path& path, std::string_view bytes, ReplacementSteps& steps) {
  const fs::path finalPath = FollowLinks(path, 0);
  RefuseUnwritable(finalPath, 0);
  RemoveLeftoverTemporaries(finalPath);
  fs::path tempPath;
  FileDescriptor fd = CreateTemporary(finalPath, tempPath);
  FillAndCommit(steps, fd, tempPath, finalPath, path, bytes, true);
  return fd;
}

void ReplaceWholeFileOf(const fs::path& path, std::string_view bytes, const fs::path& ownerFile, ReplacementSteps& steps) {
  struct stat owner {};
  const bool haveOwner = ::stat(ownerFile.c_str(), &owner) == 0 && S_ISREG(owner.st_mode);
  // What is in the file's place is replaced as it is, a link too: only a
  // folder there is refused (what a link leads to is never looked at).
  struct stat there {};
  if (::lstat(path.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) FailOn(EISDIR, 0, path);
  RemoveLeftoverTemporaries(path);
  fs::path tempPath;
  FileDescriptor fd = CreateTemporary(path, tempPath, haveOwner ? &owner : nullptr);
  FillAndCommit(steps, fd, tempPath, path, path, bytes, false);
}

}  // namespace kwz
