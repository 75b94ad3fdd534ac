#pragma once
// The test paper as a PDF for handing out: the heading and the booklet at the
// top of every page, "Page N of M" at the foot, a name, date and class line on
// the first page, and every block kept whole on one page (a part heading
// together with its first question). The text is laid out by Pango in the
// system's sans-serif font (with fallback for every character) and stays
// searchable text.
#include <string>

#include "platform/paper/paper_document.h"
#include "platform/paper/paper_size.h"

namespace kwz {

// The PDF's bytes. Failure 57 (with the reason) when cairo cannot make it.
std::string PaperPdf(const PaperDocument& document, PaperSize paper);

}  // namespace kwz
