#pragma once
#include "kernel/context.h"

namespace kwz {

// The one handler of run-time failures. A missing file (53) is passed over;
// every other failure is shown on row 24 until the space bar, after which
// every open file is closed and the caller shows the main menu again.
void OnRunTimeError(Context& c, int failureNumber);

}  // namespace kwz
