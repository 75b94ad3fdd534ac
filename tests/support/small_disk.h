#pragma once
// A disk that really fills: a small tmpfs mounted over a test's folder while
// a SmallDisk lives, so that the write that runs out of room fails in the
// kernel as on a full disk. Mounting needs the superuser; a test asks
// Mounted() and skips with Reason() otherwise.
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace kwz::test {

class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& folder, std::size_t bytes) : folder_(folder) {
    if (::geteuid() != 0) {
      reason_ = "mounting a small disk needs the superuser";
      return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      reason_ = std::string("a small disk could not be mounted: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Reason() const { return reason_; }

  // Takes every byte left with the file `name`, which Free() removes again.
  void Fill(const std::string& name = "filler") {
    filler_ = folder_ / name;
    std::ofstream out(filler_, std::ios::binary);
    const std::string block(4096, 'f');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
    // The last part of a block still fits one byte at a time.
    out.clear();
    while (out.put('f') && out.flush()) {
    }
  }
  void Free() {
    std::error_code ec;
    std::filesystem::remove(filler_, ec);
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path filler_;
  bool mounted_ = false;
  std::string reason_;
};

}  // namespace kwz::test
