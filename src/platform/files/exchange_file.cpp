#include "platform/files/exchange_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/failure.h"
#include "platform/files/files.h"

namespace kwz {
namespace fs = std::filesystem;
namespace {

fs::path InFolder(const fs::path& folder, std::string_view name) {
  const std::string text(name);
  if (text.empty() || text == "." || text == ".." || text.find_first_of("/\\") != std::string::npos ||
      (text.size() >= 2 && text[1] == ':'))
    Fail(FAIL_BAD_FILE_NAME, "Not a file of the current folder: " + text);
  return folder / FindNameIgnoringCase(folder, text);
}

[[noreturn]] void FailOn(int errnoValue, const std::string& name) {
  Fail(FailureForErrno(errnoValue), "Cannot use the file " + name + ": " + std::strerror(errnoValue));
}

}  // namespace

std::string ReadExchangeFile(const fs::path& folder, std::string_view name) {
  const fs::path path = InFolder(folder, name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) Fail(FAIL_FILE_NOT_FOUND, "File not found: " + std::string(name));
    FailOn(errno, std::string(name));
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      ::close(fd);
      FailOn(e, std::string(name));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

void WriteExchangeFile(const fs::path& folder, std::string_view name, std::string_view bytes) {
  ReplaceWholeFile(InFolder(folder, name), bytes);
}

}  // namespace kwz
