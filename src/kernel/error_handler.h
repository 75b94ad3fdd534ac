#pragma once
#include <string_view>

#include "kernel/context.h"

namespace kwz {

// The one handler of run-time failures. A missing file (53) is passed over;
// every other failure is shown on row 24, with its reason in plain words
// (UTF-8; the meaning of the number when empty) on row 25, until the space
// bar, after which every open file is closed and the caller shows the main
// menu again.
void OnRunTimeError(Context& c, int failureNumber, std::string_view reason = {});
// The same report on rows 24 and 25 until the space bar, the rows then
// cleared, with the activity's files left as they are: for work the teacher
// can try again at once (F10 Y after room is made on a full disk).
void ShowRunTimeError(Context& c, int failureNumber, std::string_view reason = {});

}  // namespace kwz
