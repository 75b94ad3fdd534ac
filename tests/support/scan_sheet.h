#pragma once
// The answer sheets the scan tests fill in and scan: the program's own sheet
// PDF of the pages of a sheet layout, and the bubbles found on them.
#include <filesystem>
#include <string>
#include <vector>

#include "sheets/sheet_layout.h"

namespace kwz::test {

// The pages as one PDF, as the sheet writer makes it.
void WriteSheetPdf(const std::vector<SheetPageLayout>& pages, const std::filesystem::path& pdf);

// The index in page.bubbles of question `question`'s bubble labelled `label`
// (an id digit: question 0, `cell` its column).
std::size_t BubbleOf(const SheetPageLayout& page, int question, const std::string& label, int cell = 0);

// A plan of `questions` questions of the letters given, unnamed (an id grid
// of six digits), on A4.
SheetPlan LettersPlan(const std::string& testName, const std::string& booklet, int questions,
                      const std::vector<std::string>& letters);

}  // namespace kwz::test
