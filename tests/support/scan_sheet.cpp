/*
 * Writes the pages of a layout as the PDF bytes AnswerSheetsPdf returns, and helps tests to find a
 * bubble and build a plan of letter questions.
 */
#include "support/scan_sheet.h"

#include <fstream>
#include <stdexcept>

#include "platform/paper/sheet_pdf.h"

namespace kwz::test {

void WriteSheetPdf(const std::vector<SheetPageLayout>& pages, const std::filesystem::path& pdf) {
  std::ofstream out(pdf, std::ios::binary);
  out << AnswerSheetsPdf({pages}, "answer sheet");
  // A failed open or write leaves the stream in a failed state, so this one check after flushing
  // covers them too.
  if (!out.flush()) throw std::runtime_error("cannot write " + pdf.string());
}

std::size_t BubbleOf(const SheetPageLayout& page, int question, const std::string& label, int cell) {
  for (std::size_t i = 0; i < page.bubbles.size(); ++i) {
    const SheetBubble& b = page.bubbles[i];
    if (b.question == question && b.label == label && b.cell == cell) return i;
  }
  throw std::out_of_range("no bubble " + label + " of question " + std::to_string(question));
}

SheetPlan LettersPlan(const std::string& testName, const std::string& booklet, int questions,
                      const std::vector<std::string>& letters) {
  SheetPlan plan;
  plan.testName = testName;
  plan.bookletNumber = booklet;
  // Numbers start at 1, since question 0 stands for the id digits.
  for (int q = 1; q <= questions; ++q) plan.questions.push_back({q, SheetAnswerKind::Letters, letters, 0});
  return plan;
}

}  // namespace kwz::test
