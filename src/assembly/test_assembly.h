#pragma once
#include "app/context.h"

namespace kwz {

// Test assembly, then the printing of the key and the answer sheet (the P choice).
void RunTestAssembly(Context& c);

}  // namespace kwz
