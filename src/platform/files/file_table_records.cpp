/*
 * Reads and writes fixed-length records at places worked out from their numbers, in files kept in
 * the same open_ map as the sequential ones. OpenRandom sets the record length for as long as the
 * number stays open. Reads and writes carry their own position, so no call depends on where the
 * last one ended. PutRecord hands its bytes only to the operating system; a caller that needs them
 * on the disk must call Sync afterwards.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "platform/base/file_descriptor.h"
#include "platform/files/file_failure.h"
#include "platform/files/file_table.h"

// The file table's random-access files: fixed-length records by number.
namespace kwz {
namespace fs = std::filesystem;

void FileTable::OpenRandom(int number, std::string_view name, int recordLength) {
  CheckFree(number, name);
  // Checked before the file is opened, so that a bad length creates nothing.
  if (recordLength < 1) Fail(FAIL_ILLEGAL_VALUE);
  fs::path path = PathFor(number, name);
  FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.IsOpen()) {
    NoteCreated(path);
  } else if (errno == EEXIST) {
    // Opened without O_TRUNC, so the existing records stay; nor is the file noted as created.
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
  // Records count from 1: with a length of 128, record 3 begins at 2 * 128 = 256.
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
  // Makes exactly one record: longer bytes are cut, shorter ones filled with code 0, so nothing of
  // the old record shows through. With a length of 8, "ABC" gets five zeros.
  std::string buffer(bytes.substr(0, static_cast<std::size_t>(file.recordLength)));
  buffer.resize(static_cast<std::size_t>(file.recordLength), '\0');
  // A record beyond the end leaves a gap that the system reads back as zeros, matching what
  // GetRecord gives past the end.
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
  // Keeps only what was really read, so a file that shrank after Length gives no false zeros at
  // the end.
  bytes.resize(done);
  return bytes;
}

void FileTable::Sync(int number) {
  OpenFile& file = Opened(number, Mode::Random);
  // Through the steps, so that a test sees the sync and where it falls.
  if (steps_.Sync(file.fd.Get()) != 0) FailOn(errno, number, file.finalPath);
}


}  // namespace kwz
