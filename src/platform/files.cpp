/*
 * Serves files by number: an open turns a CP437 name into a real path and stores an entry in
 * open_, and later calls look the entry up by number and check its mode. Random files are read and
 * written in records of fixed length, input files are loaded whole and parsed from a moving
 * position, and output goes straight to the file or to a temporary one renamed into place by
 * Close. A number must be closed before it is opened again. Atomic output takes effect only when
 * closed, because the destructor abandons whatever is still open.
 */
#include "platform/files.h"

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

#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/failure_words.h"

namespace kwz {
namespace fs = std::filesystem;

namespace {

// The failure of an operating-system error on the file of `fileNumber`,
// with what failed on what in plain words.
[[noreturn]] void FailOn(int errnoValue, int fileNumber, const fs::path& path) {
  const int failure = FailureForErrno(errnoValue);
  Fail(failure, FileFailureReason(failure, FileKind(fileNumber), path.string()));
}

void WriteAll(int fd, std::string_view bytes, int fileNumber, const fs::path& path) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      FailOn(errno, fileNumber, path);
    }
    // write may take only part of the bytes; the loop goes on with what is left.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

// The existing entry of `dir` named `name` in any case, else `name` itself.
std::string FindEntry(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  // An exact match wins over entries that differ in case. The two dot names are returned at once
  // because a directory iterator does not list them.
  if (name == "." || name == ".." || fs::exists(dir / name, ec)) return name;
  // An unreadable folder ends the search quietly, and the name is then used as given.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string candidate = it->path().filename().string();
    if (SameIgnoringCase(candidate, name)) return candidate;
  }
  return name;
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

// Splits at the first dot, so "A.B.C" gives "A" and "B.C"; without a dot the extension is empty.
// Both views point into `name`, which must outlive them.
void SplitName(std::string_view name, std::string_view& base, std::string_view& ext) {
  auto dot = name.find('.');
  base = name.substr(0, dot);
  ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

}  // namespace

bool IsDosName(std::string_view name) {
  std::string_view base, ext;
  SplitName(name, base, ext);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  // The split was at the first dot, so a dot in the extension means a second one in the name.
  if (ext.find('.') != std::string_view::npos) return false;
  for (char ch : name) {
    // As a signed char, a CP437 letter above 127 would be negative and fail the test against 33.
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

FileTable::FileTable(fs::path folder) : folder_(std::move(folder)) {}

FileTable::~FileTable() { AbandonAll(); }

// Maps a DOS path to a real one, taking each existing folder and file in the case it has on disk.
// "C:\BANKS\A.DAT" loses its drive, becomes "/BANKS/A.DAT" and starts at the root, while "A:X.DAT"
// is looked up in folder_. A file that does not exist yet keeps the name given.
fs::path FileTable::Resolve(std::string_view dosName) const {
  std::string name = Cp437ToUtf8(dosName);
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
    name.erase(0, 2);
  std::replace(name.begin(), name.end(), '\\', '/');
  fs::path dir = folder_;
  if (!name.empty() && name[0] == '/') dir = "/";
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Running while start equals the size adds an empty last part for an empty name or a trailing
  // slash. So parts.back() is valid, and the leaf check below refuses the empty leaf.
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    parts.push_back(name.substr(start, slash - start));
    start = slash + 1;
  }
  const std::string leaf = parts.back();
  parts.pop_back();
  for (const std::string& part : parts)
    if (!part.empty()) dir /= FindEntry(dir, part);
  // The check uses the CP437 form because the 8 and 3 limits count characters, and one CP437
  // letter can take several bytes in UTF-8.
  if (!IsDosName(Utf8ToCp437(leaf))) Fail(FAIL_BAD_FILE_NAME);
  return dir / FindEntry(dir, leaf);
}

// Each open calls this first. It refuses a number out of range or in use, and forgets a file found
// missing earlier under the number, so that a later failure does not name the wrong file.
void FileTable::CheckFree(int number, std::string_view name) {
  if (number < 1 || number > kHighestFileNumber) Fail(FAIL_ILLEGAL_VALUE);
  if (open_.count(number) != 0)
    Fail(FAIL_ALREADY_OPEN, FileFailureReason(FAIL_ALREADY_OPEN, FileKind(number), Cp437ToUtf8(name)));
  missing_.erase(number);
}

fs::path FileTable::PathFor(int number, std::string_view name) const {
  try {
    return Resolve(name);
  } catch (const Failure& f) {
    // A failure that already carries a reason passes unchanged; a bare one gets the file's kind
    // and name added.
    if (!f.reason.empty()) throw;
    Fail(f.failureNumber, FileFailureReason(f.failureNumber, FileKind(number), Cp437ToUtf8(name)));
  }
}

// When OpenInput passed over a missing file on this number, the reason names its path.
[[noreturn]] void FileTable::FailNotOpen(int number) const {
  auto missing = missing_.find(number);
  Fail(FAIL_NOT_OPEN, NotOpenReason(FileKind(number), missing == missing_.end() ? "" : missing->second.string()));
}

FileTable::OpenFile& FileTable::Opened(int number, Mode mode) {
  auto it = open_.find(number);
  // A file open in another mode counts as not open, so reading from an output number fails in the
  // same way as reading from an unused one.
  if (it == open_.end() || it->second.mode != mode) FailNotOpen(number);
  return it->second;
}

bool FileTable::IsOpen(int number) const { return open_.count(number) != 0; }

void FileTable::OpenRandom(int number, std::string_view name, int recordLength) {
  CheckFree(number, name);
  if (recordLength < 1) Fail(FAIL_ILLEGAL_VALUE);
  fs::path path = PathFor(number, name);
  // Without O_TRUNC the records of an existing file are kept.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) FailOn(errno, number, path);
  OpenFile file;
  file.mode = Mode::Random;
  file.fd = fd;
  file.recordLength = recordLength;
  file.finalPath = path;
  // The entry is stored only after the open has succeeded, so a failed open leaves the number
  // free.
  open_[number] = std::move(file);
}

std::string FileTable::GetRecord(int number, long record) {
  OpenFile& file = Opened(number, Mode::Random);
  if (record < 1) Fail(FAIL_BAD_RECORD_NUMBER, BadRecordReason(FileKind(number), record, file.finalPath.string()));
  // The record starts as all zero codes, so whatever the file does not supply stays 0 and the
  // result has the full record length.
  std::string bytes(static_cast<std::size_t>(file.recordLength), '\0');
  // Records count from 1: record 3 of length 128 starts at 2 * 128 = 256.
  off_t offset = static_cast<off_t>(record - 1) * file.recordLength;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pread(file.fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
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
  // The record is brought to its exact length: with length 4, "AB" gains two zero codes and
  // "ABCDE" is cut to "ABCD". Writing the padding also clears what a longer earlier record left
  // there.
  buffer.resize(static_cast<std::size_t>(file.recordLength), '\0');
  off_t offset = static_cast<off_t>(record - 1) * file.recordLength;
  std::size_t done = 0;
  while (done < buffer.size()) {
    ssize_t n = ::pwrite(file.fd, buffer.data() + done, buffer.size() - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      FailOn(errno, number, file.finalPath);
    }
    done += static_cast<std::size_t>(n);
  }
}

long FileTable::Length(int number) {
  auto it = open_.find(number);
  if (it == open_.end()) FailNotOpen(number);
  OpenFile& file = it->second;
  // Input was read whole when opened, so its size is that of the data in memory; other modes ask
  // the system for the present size.
  if (file.mode == Mode::Input) return static_cast<long>(file.data.size());
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) FailOn(errno, number, file.finalPath);
  return static_cast<long>(st.st_size);
}

void FileTable::OpenForWriting(int number, std::string_view name, bool atomic) {
  CheckFree(number, name);
  fs::path path = PathFor(number, name);
  OpenFile file;
  file.mode = Mode::Output;
  file.finalPath = path;
  if (atomic) {
    // The temporary file lies in the target's own folder because rename cannot cross file systems.
    // Its leading dot gives it an empty DOS base name, so Find does not list it.
    std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    // mkostemp fills in the name in place, hence the writable, zero-ended copy. It creates the
    // file for its owner alone, so the mode is widened afterwards.
    file.fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (file.fd < 0) FailOn(errno, number, path);
    ::fchmod(file.fd, 0644);
    file.tempPath = std::string(temp.data());
  } else {
    // Opening this way empties an existing file at once, and abandoning it later does not bring
    // the old content back.
    file.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file.fd < 0) FailOn(errno, number, path);
  }
  open_[number] = std::move(file);
}

void FileTable::OpenOutput(int number, std::string_view name) { OpenForWriting(number, name, false); }

void FileTable::OpenOutputAtomic(int number, std::string_view name) { OpenForWriting(number, name, true); }

void FileTable::Write(int number, std::string_view text) {
  const OpenFile& file = Opened(number, Mode::Output);
  WriteAll(file.fd, text, number, file.finalPath);
}

void FileTable::WriteLine(int number, std::string_view text) {
  std::string line(text);
  line += "\r\n";
  Write(number, line);
}

void FileTable::OpenInput(int number, std::string_view name) {
  CheckFree(number, name);
  fs::path path = PathFor(number, name);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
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
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      // close may change errno, so the read error is saved first.
      int e = errno;
      ::close(fd);
      FailOn(e, number, path);
    }
    if (n == 0) break;
    file.data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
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
      // CR LF counts as one line end; a CR alone ends the line too.
      if (file.position < file.data.size() && file.data[file.position] == '\n') ++file.position;
      return;
    }
  }
}

// Reads one number and passes its delimiter, so the next read starts at the following item. For
// "12 , 7" it takes "12", skips the blank, passes the comma and leaves " 7". Blank lines before
// the item are skipped.
double FileTable::ReadNumber(int number) {
  OpenFile& file = Opened(number, Mode::Input);
  SkipBlanks(file, true);
  if (file.position >= file.data.size()) FailPastEnd(number, file);
  std::size_t end = file.data.find_first_of(" \t,\r\n", file.position);
  if (end == std::string::npos) end = file.data.size();
  std::string item = file.data.substr(file.position, end - file.position);
  file.position = end;
  // Line ends are not skipped here: PassDelimiter has to stop at this one, or it would swallow the
  // first item of the next line.
  SkipBlanks(file, false);
  PassDelimiter(file);
  // strtod does not know the D exponent: "1.5D2" is read as "1.5E2", which is 150.
  std::replace(item.begin(), item.end(), 'D', 'E');
  std::replace(item.begin(), item.end(), 'd', 'e');
  char* parsed = nullptr;
  double value = std::strtod(item.c_str(), &parsed);
  // An item that does not start with a number counts as 0, as does the empty one between two
  // commas; "12abc" gives 12.
  if (parsed == item.c_str()) return 0.0;
  return value;
}

// Returns the line as it stands, with its blanks, commas and quotes. An empty line gives an empty
// string, and a last line without a line end is still returned.
std::string FileTable::ReadLine(int number) {
  OpenFile& file = Opened(number, Mode::Input);
  if (file.position >= file.data.size()) FailPastEnd(number, file);
  std::size_t end = file.data.find_first_of("\r\n", file.position);
  if (end == std::string::npos) end = file.data.size();
  std::string line = file.data.substr(file.position, end - file.position);
  file.position = end;
  // The two tests in this order take CR LF, a lone CR or a lone LF as one line end.
  if (file.position < file.data.size() && file.data[file.position] == '\r') ++file.position;
  if (file.position < file.data.size() && file.data[file.position] == '\n') ++file.position;
  return line;
}

// Reads one text item and passes its delimiter. Inside quotes, commas and blanks belong to the
// text: "Smith, J" in quotes is one item, while without quotes it ends at the comma. Unquoted text
// loses its trailing blanks.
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
  // Only input files have a read position; a file in another mode reports its end at once.
  if (file.mode != Mode::Input) return true;
  return file.position >= file.data.size();
}

// Ends one file. With `commit` a temporary file replaces the target, and failures are raised;
// without it the temporary file is deleted and nothing is raised, which the destructor relies on.
void FileTable::CloseFile(int number, OpenFile& file, bool commit) {
  if (file.fd < 0) return;
  int fd = file.fd;
  // Cleared before closing, so a second call on the same entry cannot close a descriptor that has
  // since been reused.
  file.fd = -1;
  if (file.tempPath.empty()) {
    if (::close(fd) != 0 && commit && errno != EINTR) FailOn(errno, number, file.finalPath);
    return;
  }
  if (!commit) {
    ::close(fd);
    ::unlink(file.tempPath.c_str());
    return;
  }
  // Replace the old file only once the new one is wholly on disk.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int e = errno;
    ::unlink(file.tempPath.c_str());
    FailOn(e, number, file.finalPath);
  }
  // rename swaps the file in one step: a reader of the final path finds either the old content or
  // the new.
  if (::rename(file.tempPath.c_str(), file.finalPath.c_str()) != 0) {
    int e = errno;
    ::unlink(file.tempPath.c_str());
    FailOn(e, number, file.finalPath);
  }
  // Syncing the folder puts the new name itself on disk. A folder that cannot be opened is passed
  // over, since the file is already in place.
  int dirFd = ::open(file.finalPath.parent_path().empty() ? "." : file.finalPath.parent_path().c_str(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

void FileTable::Close(int number) {
  missing_.erase(number);
  auto it = open_.find(number);
  if (it == open_.end()) return;  // closing a number that is not open does nothing
  OpenFile file = std::move(it->second);
  // The entry goes before CloseFile can fail, so the number is free afterwards in either case and
  // the loop in CloseAll comes to an end.
  open_.erase(it);
  CloseFile(number, file, true);
}

void FileTable::CloseAll() {
  // Every file is closed even when one of them fails; the first failure is raised.
  missing_.clear();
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

// Drops all files without committing: atomic outputs leave their targets untouched, while other
// files keep what was already written to them.
void FileTable::AbandonAll() {
  for (auto& [number, file] : open_) CloseFile(number, file, false);
  open_.clear();
  missing_.clear();
}

// Lists the entries of folder_ that match, folders included, sorted by name and then extension. An
// unreadable folder gives an empty list.
std::vector<DirectoryEntry> FileTable::Find(std::string_view pattern) const {
  std::vector<DirectoryEntry> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string utf8 = it->path().filename().string();
    std::string name = Utf8ToCp437(utf8);
    // A name that does not survive the trip to CP437 and back is left out, because Resolve could
    // not find it again from its CP437 form.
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

// A file that does not exist has size 0; other errors are raised. The file need not be open, hence
// file number 0.
std::uintmax_t FileTable::SizeOf(std::string_view dosName) const {
  struct stat st {};
  const fs::path path = PathFor(0, dosName);
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return 0;
    FailOn(errno, 0, path);
  }
  return static_cast<std::uintmax_t>(st.st_size);
}

std::uintmax_t FileTable::FreeBytes() const {
  struct statvfs st {};
  if (::statvfs(folder_.c_str(), &st) != 0) return 0;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize. The cast makes the
  // product wide enough for large disks.
  return static_cast<std::uintmax_t>(st.f_bavail) * st.f_frsize;
}

}  // namespace kwz
