#pragma once
// Keeps a second program off a question bank while this one uses it (two
// teachers on a shared folder, two terminals): an advisory lock on the
// bank's record file, <bankName>.FIL, held as long as the BankLock lives.
// Every program that writes a bank takes it first.
#include <filesystem>
#include <string_view>

#include "platform/base/file_descriptor.h"

namespace kwz {

class BankLock {
 public:
  enum class Absent { Create, LockNothing };

  BankLock() = default;  // holds nothing
  // Locks `recordFile` at once; failure 75 with the reason when another
  // program holds it. A file that does not exist is created first, or with
  // LockNothing is left alone and nothing is held. On a file system that
  // keeps no locks the bank is used unlocked, as before there were any.
  BankLock(const std::filesystem::path& recordFile, Absent absent);

  BankLock(BankLock&& other) noexcept;
  BankLock& operator=(BankLock&& other) noexcept;

  bool Held() const { return fd_.IsOpen(); }
  // True when the record file did not exist and was created to be locked.
  bool Created() const { return created_; }
  void Release() { fd_.Discard(); }
  // Replaces the locked file with `bytes` as the file table replaces its
  // files (the old contents or the new, never a part): the new file is
  // locked before it takes the old one's name, and the lock goes over to it.
  void ReplaceFile(std::string_view bytes);

 private:
  std::filesystem::path path_;
  FileDescriptor fd_;
  bool created_ = false;
};

}  // namespace kwz
