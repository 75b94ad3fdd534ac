#include "grading/grade_tests.h"

#include <string>
#include <string_view>

#include "grading/answer_key_file.h"
#include "grading/print_job_names.h"
#include "grading/sheet_lines.h"
#include "input/prompt_field.h"
#include "kernel/console_entry.h"
#include "kernel/directory_list.h"
#include "kernel/help_keyboard.h"
#include "kernel/number_text.h"
#include "kernel/screen_toolkit.h"
#include "kernel/where_pages_went.h"
#include "platform/print/printer.h"
#include "platform/base/screen.h"

namespace kwz {
namespace {

// The row-16 messages are all written over one another, so each is long
// enough to cover the longest one before it.
constexpr std::string_view kCheckingSide1 = "Now checking side 1...please wait...                    ";
constexpr std::string_view kCheckingSide2 = "Now checking side 2...please wait...                    ";
constexpr std::string_view kInsertNext = "Insert next test in printer and press any key...        ";
constexpr std::string_view kFlipTests = "Flip the tests to side 2 and press any key when ready...   ";
static_assert(kCheckingSide1.size() == 56 && kCheckingSide2.size() == 56 && kInsertNext.size() == 56);
static_assert(kFlipTests.size() == 59);

constexpr int kMessageRow = 16;
constexpr int kWherePagesWentRow = 17;  // under the message, when the marks went to a file

void ShowMessage(Screen& s, std::string_view text) {
  s.Locate(kMessageRow, 1);
  s.Write(text);
}

// The X marks of one side of one sheet as one print job.
void PrintMarks(Context& c, const SheetState& sheets, int side) {
  for (const std::string& line : MarkLines(side, sheets.sheetCell)) {
    c.printer.Print(line);
    c.printer.EndLine();
  }
  c.view.Show();  // the count typed and "Now checking...", while the sheet prints
  c.printer.EndJob();
  ShowWherePagesWent(c.screen, c.printer, kWherePagesWentRow);
}

void CheckSide(Context& c, const std::string& booklet, const SheetState& sheets, int side, int testsToCheck) {
  for (int sheet = 1; sheet <= testsToCheck; ++sheet) {
    ShowMessage(c.screen, side == 1 ? kCheckingSide1 : kCheckingSide2);
    c.printer.NameJob(MarksJobName(booklet, sheet, side), MarksJobTitle(booklet, sheet, side));
    PrintMarks(c, sheets, side);
    // Also after the last sheet: the teacher takes it out of the printer.
    ShowMessage(c.screen, kInsertNext);
    WaitAnyKey(c.keyboard);
  }
}

}  // namespace

void GradeTests(Context& c) {
  Screen& s = c.screen;
  // The booklet number and the number of tests: two digits, ended by Enter or Esc.
  auto numberField = [](int row) {
    return FieldSpec{.row = row,
                     .column = 1,
                     .width = 3,
                     .maxLength = 2,
                     .allowed = "1234567890",
                     .exitKeys = ExitKeyList({KEY_ENTER, KEY_ESC}),
                     .flags = FIELD_KEEP_TEXT};
  };
  for (;;) {
    s.Clear();
    DetectDisplay(c.screen, c.display);
    s.Write("Booklet #'s already on file...");
    s.NewLine();
    ShowDirectoryList(c.screen, c.files, "X?.ANS");

    const FieldAnswer booklet =
        PromptField(c, HelpTopic::GradingBooklet, numberField(12), "What is the booklet # ? (ESC to return to MENU) ");
    if (booklet.exitKey == KEY_ESC) return;

    SheetState sheets;
    ReadAnswerKey(c.files, booklet.text, sheets);

    // Esc at the count counts like Enter; an empty count is 0.
    const FieldAnswer count = PromptField(c, HelpTopic::GradingCount, numberField(14),
                                          "How many tests of booklet # " + booklet.text + " do you have to check ? ");
    const int testsToCheck = ToWholeNumber(NumberAtStart(count.text));

    HelpTopicScope help(c.help, HelpTopic::GradingSheets);
    CheckSide(c, booklet.text, sheets, 1, testsToCheck);
    if (sheets.keyLineCount > kQuestionsPerSide) {
      ShowMessage(c.screen, kFlipTests);
      WaitAnyKey(c.keyboard);
      CheckSide(c, booklet.text, sheets, 2, testsToCheck);
    }
  }
}

}  // namespace kwz
