#pragma once
// Reads made by hand, as the scan reader would hand them over: the marks a
// student made on a booklet's sheet, page by page.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "answer_sheets/booklet_sheet_plan.h"
#include "marking/page_read.h"
#include "sheets/sheet_layout.h"

namespace kwz::test {

// The marks of one page: question -> the labels filled ("B"; "C?" for a
// doubtful C; "10" a points bubble), and the id filled in the grid of an
// unnamed sheet.
struct HandMarks {
  std::map<int, std::vector<std::string>> answers;
  std::string gridId;
};

// Page `page` of `booklet`'s sheet, named for `id` (or unnamed when it is
// empty, with a grid of `idDigits`), read from `scan` page `scanPage`.
inline PageRead HandRead(const Booklet& booklet, const std::string& id, int page, const HandMarks& marks,
                         const std::string& scan = "scan.pdf", int scanPage = 1, int idDigits = 6) {
  std::optional<SheetStudent> student;
  if (!id.empty()) student = SheetStudent{id, "whoever"};
  // A run of several booklets names each booklet's record with its number after the test's name.
  std::string test = booklet.testName;
  const std::string& number = booklet.bookletNumber;
  if (!number.empty() && test.size() > number.size() && test.compare(test.size() - number.size(), number.size(), number) == 0)
    test.resize(test.size() - number.size());
  const std::vector<SheetPageLayout> pages = LayOutSheet(SheetPlanOf(booklet, test, student, idDigits));
  const SheetPageLayout& layout = pages.at(static_cast<std::size_t>(page - 1));
  PageRead read;
  read.scan = scan;
  read.scanPage = scanPage;
  read.code = *ParseSheetCode(layout.codeText);
  read.scanWidth = 1240;
  read.scanHeight = 1754;
  read.toScan = {5.9, 0, 0, 0, 5.9, 0, 0, 0, 1};
  for (const SheetBubble& b : layout.bubbles) {
    BubbleRead r;
    if (b.role == BubbleRole::IdDigit) {
      if (b.cell < static_cast<int>(marks.gridId.size()) && marks.gridId[static_cast<std::size_t>(b.cell)] == b.label[0])
        r.state = MarkState::Filled;
    } else {
      const auto found = marks.answers.find(b.question);
      if (found != marks.answers.end()) {
        for (const std::string& token : found->second) {
          if (token == b.label) r.state = MarkState::Filled;
          if (token == b.label + "?") {
            r.state = MarkState::Doubtful;
            r.why = "faint";
          }
        }
      }
    }
    read.bubbles.push_back(r);
  }
  return read;
}

}  // namespace kwz::test
