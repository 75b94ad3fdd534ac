#pragma once
// An open file descriptor that is closed once, when its owner is done with
// it, on every path out (a failure unwinding, an early return). Where the
// outcome of the close matters (a file that must reach the disk) the owner
// calls Close and acts on its result; otherwise the destructor closes it.
namespace kwz {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  // Closes it now: 0, or the errno of a close that failed. An interrupted
  // close has closed the descriptor all the same (Linux) and counts as done.
  // Closing one that is not open does nothing and gives 0.
  // Its result must be looked at: a close can be where a write is found to
  // have failed.
  [[nodiscard]] int Close() noexcept;
  // Closes it where the outcome cannot matter: a file only read, or one
  // given up after a failure.
  void Discard() noexcept;
  // Gives the descriptor up without closing it.
  int Release() noexcept;

 private:
  int fd_ = -1;
};

}  // namespace kwz
