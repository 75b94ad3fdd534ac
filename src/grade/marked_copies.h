#pragma once
// Each student's marked copy: the pages of their sheet as scanned, with an X
// over each correct answer (where G prints its X), a ring round each wrong
// mark, doubtful marks ringed in their own colour, and the score at the top.
#include <string>
#include <vector>

#include "grade/scan_pages.h"
#include "marking/page_read.h"
#include "marking/sheet_marks.h"
#include "platform/paper/marked_pdf.h"

namespace kwz {

struct MarkedCopy {
  std::vector<MarkedPage> pages;
  std::string heading;      // "Ann Ek (301), booklet 2: 13 of 15 points (86.7%)"
  bool fromLayout = false;  // a page's scan could not be read again: drawn from its layout
};

MarkedCopy MarkedCopyOf(const StudentMarks& student, const std::vector<PageRead>& reads, ScanPages& scans);

// "301 Ann Ek.pdf": the id and the name, with what a file name cannot hold made "_".
std::string MarkedCopyName(const StudentMarks& student);

}  // namespace kwz
