#pragma once
// The line that tells the teacher where printed pages went when they went to
// a file rather than to a print queue (LPT1.PRN, or the file named by
// KWIZOMATIC_PRINTER).
#include <string>
#include <string_view>

#include "platform/base/screen.h"
#include "platform/print/printer.h"

namespace kwz {

// "Printed to the file: " and the path, cut to fit one row.
std::string WherePagesWentText(std::string_view path);
// After a job: on `row`, from column 1, when the last job went to a file;
// nothing when it went to a print queue. The cursor and colours are kept.
void ShowWherePagesWent(Screen& s, const Printer& printer, int row);

}  // namespace kwz
