#pragma once
// The two record moves that ask the teacher something on row 2: searching
// the bank for a text (F3) and going to a record by number (F6).
#include "editor/editor_state.h"
#include "kernel/context.h"

namespace kwz {

// Shows the next record from the resume point that holds the text
// (any case), or tells " NOT FOUND!" and shows the record again.
void RunSearch(Context& c, EditorState& e);
// Shows the record whose number the teacher types (empty or 0: record 1).
void RunGoTo(Context& c, EditorState& e);

}  // namespace kwz
