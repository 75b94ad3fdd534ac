#include "assembly/test_assembly.h"

namespace kwz {

void RunTestAssembly(Context&) {}

}  // namespace kwz
