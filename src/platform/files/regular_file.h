#pragma once
// A file opened by its own name, never through a symbolic link, and known by
// what it is (device, inode, owner, size): a bank's undo file and the bank
// file it would change are checked this way before one is applied to the
// other, and the checked descriptor is the one then read and written, so
// that what was looked at is what changes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/file_descriptor.h"

namespace kwz {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint32_t owner = 0;
  std::uint64_t size = 0;
  std::uint32_t permissions = 0;
};

class RegularFile {
 public:
  enum class Kind { Absent, Regular, Link, Other };
  enum class Access { Read, ReadWrite };

  // An error other than a missing name, a link or a file that is no plain
  // file (a folder, a device, a pipe) is its failure, with the reason.
  RegularFile(const std::filesystem::path& path, Access access);

  Kind What() const { return kind_; }
  const std::filesystem::path& Path() const { return path_; }
  // Of a Regular file, as it is now.
  FileIdentity Identity() const;
  std::string ReadAll() const;
  // Puts `bytes` at `offset` and cuts the file off after them, on the disk
  // before this returns.
  void PutBackTail(std::uint64_t offset, std::string_view bytes) const;
  // Removes the name, as long as it still leads to this file.
  void Remove() const;

 private:
  [[noreturn]] void FailWith(int errnoValue) const;

  std::filesystem::path path_;
  FileDescriptor fd_;
  Kind kind_ = Kind::Absent;
};

}  // namespace kwz
