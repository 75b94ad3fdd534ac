#include "grading/print_sheets.h"

#include <string>
#include <vector>

#include "booklet/booklet_record.h"
#include "grading/answer_key_file.h"
#include "grading/print_job_names.h"
#include "grading/sheet_lines.h"
#include "kernel/console_entry.h"
#include "kernel/file_numbers.h"
#include "kernel/help_keyboard.h"
#include "kernel/number_text.h"
#include "kernel/where_pages_went.h"
#include "platform/base/cp437.h"
#include "platform/base/display.h"
#include "platform/base/failure_words.h"
#include "platform/base/screen.h"
#include "platform/files/file_table.h"
#include "platform/print/printer.h"

namespace kwz {
namespace {

// Below "NOW PRINTING ANSWER SHEET...": where the pages went, when to a file.
constexpr int kWherePagesWentRow = 21;
// The rows of the printing screen, one question or message each.
constexpr int kGradingQuestionRow = 8;
constexpr int kCalculatingRow = 12;
constexpr int kSpacebarRow = 16;
constexpr int kPrintingRow = 20;
constexpr int kAdjustPaperRow = 22;

void PrintLines(Printer& printer, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    printer.Print(line);
    printer.EndLine();
  }
}

// The teacher sees the screen of the print (not the one of the last key)
// while the job is on its way.
void DeliverJob(Display& view, Printer& printer) {
  view.Show();
  printer.EndJob();
}

// One pass: false when the teacher declines the grading feature.
bool PrintPass(Context& c, SheetKind kind, const Booklet& booklet, SheetState& sheets, std::string_view notice) {
  Screen& s = c.screen;
  HelpTopicScope printerHelp(c.help, HelpTopic::AssemblyPrinter);
  s.Clear();
  if (!notice.empty()) {
    s.Locate(kScreenRows, 1);
    s.Write(Utf8ToCp437(FitReason(notice)));
  }
  s.Locate(kGradingQuestionRow, 1);
  s.Write("Do you plan to use the grading feature of this program ? ");
  s.NewLine();
  char answer = 'N';
  {
    HelpTopicScope help(c.help, HelpTopic::AssemblyGrading);
    answer = AskYesNo(c.keyboard, c.bell);
  }
  if (answer == 'N') return false;
  if (kind == SheetKind::AnswerSheet) {
    // The key's screen was cleared before it could be read: it is said here.
    ShowWherePagesWent(c.screen, c.printer, kWherePagesWentRow);
    s.Locate(kCalculatingRow, 1);
    s.Write("Now calculating the student's choices...please wait...");
    sheets.sheetCell = StudentCells(AnswersOf(booklet));
  }
  s.Locate(kSpacebarRow, 1);
  s.Write("Printer in 12 cpi mode...tap the SPACEBAR...");
  s.NewLine();
  WaitForSpace(c.keyboard, c.bell);
  s.Locate(kPrintingRow, 1);
  s.Write("NOW PRINTING ANSWER SHEET...PLEASE WAIT...");

  auto deliver = [&c] { DeliverJob(c.view, c.printer); };
  const bool key = kind == SheetKind::TeacherKey;
  // The key file is written to its temporary before the first line goes to
  // the printer, so that a key file that cannot be kept stops the key
  // unprinted; it replaces the booklet's old one, with the booklet's record
  // beside it, only once the printer has taken the side.
  if (key) WriteAnswerKey(c.files, booklet.bookletNumber, AnswersOf(booklet), sheets);
  PrintSide(c.printer, kind, 1, booklet, sheets.sheetCell, deliver);
  if (key) {
    c.files.Close(FILE_ANSWER_KEY);
    WriteBookletRecord(c.files, booklet);
  }
  ShowWherePagesWent(c.screen, c.printer, kWherePagesWentRow);

  if (static_cast<int>(booklet.questions.size()) > kQuestionsPerSide) {
    s.Locate(kAdjustPaperRow, 1);
    s.Write("Adjust paper if necessary and tap any key...");
    WaitAnyKey(c.keyboard);
    s.Locate(kAdjustPaperRow, 1);
    s.Write(std::string(79, ' '));
    PrintSide(c.printer, kind, 2, booklet, sheets.sheetCell, deliver);
    ShowWherePagesWent(c.screen, c.printer, kWherePagesWentRow);
  }
  return true;
}

}  // namespace

void PrintSide(Printer& printer, SheetKind kind, int side, const Booklet& booklet, const SheetCells& cells,
               const std::function<void()>& deliver) {
  const bool key = kind == SheetKind::TeacherKey;
  const std::string& number = booklet.bookletNumber;
  // The side holds the bank's answers and the heading: read in the bank's page.
  struct PageOfTheSide {
    Printer& printer;
    ~PageOfTheSide() { printer.SetCodePage(CodePage::Cp437); }
  } pageOfTheSide{printer};
  printer.SetCodePage(booklet.codePage);
  printer.NameJob(SheetJobName(number, key, side), SheetJobTitle(number, key, side));
  PrintLines(printer, SideHeaderLines(kind, side, booklet.heading, number));
  PrintLines(printer, SideRowLines(side, cells));
  // Each side is a job of its own: it is on paper before the teacher turns it.
  deliver();
}

void PrintSheets(Context& c, const Booklet& booklet, std::string_view notice) {
  SheetState sheets;
  if (!PrintPass(c, SheetKind::TeacherKey, booklet, sheets, notice)) return;
  PrintPass(c, SheetKind::AnswerSheet, booklet, sheets, {});
}

}  // namespace kwz
