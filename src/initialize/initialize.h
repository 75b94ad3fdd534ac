#pragma once
#include "kernel/context.h"

namespace kwz {

// Initialize a question bank (the I choice).
void RunInitialize(Context& c);

}  // namespace kwz
