#include "grading/print_sheets.h"

#include <algorithm>
#include <string>

#include "app/console_entry.h"
#include "app/number_text.h"
#include "grading/answer_key_file.h"
#include "grading/sheet_layout.h"
#include "kernel/help_keyboard.h"
#include "kernel/where_pages_went.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/screen.h"

namespace kwz {
namespace {

enum class SheetKind { TeacherKey, AnswerSheet };

constexpr int kNameLineLength = 94;  // the title is centred over the name line
// Below "NOW PRINTING ANSWER SHEET...": where the pages went, when to a file.
constexpr int kWherePagesWentRow = 21;

std::string SheetTitle(const Context& c, SheetKind kind) {
  const std::string& heading = c.setup.testHeading;
  const std::string& booklet = c.setup.bookletNumber;
  if (kind == SheetKind::TeacherKey) return "TEACHER'S KEY FOR " + heading + " (BOOKLET #" + booklet + ")";
  return "ANSWER SHEET FOR " + heading + " ( BOOKLET #" + booklet + " )";
}

void PrintLine(Context& c, const std::string& line) {
  c.printer.Print(line);
  c.printer.EndLine();
}

void PrintTitle(Context& c, SheetKind kind) {
  const std::string title = SheetTitle(c, kind);
  const int column = TitleColumn(title.size());
  PrintLine(c, std::string(static_cast<std::size_t>(column - 1), ' ') + title);
}

// Lines 1 and 2 of a side: the teacher's key has its title and an empty
// line, the answer sheet the student's name line and then its title.
void PrintSideHeader(Context& c, SheetKind kind, int side) {
  if (kind == SheetKind::TeacherKey) {
    PrintTitle(c, kind);
    PrintLine(c, "");
    return;
  }
  if (side == 1)
    PrintLine(c, "NAME __________________________________________  DATE ____________  PERIOD ____________ (1 PT)");
  else
    PrintLine(c, "NAME ____________________________________________________  DATE ____________  PERIOD ____________");
  PrintTitle(c, kind);
}

// Rows 1 to 30 of a side, every number printed, each row followed by an empty line.
void PrintSideRows(Context& c, int side) {
  const int first = side == 1 ? 0 : kQuestionsPerSide;
  for (int r = 1; r <= kRowsPerSide; ++r) {
    std::string line;
    for (int group = 0; group < kColumnGroups; ++group) {
      const int q = first + r + group * kRowsPerSide;
      PadToColumn(line, kNumberColumns[group]);
      line += NumberText(q);
      PadToColumn(line, kCellColumns[group]);
      line += c.sheets.sheetCell[q];
    }
    PrintLine(c, line);
    PrintLine(c, "");
  }
}

void SetStudentCells(Context& c) {
  const int count = std::clamp(c.answers.questionCount, 0, kMaxQuestions);
  for (int n = 1; n <= kMaxQuestions; ++n)
    c.sheets.sheetCell[n] = n <= count ? StudentCell(c.answers.answerKey[n]) : std::string();
}

// One pass: false when the teacher declines the grading feature.
bool PrintPass(Context& c, SheetKind kind) {
  Screen& s = c.screen;
  HelpTopicScope printerHelp(c, HelpTopic::AssemblyPrinter);
  s.Clear();
  s.Locate(8, 1);
  s.Write("Do you plan to use the grading feature of this program ? ");
  s.NewLine();
  char answer = 'N';
  {
    HelpTopicScope help(c, HelpTopic::AssemblyGrading);
    answer = AskYesNo(c);
  }
  if (answer == 'N') {
    c.files.CloseAll();
    return false;
  }
  if (kind == SheetKind::AnswerSheet) {
    // The key's screen was cleared before it could be read: it is said here.
    ShowWherePagesWent(c, kWherePagesWentRow);
    s.Locate(12, 1);
    s.Write("Now calculating the student's choices...please wait...");
    SetStudentCells(c);
  }
  s.Locate(16, 1);
  s.Write("Printer in 12 cpi mode...tap the SPACEBAR...");
  s.NewLine();
  WaitForSpace(c);
  s.Locate(20, 1);
  s.Write("NOW PRINTING ANSWER SHEET...PLEASE WAIT...");

  PrintSideHeader(c, kind, 1);
  if (kind == SheetKind::TeacherKey) WriteAnswerKey(c);
  PrintSideRows(c, 1);
  // Each side is a job of its own: it is on paper before the teacher turns it.
  c.printer.EndJob();
  ShowWherePagesWent(c, kWherePagesWentRow);

  if (c.answers.questionCount > kQuestionsPerSide) {
    s.Locate(22, 1);
    s.Write("Adjust paper if necessary and tap any key...");
    WaitAnyKey(c);
    s.Locate(22, 1);
    s.Write(std::string(79, ' '));
    PrintSideHeader(c, kind, 2);
    PrintSideRows(c, 2);
    c.printer.EndJob();
    ShowWherePagesWent(c, kWherePagesWentRow);
  }
  c.files.CloseAll();
  return true;
}

}  // namespace

int TitleColumn(std::size_t titleLength) {
  const long column = RoundHalfEven((kNameLineLength - static_cast<double>(titleLength)) / 2);
  return static_cast<int>(std::max(column, 1L));
}

void PrintSheets(Context& c) {
  if (!PrintPass(c, SheetKind::TeacherKey)) return;
  PrintPass(c, SheetKind::AnswerSheet);
}

}  // namespace kwz
