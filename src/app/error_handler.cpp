#include "app/error_handler.h"

#include <string>

#include "app/console_entry.h"
#include "app/number_text.h"
#include "app/screen_toolkit.h"
#include "kernel/help_keyboard.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/screen.h"

namespace kwz {

void OnRunTimeError(Context& c, int failureNumber) {
  // The abandoned activity's files are closed so that the next one can open
  // its numbers again; files being replaced keep their old contents.
  c.files.AbandonAll();
  c.printer.Abandon();
  if (failureNumber == FAIL_FILE_NOT_FOUND) return;
  c.screen.Locate(24, 1);
  c.screen.SetColours(BLINK + COLOUR_YELLOW, COLOUR_BLACK);
  c.screen.Write("Handler caught run-time error" + NumberText(failureNumber) + "...press SPACEBAR to resume!");
  {
    HelpTopicScope help(c, HelpTopic::Failures);
    WaitForSpace(c);
  }
  c.screen.Locate(24, 1);
  c.screen.Write(std::string(79, ' '));
}

}  // namespace kwz
