#pragma once
// Field input state that lives for the whole run.
namespace kwz {

// The last values given to PlaceCursor; all 0 at program start.
struct CursorMemory {
  int row = 0;
  int column = 0;
  int visible = 0;
  int firstScanLine = 0;
  int lastScanLine = 0;
};

struct FieldInputState {
  bool overwriteMode = false;  // only Insert toggles it, in any field
  CursorMemory cursor;
};

}  // namespace kwz
