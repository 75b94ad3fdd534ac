#pragma once
// A folder the program writes into (the marked copies of a test's sheets).
#include <filesystem>

namespace kwz {

// Makes `folder` unless it is there; the failure of its system error (76,
// 75, 61...) with the folder in the reason when it cannot be made.
void MakeFolder(const std::filesystem::path& folder);

}  // namespace kwz
