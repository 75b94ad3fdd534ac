#pragma once
// The helper programs beside kwizomatic, as git runs its git-* helpers:
// kwizomatic-grade holds what reads scans (OpenCV, poppler), which the menu
// and the other tools never map.
#include <string>
#include <vector>

namespace kwz {

// Runs the helper `name` in place of this process with `arguments` (its
// arguments after its name): the one beside this program (/proc/self/exe),
// else the first on PATH. Returns only when it cannot be run, with failure
// 53 and the reason.
[[noreturn]] void RunHelperInstead(const std::string& name, const std::vector<std::string>& arguments);

}  // namespace kwz
