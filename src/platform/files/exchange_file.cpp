#include "platform/files/exchange_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "platform/base/file_descriptor.h"
#include "platform/files/dos_names.h"
#include "platform/files/file_replacement.h"
#include "platform/files/file_table.h"

namespace kwz {
namespace fs = std::filesystem;
namespace {

// The names the tools take for a file of the current folder: no folder part
// and nothing a terminal would read as a command.
void RefuseFolderPartOf(const std::string& text) {
  RefuseControlCharacters(text);
  if (text.empty() || text == "." || text == ".." || text.find_first_of("/\\") != std::string::npos ||
      (text.size() >= 2 && text[1] == ':'))
    Fail(FAIL_BAD_FILE_NAME, NotInCurrentFolderReason(text));
}

[[noreturn]] void FailOn(int errnoValue, const std::string& name) {
  Fail(FailureForErrno(errnoValue), CannotUseFileReason(name, std::strerror(errnoValue)));
}

// Refuses what is not a plain file: reading a named pipe or a device would
// wait or never end, and replacing one would put a file in its place.
void RefuseUnlessPlainFile(const struct stat& status, const std::string& name) {
  if (S_ISREG(status.st_mode)) return;
  const char* what = S_ISDIR(status.st_mode)    ? "a folder"
                     : S_ISFIFO(status.st_mode) ? "a named pipe"
                     : S_ISSOCK(status.st_mode) ? "a socket"
                                                : "a device";
  Fail(FAIL_ACCESS_DENIED, NotAFileReason(what, name));
}

}  // namespace

std::string ReadExchangeFile(const fs::path& folder, std::string_view name, std::size_t maxBytes) {
  const std::string text(name);
  RefuseFolderPartOf(text);
  const fs::path path = folder / FindNameIgnoringCase(folder, text);
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) Fail(FAIL_FILE_NOT_FOUND, FileFailureReason(FAIL_FILE_NOT_FOUND, FileKind(0), text));
    FailOn(errno, text);
  }
  RefuseUnlessPlainFile(status, text);
  // Not blocking: should the name have become a pipe since, the open does not wait.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.IsOpen()) FailOn(errno, text);
  if (::fstat(fd.Get(), &status) != 0) FailOn(errno, text);
  RefuseUnlessPlainFile(status, text);
  const auto size = static_cast<std::size_t>(status.st_size);
  if (size > maxBytes) Fail(FAIL_ILLEGAL_VALUE, FileTooLargeReason(text, size, maxBytes));
  // Read straight into the string, and never past the bound: a file that
  // grows while it is read is refused alike.
  std::string bytes(maxBytes < size + 1 ? maxBytes + 1 : size + 1, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (filled > maxBytes) Fail(FAIL_ILLEGAL_VALUE, FileTooLargeReason(text, filled, maxBytes));
      bytes.resize(std::min(maxBytes + 1, 2 * filled));
    }
    const ssize_t n = ::read(fd.Get(), bytes.data() + filled, bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailOn(errno, text);
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  bytes.resize(filled);
  return bytes;
}

void WriteExchangeFile(const fs::path& folder, std::string_view name, std::string_view bytes) {
  const std::string text(name);
  RefuseFolderPartOf(text);
  const fs::path path = folder / text;
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    RefuseUnlessPlainFile(status, text);
    // A file without write permission is one its owner keeps as it is (even
    // from the superuser, whom the operating system would let through).
    if (::access(path.c_str(), W_OK) != 0 || (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
      Fail(FAIL_ACCESS_DENIED, ReadOnlyFileReason(text));
  }
  ReplaceWholeFile(path, bytes);
}

}  // namespace kwz
