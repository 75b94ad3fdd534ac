#pragma once
// The failure of an operating-system error on a file, with what failed on
// what in plain words: the one way the files folder reports an errno.
#include <filesystem>

namespace kwz {

// The failure of `errnoValue` on the file of `fileNumber` (0 for one outside
// the file numbers) at `path`.
[[noreturn]] void FailOn(int errnoValue, int fileNumber, const std::filesystem::path& path);

}  // namespace kwz
