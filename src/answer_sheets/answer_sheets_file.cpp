/*
 * Turns a test's booklets and an optional class list into one PDF. Sheets are first planned, then
 * each plan is laid out as pages, and the whole set is rendered and written in one go. The output
 * path is worked out separately and handed to the writer by its caller.
 */
#include "answer_sheets/answer_sheets_file.h"

#include "answer_sheets/booklet_sheet_plan.h"
#include "platform/base/cp437.h"
#include "platform/files/file_replacement.h"
#include "platform/paper/sheet_pdf.h"
#include "sheets/sheet_layout.h"
#include "platform/base/module_loader.h"

namespace kwz {

// With 3 booklets, places 0 to 3 give 0, 1, 2, 0. Zero booklets gives 0 instead of dividing by
// zero, but that 0 is no valid index.
std::size_t BookletOfStudent(std::size_t place, std::size_t booklets) { return booklets == 0 ? 0 : place % booklets; }

std::vector<SheetPlan> AnswerSheetPlans(const std::string& testName, const std::vector<Booklet>& booklets,
                                        const ClassList* classList) {
  std::vector<SheetPlan> plans;
  // Keeps the indexing below in range, so no booklets means no sheets even with a class list.
  if (booklets.empty()) return plans;
  const int digits = IdDigitsFor(classList);
  if (classList != nullptr) {
    for (std::size_t i = 0; i < classList->students.size(); ++i) {
      const ClassStudent& s = classList->students[i];
      plans.push_back(SheetPlanOf(booklets[BookletOfStudent(i, booklets.size())], testName, SheetStudent{s.id, s.name}, digits));
    }
  }
  // 5 students and 2 booklets make 7 plans: booklets 0, 1, 0, 1, 0, then the unnamed 0, 1.
  for (const Booklet& booklet : booklets) plans.push_back(SheetPlanOf(booklet, testName, std::nullopt, digits));
  return plans;
}

std::string AnswerSheetsFileName(const std::string& testName) { return Cp437ToUtf8(testName) + "-sheets.pdf"; }

std::filesystem::path AnswerSheetsPath(const FileTable& files, std::string_view folderText,
                                       const std::string& testName) {
  // The folder as the test paper's is found; the name is no DOS name, so it goes on after.
  return files.ResolveIn(folderText, testName + ".PDF").parent_path() / AnswerSheetsFileName(testName);
}

void WriteAnswerSheets(const std::filesystem::path& path, const std::string& testName,
                       const std::vector<Booklet>& booklets, const ClassList* classList) {
  std::vector<SheetPages> sheets;
  for (const SheetPlan& plan : AnswerSheetPlans(testName, booklets, classList)) sheets.push_back(LayOutSheet(plan));
  const std::string title = "Answer sheets of " + Cp437ToUtf8(testName);
  // The PDF is rendered before the replacement starts, so an exception while rendering leaves an
  // older file untouched.
  ReplaceWholeFile(path, KWIZ_MODULE_CALL("paper", AnswerSheetsPdf)(sheets, title));
}

}  // namespace kwz
