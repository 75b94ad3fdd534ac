#pragma once
// The test paper as an OpenDocument text for a word processor (LibreOffice,
// Word): the heading and the booklet as the page header, "Page N of M" in
// the footer, the name, date and class line first, part titles as headings,
// each question a paragraph kept with its choices and its answer room (empty
// lines), the choices indented. Packed with libzip; the same document always
// gives the same bytes.
#include <string>

#include "platform/paper/paper_document.h"
#include "platform/paper/paper_size.h"

namespace kwz {

inline constexpr const char* kOdtMimeType = "application/vnd.oasis.opendocument.text";

// The .odt file's bytes. Failure 57 (with the reason) when it cannot be packed.
std::string PaperOdt(const PaperDocument& document, PaperSize paper);

// Text as XML character data: & < > " ' escaped, and every blank after the
// first of a run (and a blank at the start) kept as <text:s/>, since
// OpenDocument collapses blanks.
std::string OdtText(const std::string& utf8);

}  // namespace kwz
