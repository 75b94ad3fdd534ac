#include "kernel/error_handler.h"

#include <string>

#include "kernel/console_entry.h"
#include "kernel/help_keyboard.h"
#include "kernel/number_text.h"
#include "kernel/screen_toolkit.h"
#include "platform/base/cp437.h"
#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "platform/files/file_table.h"
#include "platform/print/printer.h"
#include "platform/base/screen.h"

namespace kwz {
namespace {

constexpr int kHandlerRow = 24;  // "Handler caught run-time error..."
constexpr int kReasonRow = 25;
constexpr std::size_t kReasonRowLength = 79;

// Row 25, under the failure's number: what failed and on what, steady
// yellow. The colours and the cursor of the row-24 message are kept.
void ShowReason(Screen& s, std::string_view reasonUtf8) {
  const int row = s.Row();
  const int column = s.Column();
  const int foreground = s.Foreground();
  const int background = s.Background();
  s.SetColours(COLOUR_YELLOW, COLOUR_BLACK);  // the border is not changed
  s.Locate(kReasonRow, 1);
  std::string line = FitReason(Utf8ToCp437(reasonUtf8), kReasonRowLength);
  line.resize(kReasonRowLength, ' ');
  s.Write(line);
  s.SetColours(foreground, background);
  s.Locate(row, column);
}

}  // namespace

void OnRunTimeError(Context& c, int failureNumber, std::string_view reason) {
  // The abandoned activity's files are closed so that the next one can open
  // its numbers again; files being replaced keep their old contents.
  c.files.AbandonAll();
  c.printer.Abandon();
  if (failureNumber == FAIL_FILE_NOT_FOUND) return;
  ShowRunTimeError(c, failureNumber, reason);
}

void ShowRunTimeError(Context& c, int failureNumber, std::string_view reason) {
  Screen& s = c.screen;
  s.Locate(kHandlerRow, 1);
  s.SetColours(BLINK + COLOUR_YELLOW, COLOUR_BLACK);
  s.Write("Handler caught run-time error" + NumberText(failureNumber) + "...press SPACEBAR to resume!");
  ShowReason(s, reason.empty() ? FailureMeaning(failureNumber) : reason);
  {
    HelpTopicScope help(c.help, HelpTopic::Failures);
    WaitForSpace(c.keyboard, c.bell);
  }
  s.Locate(kHandlerRow, 1);
  s.Write(std::string(kReasonRowLength, ' '));
  s.Locate(kReasonRow, 1);
  s.Write(std::string(kReasonRowLength, ' '));
}

}  // namespace kwz
