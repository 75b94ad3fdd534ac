#pragma once
// The paper of the test paper: the environment's PAPERSIZE when it names a
// paper, else the system's paper setting (as the PDF printer reads it).
#include <string>

#include "platform/print/pdf_printer.h"

namespace kwz {

// The test paper's margins on every side of the page, in points (20 mm), in
// its PDF and in its OpenDocument text alike.
inline constexpr double kPaperMarginPoints = 56.69;

// ChoosePaper (platform/print) of this process's environment, as the PDF
// printer chooses it too.
PaperSize PaperOfThisSystem();

}  // namespace kwz
