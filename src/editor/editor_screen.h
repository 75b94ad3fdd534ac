#pragma once
// The fixed parts of the question editor's screen and its record header.
#include "kernel/program_state.h"
#include "platform/base/screen.h"

namespace kwz {

// Rows of the editor's screen: the record header, the quit question, the
// search and go-to entries and their messages share row 2; the function-key
// line is row 25, where the question of F7 stands while it is asked.
constexpr int kEditorMessageRow = 2;
constexpr int kFunctionKeyRow = 25;

// The function-key line on row 25 and the framed hint box: drawn once per run.
void DrawEditorScreen(Screen& s, DisplayState& display);
// The function-key line alone, in the normal colours afterwards.
void DrawFunctionKeyLine(Screen& s);
// "Record #" and the number, centred on row 2 over an erased header.
void ShowRecordHeader(Screen& s, long recordNumber);

}  // namespace kwz
