#pragma once
#include "app/context.h"

namespace kwz {

// The question editor (the E choice).
void RunQuestionEditor(Context& c);

}  // namespace kwz
