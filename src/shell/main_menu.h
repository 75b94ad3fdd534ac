#pragma once
#include "kernel/context.h"

namespace kwz {

// Start-up, then the main menu over and over until Q. Failures of the
// activities arrive here and go to OnRunTimeError.
void RunMenuLoop(Context& c);

// Draws the menu, reads keys until a choice and runs it. Returns false for Q.
bool MainMenu(Context& c);

}  // namespace kwz
