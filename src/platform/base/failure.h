#pragma once
// A run-time failure: the one way errors travel. Every failing file, printer,
// entry or screen operation throws one of these; the menu loop hands it to
// OnRunTimeError, which reports the failureNumber and starts the menu over.
#include <exception>
#include <string>

namespace kwz {

// Failure numbers the program raises (the teacher sees the number on row 24).
enum FailureNumber : int {
  FAIL_ILLEGAL_VALUE = 5,
  FAIL_OUT_OF_MEMORY = 7,
  FAIL_PRINTER_TIMEOUT = 24,
  FAIL_OUT_OF_PAPER = 27,
  FAIL_FILE_NOT_FOUND = 53,
  FAIL_NOT_OPEN = 54,
  FAIL_ALREADY_OPEN = 55,
  FAIL_DEVICE_IO = 57,
  FAIL_DISK_FULL = 61,
  FAIL_PAST_END = 62,
  FAIL_BAD_RECORD_NUMBER = 63,
  FAIL_BAD_FILE_NAME = 64,
  FAIL_TOO_MANY_FILES = 67,
  FAIL_WRITE_PROTECTED = 70,
  FAIL_DISK_NOT_READY = 71,
  FAIL_MEDIA_ERROR = 72,
  FAIL_ACCESS_DENIED = 75,
  FAIL_PATH_NOT_FOUND = 76,
};

class Failure : public std::exception {
 public:
  explicit Failure(int number, std::string reason = {});
  int failureNumber;
  // What failed and on what, in plain words for the teacher (for example
  // "Folder not found: /home/me/tests/"); empty when nothing more is known.
  std::string reason;
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

[[noreturn]] void Fail(int failureNumber);
[[noreturn]] void Fail(int failureNumber, std::string reason);

// The failure number for an operating-system error code (errno).
int FailureForErrno(int errnoValue);

}  // namespace kwz
