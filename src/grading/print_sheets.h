#pragma once
#include <functional>

#include "grading/sheet_lines.h"
#include "kernel/context.h"
#include "kernel/program_state.h"
#include "platform/files/file_table.h"
#include "platform/print/printer.h"

namespace kwz {

// After a test was written: prints the teacher's key (writing the answer key
// file on the way) and the student answer sheet, then the menu returns.
// Files 1 and 2 are still open on entry; they are closed once the teacher
// has answered the grading question (N) or the first pass has printed.
void PrintSheets(Context& c);

// One side of the teacher's key or the answer sheet, as one print job named
// for the booklet, from the sheet cells (the student's cells for the answer
// sheet; side 1 of the key sets the key cells itself). Side 1 of the key
// writes the booklet's answer key file (file 3) on the way and closes it once
// the printer has taken the side, so a printer failure leaves the old one.
// `deliver` hands the job over (the screen is shown first).
void PrintSide(Printer& printer, FileTable& files, SheetKind kind, int side, const TestSetup& setup,
               const AnswerList& answers, SheetState& sheets, const std::function<void()>& deliver);

}  // namespace kwz
