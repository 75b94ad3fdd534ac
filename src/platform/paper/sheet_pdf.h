#pragma once
// Scannable answer sheets as a PDF: each page as sheets/sheet_layout lays it
// out, with solid corner marks, the QR code of its text (libqrencode, error
// correction M), bubbles outlined in mid grey with their letter in light grey
// at the centre, and every number, letter and name as real, searchable text.
#include <string>
#include <vector>

#include "sheets/sheet_layout.h"

namespace kwz {

// One answer sheet: its pages in order.
using SheetPages = std::vector<SheetPageLayout>;

// The PDF's bytes: every page of every sheet, in order, titled `title`.
// Failure 57 (with the reason) when cairo or the QR encoder cannot make it.
std::string AnswerSheetsPdf(const std::vector<SheetPages>& sheets, const std::string& title);

}  // namespace kwz
