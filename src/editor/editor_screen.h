#pragma once
// The fixed parts of the question editor's screen and its record header.
#include "kernel/context.h"

namespace kwz {

// The function-key line on row 25 and the framed hint box: drawn once per run.
void DrawEditorScreen(Context& c);
// "Record #" and the number, centred on row 2 over an erased header.
void ShowRecordHeader(Context& c, long recordNumber);

}  // namespace kwz
