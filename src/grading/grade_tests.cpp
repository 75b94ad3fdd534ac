#include "grading/grade_tests.h"

#include <string>
#include <string_view>

#include "app/console_entry.h"
#include "app/directory_list.h"
#include "app/number_text.h"
#include "app/screen_toolkit.h"
#include "grading/answer_key_file.h"
#include "grading/sheet_layout.h"
#include "kernel/help_keyboard.h"
#include "kernel/where_pages_went.h"
#include "input/prompt_field.h"
#include "platform/printer.h"
#include "platform/screen.h"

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

void ShowMessage(Context& c, std::string_view text) {
  c.screen.Locate(kMessageRow, 1);
  c.screen.Write(text);
}

// The X marks of one side of one sheet as one print job: two empty lines
// pass over the name line and the title, then each row on the line where
// the sheet has it.
void PrintMarks(Context& c, int side) {
  Printer& p = c.printer;
  p.EndLine();
  p.EndLine();
  const int first = side == 1 ? 0 : kQuestionsPerSide;
  for (int r = 1; r <= kRowsPerSide; ++r) {
    std::string line;
    for (int group = 0; group < kColumnGroups; ++group) {
      PadToColumn(line, kCellColumns[group]);
      line += c.sheets.sheetCell[first + r + group * kRowsPerSide];
    }
    p.Print(line);
    p.EndLine();
    p.EndLine();
  }
  p.EndJob();
  ShowWherePagesWent(c, kWherePagesWentRow);
}

void CheckSide(Context& c, int side, int testsToCheck) {
  for (int sheet = 1; sheet <= testsToCheck; ++sheet) {
    ShowMessage(c, side == 1 ? kCheckingSide1 : kCheckingSide2);
    PrintMarks(c, side);
    // Also after the last sheet: the teacher takes it out of the printer.
    ShowMessage(c, kInsertNext);
    WaitAnyKey(c);
  }
}

}  // namespace

void GradeTests(Context& c) {
  Screen& s = c.screen;
  const std::string fieldExits = ExitKeyList({KEY_ENTER, KEY_ESC});
  for (;;) {
    s.Clear();
    DetectDisplay(c);
    s.Write("Booklet #'s already on file...");
    s.NewLine();
    ShowDirectoryList(c, "X?.ANS");

    std::string booklet;
    bool changed = false;
    KeyCode exitKey = KEY_NONE;
    {
      HelpTopicScope help(c, HelpTopic::GradingBooklet);
      PromptField(c, 2, 3, "1234567890", 12, 1, ATTR_PROMPT, ATTR_FIELD, fieldExits, FIELD_KEEP_TEXT,
                  "What is the booklet # ? (ESC to return to MENU) ", booklet, changed, exitKey);
    }
    c.setup.bookletNumber = booklet;
    if (exitKey == KEY_ESC) return;

    ReadAnswerKey(c);

    std::string count;
    {
      HelpTopicScope help(c, HelpTopic::GradingCount);
      PromptField(c, 2, 3, "1234567890", 14, 1, ATTR_PROMPT, ATTR_FIELD, fieldExits, FIELD_KEEP_TEXT,
                  "How many tests of booklet # " + booklet + " do you have to check ? ", count, changed, exitKey);
    }
    // Esc at the count counts like Enter; an empty count is 0.
    const int testsToCheck = ToWholeNumber(NumberAtStart(count));

    HelpTopicScope help(c, HelpTopic::GradingSheets);
    CheckSide(c, 1, testsToCheck);
    if (c.sheets.keyLineCount > kQuestionsPerSide) {
      ShowMessage(c, kFlipTests);
      WaitAnyKey(c);
      CheckSide(c, 2, testsToCheck);
    }
  }
}

}  // namespace kwz
