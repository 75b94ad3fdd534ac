#pragma once
// The file descriptors this process has open, to show that an operation
// closes every one it opened, on its failures too.
#include <filesystem>
#include <set>
#include <string>

namespace kwz::test {

inline std::set<std::string> OpenDescriptors() {
  std::set<std::string> open;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    open.insert(entry.path().filename().string());
  return open;
}

}  // namespace kwz::test
