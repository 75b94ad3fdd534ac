#include "bank/initialize.h"

namespace kwz {

void RunInitialize(Context&) {}

}  // namespace kwz
