#pragma once
// The paper of the test paper: the environment's PAPERSIZE when it names a
// paper, else the system's paper setting (as the PDF printer reads it).
#include <string>

#include "platform/print/pdf_printer.h"

namespace kwz {

// `environmentValue` is PAPERSIZE's value (null when unset): "letter" or "a4"
// in any case chooses the paper; anything else leaves it to `settingFile`.
PaperSize ChoosePaper(const char* environmentValue, const std::string& settingFile = kSystemPaperSetting);

// ChoosePaper of this process's environment.
PaperSize PaperOfThisSystem();

}  // namespace kwz
