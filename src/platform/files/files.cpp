#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/base/cp437.h"
#include "platform/base/failure.h"
#include "platform/base/file_descriptor.h"
#include "platform/base/failure_words.h"
#include "platform/files/file_lock.h"

namespace kwz {
namespace fs = std::filesystem;

namespace {

// The failure of an operating-system error on the file of `fileNumber`,
// with what failed on what in plain words.
[[noreturn]] void FailOn(int errnoValue, int fileNumber, const fs::path& path) {
  const int failure = FailureForErrno(errnoValue);
  if (errnoValue == EISDIR) Fail(failure, FolderInPlaceReason(FileKind(fileNumber), path.string()));
  if (errnoValue == ELOOP) Fail(failure, LinkLoopReason(FileKind(fileNumber), path.string()));
  Fail(failure, FileFailureReason(failure, FileKind(fileNumber), path.string()));
}

// Writes every byte, however few each write takes: 0, or the errno of the
// write that failed.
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

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

std::string PadPart(std::string_view pattern, std::size_t width) {
  std::string out;
  for (char c : pattern) {
    if (out.size() >= width) break;
    if (c == '*') {
      out.append(width - out.size(), '?');
      break;
    }
    out += c;
  }
  out.resize(width, ' ');
  return out;
}

void SplitName(std::string_view name, std::string_view& base, std::string_view& ext) {
  auto dot = name.find('.');
  base = name.substr(0, dot);
  ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

// A symbolic link is replaced through: the file it points at (over any
// chain of links) gets the new contents, and the link stays.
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

// A file about to be replaced that is a folder, or that may not be written
// (the rename of the replacement would not ask), is refused before anything
// is written.
void RefuseUnwritable(const fs::path& target, int fileNumber) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return;  // a new file
  if (S_ISDIR(st.st_mode)) FailOn(EISDIR, fileNumber, target);
  if (S_ISREG(st.st_mode) && (::access(target.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0))
    Fail(FAIL_ACCESS_DENIED, ReadOnlyFileReason(FileKind(fileNumber), target.string()));
}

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

// Temporaries of an earlier replacement of the same file that never ended
// (the program was killed): a lock nobody holds any more tells them from
// one another program is writing now, which is left alone.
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

// A file the failed work created is removed only while it is still an empty
// file that no other program holds (the lock of another program's bank).
void RemoveIfStillEmpty(const fs::path& path) {
  const FileDescriptor fd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.IsOpen()) return;
  struct stat st {};
  if (::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 &&
      TryLockFile(fd.Get()) != LockTry::HeldElsewhere)
    ::unlink(path.c_str());
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0644 & ~mask;
}

// Creates the temporary file for a replacement of `target` in its folder,
// locked and with the permissions `target` has (or a new file's); returns
// its descriptor and sets `tempPath`.
FileDescriptor CreateTemporary(const fs::path& target, fs::path& tempPath) {
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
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

// Puts a wholly written temporary file in the place of its target: only
// once it is on disk, and it stays open (and locked) until it has its final
// name. 0, or the errno of what failed (the temporary is gone then).
// With `keepOpen` the descriptor, now the file's own, is left open. Once
// renamed, the new file is in place whole; a failure after that (the folder
// not flushed) is still reported, since the rename may not last.
int CommitReplacement(ReplacementSteps& steps, FileDescriptor& fd, const fs::path& tempPath,
                      const fs::path& finalPath, bool keepOpen = false) {
  if (steps.Sync(fd.Get()) != 0 || steps.Rename(tempPath, finalPath) != 0) {
    const int e = errno;
    fd.Close();
    ::unlink(tempPath.c_str());
    return e;
  }
  if (!keepOpen) {
    if (const int e = fd.Close()) return e;
  }
  if (steps.SyncFolder(finalPath.parent_path()) != 0) return errno;
  return 0;
}

// A number as the program writes one: a sign, digits with at most one
// point, and an exponent after E or D. Anything else where a number belongs
// (a word, a hexadecimal number, "inf", "nan", stray bytes) is damage.
bool IsNumberText(std::string_view item) {
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t start = i;
    while (i < item.size() && std::isdigit(static_cast<unsigned char>(item[i]))) ++i;
    return i - start;
  };
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < item.size() && item[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < item.size() && std::string_view("EeDd").find(item[i]) != std::string_view::npos) {
    ++i;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == item.size();
}

// A drive letter in front ("C:") means nothing here and is dropped.
std::string_view WithoutDrive(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) name.remove_prefix(2);
  return name;
}

}  // namespace

std::string FindNameIgnoringCase(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  if (name == "." || name == ".." || fs::exists(dir / name, ec)) return name;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string candidate = it->path().filename().string();
    if (SameIgnoringCase(candidate, name)) return candidate;
  }
  return name;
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
  auto fail = [&](int e) {
    const int failure = FailureForErrno(e);
    Fail(failure, FileFailureReason(failure, FileKind(0), path.string()));
  };
  if (const int e = WriteAll(steps, fd.Get(), bytes)) {
    fd.Close();
    ::unlink(tempPath.c_str());
    fail(e);
  }
  if (const int e = CommitReplacement(steps, fd, tempPath, finalPath, true)) fail(e);
  return fd;
}

void RefuseFolderPart(std::string_view dosName) {
  std::string_view name = WithoutDrive(dosName);
  if (name.find_first_of("\\/") != std::string_view::npos || name == "." || name == "..")
    Fail(FAIL_BAD_FILE_NAME, NameWithFolderReason(dosName));
}

void RefuseControlCharacters(std::string_view name) {
  // The name as shown escapes exactly its control characters.
  if (ShownName(name) != name) Fail(FAIL_BAD_FILE_NAME, ControlCharacterNameReason(name));
}

bool IsDosName(std::string_view name) {
  std::string_view base, ext;
  SplitName(name, base, ext);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (ext.find('.') != std::string_view::npos) return false;
  for (char ch : name) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 33 || std::strchr("\"*+,/:;<=>?[\\]|", c) != nullptr) return false;
  }
  return true;
}

bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
  std::string_view pBase, pExt, nBase, nExt;
  SplitName(pattern, pBase, pExt);
  SplitName(name, nBase, nExt);
  std::string p = PadPart(pBase, 8) + PadPart(pExt, 3);
  std::string n = PadPart(nBase, 8) + PadPart(nExt, 3);
  for (std::size_t i = 0; i < p.size(); ++i)
    if (p[i] != '?' && UpperAscii(p[i]) != UpperAscii(n[i])) return false;
  return true;
}

FileTable::FileTable(fs::path folder, ReplacementSteps& steps) : folder_(std::move(folder)), steps_(steps) {}

FileTable::~FileTable() { AbandonAll(); }

fs::path FileTable::Resolve(std::string_view dosName) const { return ResolveIn({}, dosName); }

std::string JoinedFileName(std::string_view folderText, std::string_view dosName) {
  const std::string_view folder = WithoutDrive(folderText);
  const std::size_t cut = folder.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? folder : folder.substr(cut + 1)) +
         std::string(WithoutDrive(dosName));
}

fs::path FileTable::ResolveIn(std::string_view folderText, std::string_view dosName) const {
  std::string folder = Cp437ToUtf8(WithoutDrive(folderText));
  // The folder text is joined to the name directly: what follows its last
  // separator begins the name ("D:\WP" and "TEST1.TXT" name D:\WPTEST1.TXT).
  const std::size_t cut = folder.find_last_of("\\/");
  const std::string head = cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
  RefuseFolderPart(dosName);
  const std::string leaf = JoinedFileName(folderText, dosName);
  if (!IsDosName(leaf)) Fail(FAIL_BAD_FILE_NAME);
  fs::path dir = folder_;
  // "\" alone is the root of the current drive, which for this program is
  // its own folder, never the top of the system.
  if (head != "\\") {
    std::string path = head;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!path.empty() && path[0] == '/') dir = "/";
    std::size_t start = 0;
    while (start < path.size()) {
      std::size_t slash = path.find('/', start);
      if (slash == std::string::npos) slash = path.size();
      const std::string part = path.substr(start, slash - start);
      if (!part.empty()) dir /= FindNameIgnoringCase(dir, part);
      start = slash + 1;
    }
  }
  return dir / FindNameIgnoringCase(dir, Cp437ToUtf8(leaf));
}

void FileTable::CheckFree(int number, std::string_view name) {
  if (number < 1 || number > kHighestFileNumber) Fail(FAIL_ILLEGAL_VALUE);
  if (open_.count(number) != 0)
    Fail(FAIL_ALREADY_OPEN, FileFailureReason(FAIL_ALREADY_OPEN, FileKind(number), Cp437ToUtf8(name)));
  missing_.erase(number);
}

fs::path FileTable::PathFor(int number, std::string_view name, std::string_view folderText) const {
  try {
    return ResolveIn(folderText, name);
  } catch (const Failure& f) {
    if (!f.reason.empty()) throw;
    // The name refused is the one joined with the folder text's end.
    Fail(f.failureNumber,
         FileFailureReason(f.failureNumber, FileKind(number), Cp437ToUtf8(JoinedFileName(folderText, name))));
  }
}

void FileTable::RequireFolder(int number, std::string_view name, std::string_view folderText) const {
  const fs::path path = PathFor(number, name, folderText);
  struct stat st {};
  if (::stat(path.parent_path().c_str(), &st) != 0) FailOn(errno, number, path);
  if (!S_ISDIR(st.st_mode)) FailOn(ENOTDIR, number, path);
}

[[noreturn]] void FileTable::FailNotOpen(int number) const {
  auto missing = missing_.find(number);
  Fail(FAIL_NOT_OPEN, NotOpenReason(FileKind(number), missing == missing_.end() ? "" : missing->second.string()));
}

FileTable::OpenFile& FileTable::Opened(int number, Mode mode) {
  auto it = open_.find(number);
  if (it == open_.end() || it->second.mode != mode) FailNotOpen(number);
  return it->second;
}

bool FileTable::IsOpen(int number) const { return open_.count(number) != 0; }

void FileTable::OpenRandom(int number, std::string_view name, int recordLength) {
  CheckFree(number, name);
  if (recordLength < 1) Fail(FAIL_ILLEGAL_VALUE);
  fs::path path = PathFor(number, name);
  FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.IsOpen()) {
    NoteCreated(path);
  } else if (errno == EEXIST) {
    fd = FileDescriptor(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  }
  if (!fd.IsOpen()) FailOn(errno, number, path);
  OpenFile file;
  file.mode = Mode::Random;
  file.fd = std::move(fd);
  file.recordLength = recordLength;
  file.finalPath = path;
  open_[number] = std::move(file);
}

std::string FileTable::GetRecord(int number, long record) {
  OpenFile& file = Opened(number, Mode::Random);
  if (record < 1) Fail(FAIL_BAD_RECORD_NUMBER, BadRecordReason(FileKind(number), record, file.finalPath.string()));
  std::string bytes(static_cast<std::size_t>(file.recordLength), '\0');
  off_t offset = static_cast<off_t>(record - 1) * file.recordLength;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pread(file.fd.Get(), bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      FailOn(errno, number, file.finalPath);
    }
    if (n == 0) break;  // past the end: the rest stays code 0
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}

void FileTable::PutRecord(int number, long record, std::string_view bytes) {
  OpenFile& file = Opened(number, Mode::Random);
  if (record < 1) Fail(FAIL_BAD_RECORD_NUMBER, BadRecordReason(FileKind(number), record, file.finalPath.string()));
  std::string buffer(bytes.substr(0, static_cast<std::size_t>(file.recordLength)));
  buffer.resize(static_cast<std::size_t>(file.recordLength), '\0');
  off_t offset = static_cast<off_t>(record - 1) * file.recordLength;
  std::size_t done = 0;
  while (done < buffer.size()) {
    ssize_t n = ::pwrite(file.fd.Get(), buffer.data() + done, buffer.size() - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      FailOn(errno, number, file.finalPath);
    }
    done += static_cast<std::size_t>(n);
  }
}

std::string FileTable::WholeRandomFile(int number) {
  OpenFile& file = Opened(number, Mode::Random);
  std::string bytes(static_cast<std::size_t>(Length(number)), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(file.fd.Get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailOn(errno, number, file.finalPath);
    if (n == 0) break;  // shortened meanwhile
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

long FileTable::Length(int number) {
  auto it = open_.find(number);
  if (it == open_.end()) FailNotOpen(number);
  OpenFile& file = it->second;
  if (file.mode == Mode::Input) return static_cast<long>(file.data.size());
  struct stat st {};
  if (::fstat(file.fd.Get(), &st) != 0) FailOn(errno, number, file.finalPath);
  return static_cast<long>(st.st_size);
}

void FileTable::OpenForWriting(int number, const fs::path& path, bool atomic) {
  OpenFile file;
  file.mode = Mode::Output;
  file.finalPath = path;
  if (atomic) {
    file.finalPath = FollowLinks(path, number);
    RemoveLeftoverTemporaries(file.finalPath);
    file.fd = CreateTemporary(file.finalPath, file.tempPath);
  } else {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.IsOpen()) {
      NoteCreated(path);
    } else if (errno == EEXIST) {
      fd = FileDescriptor(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    }
    if (!fd.IsOpen()) FailOn(errno, number, path);
    file.fd = std::move(fd);
  }
  open_[number] = std::move(file);
}

void FileTable::OpenOutput(int number, std::string_view name) {
  CheckFree(number, name);
  OpenForWriting(number, PathFor(number, name), false);
}

void FileTable::OpenOutputAtomic(int number, std::string_view name, std::string_view folderText) {
  CheckFree(number, name);
  OpenForWriting(number, PathFor(number, name, folderText), true);
}

void FileTable::Write(int number, std::string_view text) {
  const OpenFile& file = Opened(number, Mode::Output);
  if (const int e = WriteAll(steps_, file.fd.Get(), text)) FailOn(e, number, file.finalPath);
}

void FileTable::WriteLine(int number, std::string_view text) {
  std::string line(text);
  line += "\r\n";
  Write(number, line);
}

void FileTable::OpenInput(int number, std::string_view name) {
  CheckFree(number, name);
  fs::path path = PathFor(number, name);
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.IsOpen()) {
    if (errno == ENOENT) {
      // File not found: passed over, the number stays unopened; the read that
      // fails on it says which file was missing.
      missing_[number] = path;
      return;
    }
    FailOn(errno, number, path);
  }
  OpenFile file;
  file.mode = Mode::Input;
  file.finalPath = path;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailOn(errno, number, path);
    }
    if (n == 0) break;
    file.data.append(buffer, static_cast<std::size_t>(n));
  }
  open_[number] = std::move(file);
}

void FileTable::SkipBlanks(OpenFile& file, bool lineEndsToo) {
  while (file.position < file.data.size()) {
    char c = file.data[file.position];
    if (c == ' ' || c == '\t' || (lineEndsToo && (c == '\r' || c == '\n')))
      ++file.position;
    else
      break;
  }
}

// Passes the rest of an item up to and including its comma or line end.
void FileTable::PassDelimiter(OpenFile& file) {
  while (file.position < file.data.size()) {
    char c = file.data[file.position++];
    if (c == ',' || c == '\n') return;
    if (c == '\r') {
      if (file.position < file.data.size() && file.data[file.position] == '\n') ++file.position;
      return;
    }
  }
}

double FileTable::ReadNumber(int number) {
  OpenFile& file = Opened(number, Mode::Input);
  SkipBlanks(file, true);
  if (file.position >= file.data.size()) FailPastEnd(number, file);
  std::size_t end = file.data.find_first_of(" \t,\r\n", file.position);
  if (end == std::string::npos) end = file.data.size();
  std::string item = file.data.substr(file.position, end - file.position);
  file.position = end;
  SkipBlanks(file, false);
  PassDelimiter(file);
  if (!IsNumberText(item))
    Fail(FAIL_MEDIA_ERROR, FileFailureReason(FAIL_MEDIA_ERROR, FileKind(number), file.finalPath.string()));
  std::replace(item.begin(), item.end(), 'D', 'E');
  std::replace(item.begin(), item.end(), 'd', 'e');
  return std::strtod(item.c_str(), nullptr);
}

std::string FileTable::ReadLine(int number) {
  OpenFile& file = Opened(number, Mode::Input);
  if (file.position >= file.data.size()) FailPastEnd(number, file);
  std::size_t end = file.data.find_first_of("\r\n", file.position);
  if (end == std::string::npos) end = file.data.size();
  std::string line = file.data.substr(file.position, end - file.position);
  file.position = end;
  if (file.position < file.data.size() && file.data[file.position] == '\r') ++file.position;
  if (file.position < file.data.size() && file.data[file.position] == '\n') ++file.position;
  return line;
}

std::string FileTable::ReadQuotedItem(int number) {
  OpenFile& file = Opened(number, Mode::Input);
  SkipBlanks(file, true);
  if (file.position >= file.data.size()) FailPastEnd(number, file);
  std::string item;
  if (file.data[file.position] == '"') {
    ++file.position;
    // An unclosed quote ends at the line end, so a damaged line cannot swallow the next ones.
    std::size_t end = file.data.find_first_of("\"\r\n", file.position);
    if (end == std::string::npos) end = file.data.size();
    item = file.data.substr(file.position, end - file.position);
    file.position = end;
    if (file.position < file.data.size() && file.data[file.position] == '"') ++file.position;
    PassDelimiter(file);
  } else {
    std::size_t end = file.data.find_first_of(",\r\n", file.position);
    if (end == std::string::npos) end = file.data.size();
    item = file.data.substr(file.position, end - file.position);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.pop_back();
    file.position = end;
    PassDelimiter(file);
  }
  return item;
}

void FileTable::FailPastEnd(int number, const OpenFile& file) const {
  Fail(FAIL_PAST_END, FileFailureReason(FAIL_PAST_END, FileKind(number), file.finalPath.string()));
}

bool FileTable::AtEnd(int number) {
  auto it = open_.find(number);
  if (it == open_.end()) FailNotOpen(number);
  OpenFile& file = it->second;
  if (file.mode != Mode::Input) return true;
  return file.position >= file.data.size();
}

bool FileTable::OnlyBlanksLeft(int number) {
  if (AtEnd(number)) return true;
  OpenFile& file = Opened(number, Mode::Input);
  return file.data.find_first_not_of(" \t\r\n", file.position) == std::string::npos;
}

void FileTable::CloseFile(int number, OpenFile& file, bool commit) {
  if (!file.fd.IsOpen()) return;
  if (file.tempPath.empty()) {
    if (const int e = file.fd.Close(); e != 0 && commit) FailOn(e, number, file.finalPath);
    return;
  }
  if (commit) {
    // Looked at as the new file takes the old one's place: a key file is
    // written while its side prints, and the side is printed all the same.
    try {
      RefuseUnwritable(file.finalPath, number);
    } catch (const Failure&) {
      CloseFile(number, file, false);
      throw;
    }
  }
  if (!commit) {
    file.fd.Close();
    ::unlink(file.tempPath.c_str());
    return;
  }
  if (const int e = CommitReplacement(steps_, file.fd, file.tempPath, file.finalPath))
    FailOn(e, number, file.finalPath);
}

void FileTable::Close(int number) {
  missing_.erase(number);
  auto it = open_.find(number);
  if (it == open_.end()) return;  // closing a number that is not open does nothing
  OpenFile file = std::move(it->second);
  open_.erase(it);
  CloseFile(number, file, true);
}

void FileTable::Abandon(int number) {
  missing_.erase(number);
  auto it = open_.find(number);
  if (it == open_.end()) return;
  OpenFile file = std::move(it->second);
  open_.erase(it);
  CloseFile(number, file, false);
}

void FileTable::CloseAll() {
  // Every file is closed even when one of them fails; the first failure is raised.
  missing_.clear();
  KeepCreatedFiles();
  std::optional<Failure> failure;
  while (!open_.empty()) {
    try {
      Close(open_.begin()->first);
    } catch (const Failure& f) {
      if (!failure) failure = f;
    }
  }
  if (failure) throw *failure;
}

void FileTable::AbandonAll() {
  for (auto& [number, file] : open_) CloseFile(number, file, false);
  open_.clear();
  missing_.clear();
  for (const fs::path& path : created_) RemoveIfStillEmpty(path);
  created_.clear();
}

void FileTable::NoteCreated(const fs::path& path) {
  if (std::find(created_.begin(), created_.end(), path) == created_.end()) created_.push_back(path);
}

std::vector<DirectoryEntry> FileTable::Find(std::string_view pattern) const {
  std::vector<DirectoryEntry> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string utf8 = it->path().filename().string();
    std::string name = Utf8ToCp437(utf8);
    if (Cp437ToUtf8(name) != utf8 || !IsDosName(name) || !MatchesDosPattern(pattern, name)) continue;
    std::string_view base, ext;
    SplitName(name, base, ext);
    DirectoryEntry entry;
    entry.name = UpperAscii(base);
    entry.extension = UpperAscii(ext);
    entry.isDirectory = it->is_directory(ec);
    found.push_back(entry);
  }
  std::sort(found.begin(), found.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
    return a.name != b.name ? a.name < b.name : a.extension < b.extension;
  });
  return found;
}

std::uintmax_t FileTable::SizeOf(std::string_view dosName) const {
  struct stat st {};
  const fs::path path = PathFor(0, dosName);
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return 0;
    FailOn(errno, 0, path);
  }
  return static_cast<std::uintmax_t>(st.st_size);
}

std::optional<std::string> FileTable::ReadWhole(std::string_view dosName) const {
  const fs::path path = PathFor(0, dosName);
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.IsOpen()) {
    if (errno == ENOENT) return std::nullopt;
    FailOn(errno, 0, path);
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailOn(errno, 0, path);
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

void FileTable::ReplaceWhole(std::string_view dosName, std::string_view bytes) const {
  ReplaceWholeFile(PathFor(0, dosName), bytes, steps_);
}

void FileTable::PutBackTail(std::string_view dosName, long offset, std::string_view bytes) const {
  const fs::path path = PathFor(0, dosName);
  const FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
  if (!fd.IsOpen()) FailOn(errno, 0, path);
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::pwrite(fd.Get(), bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailOn(errno, 0, path);
    done += static_cast<std::size_t>(n);
  }
  if (::ftruncate(fd.Get(), offset + static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd.Get()) != 0)
    FailOn(errno, 0, path);
}

void FileTable::Sync(int number) {
  OpenFile& file = Opened(number, Mode::Random);
  if (::fsync(file.fd.Get()) != 0) FailOn(errno, number, file.finalPath);
}

void FileTable::RemoveLeftoversOf(std::string_view dosName) const {
  RemoveLeftoverTemporaries(FollowLinks(PathFor(0, dosName), 0));
}

void FileTable::Remove(std::string_view dosName) const {
  const fs::path path = PathFor(0, dosName);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) FailOn(errno, 0, path);
}

std::uintmax_t FileTable::FreeBytes() const {
  struct statvfs st {};
  if (::statvfs(folder_.c_str(), &st) != 0) return 0;
  return static_cast<std::uintmax_t>(st.f_bavail) * st.f_frsize;
}

}  // namespace kwz
