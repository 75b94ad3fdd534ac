#pragma once
#include "editor/editor_state.h"
#include <string>

#include "kernel/context.h"
#include "platform/base/key_codes.h"

namespace kwz {

// The question editor (the E choice): asks for the bank, shows one record
// at a time as ten fields and writes each record back when the teacher
// leaves it with a function key.
void RunQuestionEditor(Context& c);

// Loads e.currentRecord (held to 1..capacity), paints it and sets editing
// back to field 1. The edit loop goes on with that field afterwards.
void LoadRecord(Context& c, EditorState& e);

// Shows field k (1 to 10) display-only, or lets the teacher edit it and
// returns the key that ended the edit (KEY_ENTER when only displayed).
KeyCode RunRecordField(Context& c, EditorState& e, int k, bool displayOnly);

// The keys that leave a record (Enter and the arrows move between fields);
// the search entry ends on any of them.
std::string RecordMoveKeys();

// The edit loop from e.currentField; returns after F10 and Y. F7 and F8
// change the bank through its undo file, under the lock the caller holds.
void EditRecords(Context& c, EditorState& e);

}  // namespace kwz
