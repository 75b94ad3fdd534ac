#pragma once
// The scan tests' answer sheet while the sheet writer is not there: the
// pages of the sheet layout drawn with cairo in the physical form the reader
// relies on (black corner marks, the QR code, grey bubbles with their letters
// in light grey, the texts and boxes).
#include <filesystem>
#include <string>
#include <vector>

#include "sheets/sheet_layout.h"

namespace kwz::test {

// The pages as one PDF.
void WriteSheetPdf(const std::vector<SheetPageLayout>& pages, const std::filesystem::path& pdf);

// The index in page.bubbles of question `question`'s bubble labelled `label`
// (an id digit: question 0, `cell` its column).
std::size_t BubbleOf(const SheetPageLayout& page, int question, const std::string& label, int cell = 0);

// A plan of `questions` questions of the letters given, unnamed (an id grid
// of six digits), on A4.
SheetPlan LettersPlan(const std::string& testName, const std::string& booklet, int questions,
                      const std::vector<std::string>& letters);

}  // namespace kwz::test
