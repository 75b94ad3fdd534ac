/*
 * Checks who owns a descriptor and when it is closed, by asking the system about the raw number
 * and not just the wrapper. The raw number is kept aside for that, and nothing may be opened
 * between a close and its check, since the system could hand the same number out again.
 */
#include "platform/base/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace kwz {
namespace {

int OpenNull() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

// Only EBADF means the number is not open; any other failure still counts as open.
bool IsOpenInTheProcess(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

TEST(FileDescriptor, IsClosedWhenItsOwnerIsDone) {
  const int raw = OpenNull();
  ASSERT_GE(raw, 0);
  {
    const FileDescriptor fd(raw);
    EXPECT_TRUE(fd.IsOpen());
    EXPECT_EQ(fd.Get(), raw);
    EXPECT_TRUE(IsOpenInTheProcess(raw));
  }
  EXPECT_FALSE(IsOpenInTheProcess(raw));
}

TEST(FileDescriptor, AMoveHandsItOverAndItIsClosedOnce) {
  const int first = OpenNull();
  const int second = OpenNull();
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  FileDescriptor a(first);
  FileDescriptor b(std::move(a));
  EXPECT_FALSE(a.IsOpen());
  EXPECT_EQ(a.Close(), 0) << "the moved-from one closed the descriptor again";
  EXPECT_TRUE(IsOpenInTheProcess(first));
  FileDescriptor c(second);
  // Assignment has two descriptors to handle, so both raw numbers are checked afterwards.
  c = std::move(b);  // the one c held is closed, the moved one kept
  EXPECT_FALSE(IsOpenInTheProcess(second));
  EXPECT_TRUE(IsOpenInTheProcess(first));
  EXPECT_EQ(c.Get(), first);
  EXPECT_EQ(c.Close(), 0);
  EXPECT_FALSE(c.IsOpen());
  EXPECT_FALSE(IsOpenInTheProcess(first));
}

TEST(FileDescriptor, ReleaseGivesItUpOpen) {
  const int raw = OpenNull();
  ASSERT_GE(raw, 0);
  {
    FileDescriptor fd(raw);
    EXPECT_EQ(fd.Release(), raw);
    EXPECT_FALSE(fd.IsOpen());
  }
  // The wrapper is gone by now, so closing the descriptor falls to the test.
  EXPECT_TRUE(IsOpenInTheProcess(raw));
  ::close(raw);
}

TEST(FileDescriptor, CloseSaysWhyItFailed) {
  FileDescriptor bad(1'000'000);  // no process has a descriptor of that number
  EXPECT_EQ(bad.Close(), EBADF);
  // A failed close still leaves the wrapper empty.
  EXPECT_FALSE(bad.IsOpen());
}

}  // namespace
}  // namespace kwz
