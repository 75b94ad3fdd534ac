#pragma once
// The PDF printer's pages, drawn with cairo: each character at its printer
// column, the text real and searchable. The drawing is part of the paper
// module (src/modules/paper_module.cpp), so that cairo is mapped only when a
// page is printed to PDF: PdfPrinter calls it through KWIZ_MODULE_CALL.
#include <string>
#include <vector>

#include "platform/files/replacement_steps.h"
#include "platform/print/pdf_printer.h"

namespace kwz {

// A printer's column (12 an inch) and line (6 an inch), in points.
inline constexpr double kPdfPointsPerInch = 72.0;
inline constexpr double kPdfColumnWidth = kPdfPointsPerInch / PageLayout::kCharactersPerInch;
inline constexpr double kPdfLineHeight = kPdfPointsPerInch / PageLayout::kLinesPerInch;

// Writes the pages of `lines` (a job's lines, without their line ends) as a
// PDF of `paper` titled `title` to the open file `fd` through `steps`, each
// page framed by PageFrameOf; an empty text when that worked, else what went
// wrong.
std::string DrawPrinterPdf(ReplacementSteps& steps, int fd, const std::vector<std::u32string>& lines, PaperSize paper,
                           const std::string& title);

}  // namespace kwz
