#include "grading/print_sheets.h"

#include "platform/files.h"

namespace kwz {

void PrintSheets(Context& c) { c.files.CloseAll(); }

}  // namespace kwz
