#pragma once
// Keeps a second program off a question bank while this one uses it (two
// teachers on a shared folder, two terminals): an advisory lock on the
// bank's record file, <bankName>.FIL, held as long as the BankLock lives.
// Every program that writes a bank takes it first.
#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/base/file_descriptor.h"
#include "platform/files/regular_file.h"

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
  // Create, and the file made is first recorded: it is made under a
  // temporary name, `record` is given its identity (and may fail, leaving
  // nothing) and returns the file it wrote, if any, and only then does the
  // file take its name. So a record file is never there without its record;
  // the record goes again when another program makes the file meanwhile.
  BankLock(const std::filesystem::path& recordFile, const std::function<std::filesystem::path(const FileIdentity&)>& record);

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
  void Take(const std::filesystem::path& recordFile, Absent absent,
            const std::function<std::filesystem::path(const FileIdentity&)>& record);

  std::filesystem::path path_;
  FileDescriptor fd_;
  bool created_ = false;
};

}  // namespace kwz
