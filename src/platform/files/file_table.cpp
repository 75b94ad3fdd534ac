/*
 * Keeps files open under numbers 1 to 15, turns DOS names into paths of this machine and raises
 * system errors as numbered failures. An open goes through CheckFree and PathFor, and the finished
 * OpenFile enters open_ last, so a failed open leaves the number free. Reads and writes find it
 * again through Opened, which also checks the mode. Closing goes through CloseFile, which either
 * commits, renaming a temporary over its target, or throws the temporary away. Beside open_,
 * missing_ remembers absent input files for a later message, and created_ lists files to remove if
 * the work fails while they are empty.
 */
#include "platform/files/file_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

#include "platform/base/cp437.h"
#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "platform/base/file_descriptor.h"
#include "platform/files/dos_names.h"
#include "platform/files/file_failure.h"
#include "platform/files/file_lock.h"
#include "platform/files/file_replacement.h"

namespace kwz {
namespace fs = std::filesystem;

namespace {

// A file the failed work created is removed only while it is still an empty
// file that no other program holds (the lock of another program's bank).
void RemoveIfStillEmpty(const fs::path& path) {
  // O_NOFOLLOW makes the open fail on a symbolic link, so a link now standing in the file's place
  // is left alone.
  const FileDescriptor fd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.IsOpen()) return;
  struct stat st {};
  // An answer other than HeldElsewhere lets the removal go on. The descriptor closes only when the
  // function returns, after the unlink.
  if (::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 &&
      TryLockFile(fd.Get()) != LockTry::HeldElsewhere)
    ::unlink(path.c_str());
}

}  // namespace

FileTable::FileTable(fs::path folder, ReplacementSteps& steps) : folder_(std::move(folder)), steps_(steps) {}

// A table destroyed with files still open counts as failed work: unfinished replacements are
// dropped and the old files stay.
FileTable::~FileTable() { AbandonAll(); }

fs::path FileTable::Resolve(std::string_view dosName) const { return ResolveIn({}, dosName); }

fs::path FileTable::ResolveIn(std::string_view folderText, std::string_view dosName) const {
  std::string folder = Cp437ToUtf8(WithoutDrive(folderText));
  // The folder text is joined to the name directly: what follows its last
  // separator begins the name ("D:\WP" and "TEST1.TXT" name D:\WPTEST1.TXT).
  const std::size_t cut = folder.find_last_of("\\/");
  // For "\WP\DOC" the cut is at 3 and the head is "\WP\"; "DOC" becomes the start of the leaf.
  const std::string head = cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
  RefuseFolderPart(dosName);
  const std::string leaf = JoinedFileName(folderText, dosName);
  // Checked after joining, since two short parts can make too long a name: "REPORT" and
  // "TEST1.TXT" give eleven letters before the dot.
  if (!IsDosName(leaf)) Fail(FAIL_BAD_FILE_NAME);
  fs::path dir = folder_;
  // "\" alone is the root of the current drive, which for this program is
  // its own folder, never the top of the system.
  if (head != "\\") {
    std::string path = head;
    std::replace(path.begin(), path.end(), '\\', '/');
    // A leading separator starts the walk at the system's root, so "\WP\" leads to /WP, while
    // "WP\" starts from the program's folder.
    if (!path.empty() && path[0] == '/') dir = "/";
    std::size_t start = 0;
    while (start < path.size()) {
      std::size_t slash = path.find('/', start);
      if (slash == std::string::npos) slash = path.size();
      const std::string part = path.substr(start, slash - start);
      // Empty parts, from a leading or doubled separator, are skipped. Each part is looked up in
      // the folder found so far, so the walk must go from left to right.
      if (!part.empty()) dir /= FindNameIgnoringCase(dir, part);
      start = slash + 1;
    }
  }
  return dir / FindNameIgnoringCase(dir, Cp437ToUtf8(leaf));
}

// The open functions call this first. It also forgets an input file found missing earlier under
// this number, so that a later failure does not name a file of an older try.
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
    // A failure that already has its reason passes unchanged; one with only a number gets a reason
    // that names the kind of file.
    if (!f.reason.empty()) throw;
    // The name refused is the one joined with the folder text's end.
    Fail(f.failureNumber,
         FileFailureReason(f.failureNumber, FileKind(number), Cp437ToUtf8(JoinedFileName(folderText, name))));
  }
}

void FileTable::RequireFolder(int number, std::string_view name, std::string_view folderText) const {
  const fs::path path = PathFor(number, name, folderText);
  struct stat st {};
  // stat follows links, so a link to a folder will do. An entry that is no folder gives no error
  // of its own and is reported as ENOTDIR.
  if (::stat(path.parent_path().c_str(), &st) != 0) FailOn(errno, number, path);
  if (!S_ISDIR(st.st_mode)) FailOn(ENOTDIR, number, path);
}

// Links are followed first, so that the file tested is the one OpenOutputAtomic would replace. The
// answer holds only for the moment; CloseFile asks again before the rename.
void FileTable::RequireReplaceable(int number, std::string_view name, std::string_view folderText) const {
  RefuseUnwritable(FollowLinks(PathFor(number, name, folderText), number), number);
}

[[noreturn]] void FileTable::FailNotOpen(int number) const {
  auto missing = missing_.find(number);
  Fail(FAIL_NOT_OPEN, NotOpenReason(FileKind(number), missing == missing_.end() ? "" : missing->second.string()));
}

// A number open in another mode fails as if it were not open: Write on an input raises
// FAIL_NOT_OPEN. The reference points into open_ and ends when the number is closed.
FileTable::OpenFile& FileTable::Opened(int number, Mode mode) {
  auto it = open_.find(number);
  if (it == open_.end() || it->second.mode != mode) FailNotOpen(number);
  return it->second;
}

bool FileTable::IsOpen(int number) const { return open_.count(number) != 0; }

// Takes any mode. For an atomic output the descriptor is the temporary's, so this is the length of
// the new contents so far, not of the old file.
long FileTable::Length(int number) {
  auto it = open_.find(number);
  if (it == open_.end()) FailNotOpen(number);
  OpenFile& file = it->second;
  if (file.mode == Mode::Input) return static_cast<long>(file.input->Size());
  struct stat st {};
  if (::fstat(file.fd.Get(), &st) != 0) FailOn(errno, number, file.finalPath);
  return static_cast<long>(st.st_size);
}

void FileTable::OpenForWriting(int number, const fs::path& path, bool atomic) {
  OpenFile file;
  file.mode = Mode::Output;
  file.finalPath = path;
  if (atomic) {
    // The link is resolved before the temporary is made, because the temporary must lie beside the
    // real target: a rename does not cross file systems.
    file.finalPath = FollowLinks(path, number);
    RemoveLeftoverTemporaries(file.finalPath);
    file.fd = CreateTemporary(file.finalPath, file.tempPath);
  } else {
    // O_EXCL tells a file made here from one already there, and only the former is noted for
    // removal after a failure.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.IsOpen()) {
      NoteCreated(path);
    } else if (errno == EEXIST) {
      // The old contents are gone from here on, before the first Write. Without O_CREAT, a file
      // that vanished in between is a failure, not a new file that created_ does not know of.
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
  // A failed write leaves the file open under its number; the caller frees it with Abandon.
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
    // Only a missing file is put off until the first read; another error, such as no permission,
    // fails at once.
    if (errno == ENOENT) {
      // File not found: passed over, the number stays unopened; the read that
      // fails on it says which file was missing.
      missing_[number] = path;
      return;
    }
    FailOn(errno, number, path);
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0) {
      // A signal can interrupt the read before any byte arrives; that is tried again.
      if (errno == EINTR) continue;
      FailOn(errno, number, path);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  OpenFile file;
  file.mode = Mode::Input;
  file.finalPath = path;
  file.input.emplace(std::move(bytes), number, path);
  open_[number] = std::move(file);
}

double FileTable::ReadNumber(int number) { return Opened(number, Mode::Input).input->ReadNumber(); }

std::string FileTable::ReadLine(int number) { return Opened(number, Mode::Input).input->ReadLine(); }

std::string FileTable::ReadQuotedItem(int number) { return Opened(number, Mode::Input).input->ReadQuotedItem(); }

bool FileTable::AtEnd(int number) {
  auto it = open_.find(number);
  if (it == open_.end()) FailNotOpen(number);
  OpenFile& file = it->second;
  if (file.mode != Mode::Input) return true;
  return file.input->AtEnd();
}

// AtEnd comes first: it fails for a number not open and answers true for the other modes, so
// Opened is reached only with an input file.
bool FileTable::OnlyBlanksLeft(int number) {
  if (AtEnd(number)) return true;
  return Opened(number, Mode::Input).input->OnlyBlanksLeft();
}

// Inputs hold no descriptor and return at once. Without commit no system error is raised, which
// the destructor needs: an exception leaving it would end the program.
void FileTable::CloseFile(int number, OpenFile& file, bool commit) {
  if (!file.fd.IsOpen()) return;
  if (file.tempPath.empty()) {
    // close may be the first to report that earlier writes were lost, so its error counts when the
    // contents are to be kept.
    if (const int e = file.fd.Close(); e != 0 && commit) FailOn(e, number, file.finalPath);
    return;
  }
  if (commit) {
    // Looked at as the new file takes the old one's place: a key file is
    // written while its side prints, and the side is printed all the same.
    try {
      RefuseUnwritable(file.finalPath, number);
    } catch (const Failure&) {
      // Close has already taken the file out of open_, so the temporary must be removed here; no
      // later AbandonAll would find it.
      CloseFile(number, file, false);
      throw;
    }
  }
  if (!commit) {
    file.fd.Discard();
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
  // The entry leaves the table before CloseFile runs, so the number is free even when closing
  // fails. The loop in CloseAll relies on this to come to an end.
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
  // Done before the closing, so that a created file that is still empty stays even if a close
  // below fails.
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
  for (const CreatedFile& file : created_) RemoveIfStillEmpty(file.path);
  // Called on the failed path too: it removes the record files and empties created_, once the loop
  // above has used the paths.
  KeepCreatedFiles();
}

void FileTable::KeepCreatedFiles() {
  for (const CreatedFile& file : created_) {
    struct stat st {};
    // Device and inode together tell whether the record is still the file that was noted; another
    // one now under its name is left alone.
    if (!file.record.empty() && ::lstat(file.record.c_str(), &st) == 0 &&
        static_cast<std::uint64_t>(st.st_dev) == file.recordDevice &&
        static_cast<std::uint64_t>(st.st_ino) == file.recordInode)
      ::unlink(file.record.c_str());
  }
  created_.clear();
}

void FileTable::NoteCreated(const fs::path& path, const fs::path& record) {
  // A path noted twice keeps one entry, and a later call can add the record to it. An empty or
  // absent record leaves the earlier one as it was.
  auto it = std::find_if(created_.begin(), created_.end(), [&](const CreatedFile& f) { return f.path == path; });
  if (it == created_.end()) it = created_.insert(created_.end(), CreatedFile{path, {}, 0, 0});
  struct stat st {};
  if (!record.empty() && ::lstat(record.c_str(), &st) == 0) {
    it->record = record;
    it->recordDevice = static_cast<std::uint64_t>(st.st_dev);
    it->recordInode = static_cast<std::uint64_t>(st.st_ino);
  }
}

std::vector<DirectoryEntry> FileTable::Find(std::string_view pattern) const {
  std::vector<DirectoryEntry> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string utf8 = it->path().filename().string();
    std::string name = Utf8ToCp437(utf8);
    // A name that does not come back unchanged from CP437 could not be reached by the name listed,
    // so it is left out.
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
    // The extension decides between equal names: TEST.BAK comes before TEST.TXT.
    return a.name != b.name ? a.name < b.name : a.extension < b.extension;
  });
  return found;
}

std::uintmax_t FileTable::SizeOf(std::string_view dosName) const {
  struct stat st {};
  const fs::path path = PathFor(0, dosName);
  if (::stat(path.c_str(), &st) != 0) {
    // Only a missing file counts as 0 bytes; other errors are raised.
    if (errno == ENOENT) return 0;
    FailOn(errno, 0, path);
  }
  return static_cast<std::uintmax_t>(st.st_size);
}

std::optional<std::string> FileTable::ReadWhole(std::string_view dosName) const {
  const fs::path path = PathFor(0, dosName);
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.IsOpen()) {
    // No value means no file, while an empty string means a file without bytes.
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

void FileTable::ReplaceWholeOf(std::string_view dosName, std::string_view bytes, std::string_view ownerDosName) const {
  ReplaceWholeFileOf(PathFor(0, dosName), bytes, PathFor(0, ownerDosName), steps_);
}

void FileTable::PutBackTail(std::string_view dosName, long offset, std::string_view bytes) const {
  const fs::path path = PathFor(0, dosName);
  const FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
  if (!fd.IsOpen()) FailOn(errno, 0, path);
  for (std::size_t done = 0; done < bytes.size();) {
    // pwrite is given its position each time, so after a short write the rest goes on at offset +
    // done.
    const ssize_t n = ::pwrite(fd.Get(), bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailOn(errno, 0, path);
    done += static_cast<std::size_t>(n);
  }
  // Cut after writing and synced last, so that the sync covers both: 100 bytes at offset 200 leave
  // a file of 300. With no bytes the file is just cut at the offset.
  if (::ftruncate(fd.Get(), offset + static_cast<off_t>(bytes.size())) != 0 || steps_.Sync(fd.Get()) != 0)
    FailOn(errno, 0, path);
}

void FileTable::RemoveLeftoversOf(std::string_view dosName) const {
  // Temporaries lie beside the target of a link, not beside the link, so links are followed here
  // as well.
  RemoveLeftoverTemporaries(FollowLinks(PathFor(0, dosName), 0));
}

void FileTable::RemoveLeftoversIn(std::string_view folderText, const std::vector<std::string>& extensions) const {
  // Any DOS name joined to the folder text finds the folder its files go to.
  RemoveLeftoverTemporariesIn(ResolveIn(folderText, "A.TXT").parent_path(), extensions);
}

void FileTable::Remove(std::string_view dosName) const {
  const fs::path path = PathFor(0, dosName);
  // unlink takes away a symbolic link itself, not its target. A file already gone counts as
  // removed.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) FailOn(errno, 0, path);
}

std::uintmax_t FileTable::FreeBytes() const {
  struct statvfs st {};
  if (::statvfs(folder_.c_str(), &st) != 0) return 0;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
  // bytes make 4096000. A result of 0 can also mean that the system gave no answer.
  return static_cast<std::uintmax_t>(st.f_bavail) * st.f_frsize;
}

}  // namespace kwz
