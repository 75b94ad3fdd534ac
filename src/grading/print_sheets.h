#pragma once
#include <functional>

#include "booklet/booklet.h"
#include "grading/answer_key_file.h"
#include "grading/sheet_lines.h"
#include "kernel/context.h"
#include "platform/files/file_table.h"
#include "platform/print/printer.h"

namespace kwz {

// After a booklet was written: prints its teacher's key (writing the answer
// key file and the booklet's record on the way) and its student answer
// sheet, then the menu returns.
void PrintSheets(Context& c, const Booklet& booklet);

// One side of the teacher's key or the answer sheet, as one print job named
// for the booklet, from the sheet cells (the student's cells for the answer
// sheet; side 1 of the key sets the key cells itself). Side 1 of the key
// writes the booklet's answer key file (file 3) on the way and closes it once
// the printer has taken the side, so a printer failure leaves the old one;
// the booklet's record is written beside it then.
// `deliver` hands the job over (the screen is shown first).
void PrintSide(Printer& printer, FileTable& files, SheetKind kind, int side, const Booklet& booklet,
               SheetState& sheets, const std::function<void()>& deliver);

}  // namespace kwz
