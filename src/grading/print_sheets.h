#pragma once
#include <functional>
#include <string_view>

#include "booklet/booklet.h"
#include "grading/answer_key_file.h"
#include "grading/sheet_lines.h"
#include "kernel/context.h"
#include "platform/files/file_table.h"
#include "platform/print/printer.h"

namespace kwz {

// After a booklet was written: prints its teacher's key (writing the answer
// key file and the booklet's record on the way) and its student answer
// sheet, then the menu returns. A `notice` (UTF-8) is shown on row 25 of the
// first screen.
void PrintSheets(Context& c, const Booklet& booklet, std::string_view notice = {});

// One side of the teacher's key or the answer sheet, as one print job named
// for the booklet, from the sheet's cells (the key's or the student's).
// `deliver` hands the job over (the screen is shown first).
void PrintSide(Printer& printer, SheetKind kind, int side, const Booklet& booklet, const SheetCells& cells,
               const std::function<void()>& deliver);

}  // namespace kwz
