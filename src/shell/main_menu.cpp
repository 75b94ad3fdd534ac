/*
 * Runs the top level of the full-screen program: it draws the menu, waits for one of five keys,
 * runs the matching activity and starts again. The activities share one Context, which carries the
 * screen, keyboard, files, help and printer. MainMenu makes one pass and its result tells
 * RunMenuLoop whether to go on. A Failure or bad_alloc thrown during a pass is caught in the loop
 * and handed to OnRunTimeError.
 */
#include "shell/main_menu.h"

#include <new>

#include "initialize/initialize.h"
#include "editor/question_editor.h"
#include "grading/grade_tests.h"
#include "grading/sheet_lines.h"
#include "help/help_words.h"
#include "kernel/console_entry.h"
#include "kernel/error_handler.h"
#include "kernel/help_keyboard.h"
#include "kernel/screen_toolkit.h"
#include "platform/base/failure.h"
#include "platform/files/file_table.h"
#include "platform/print/printer.h"
#include "platform/base/screen.h"
#include "shell/print_choice.h"

namespace kwz {
namespace {

// Where the menu stands: the title, the first choice, the column of the
// choices, the red frame around them, and the farewell row.
constexpr int kTitleRow = 5;
constexpr int kFirstChoiceRow = 8;
constexpr int kChoiceColumn = 20;
constexpr int kFrameTop = 3;
constexpr int kFrameLeft = 15;
constexpr int kFrameBottom = 22;
constexpr int kFrameRight = 65;
constexpr int kFarewellRow = 23;

void DrawMenu(Screen& s) {
  HighlightOff(s);
  s.Clear();
  s.Locate(kTitleRow, kChoiceColumn);
  s.SetCursorVisible(false);
  s.Write("        KWIZOMATIC Version 1.0");
  s.NewLine();
  s.Locate(kFirstChoiceRow, 1);
  struct Line {
    const char* highlighted;
    const char* normal;
    int lineEnds;
  };
  static constexpr Line kLines[] = {
      {"<I>", "nitialize a Test file.", 2},
      {"<E>", "dit or add questions.", 2},
      {"<P>", "rint (Test to an ASCII disk file)", 1},
      {"", "        (Teacher's answer key to LPT1)", 1},
      {"", "        (Student answer sheet to LPT1).", 2},
      {"<G>", "rade tests.", 2},
      {"<Q>", "uit!", 2},
  };
  // lineEnds is the number of rows to go down after an entry. From row 8 the keyed choices fall on
  // rows 8, 10, 12, 16 and 18, and the help line on row 20, inside the frame that ends on row 22.
  for (const Line& line : kLines) {
    s.MoveToColumn(kChoiceColumn);
    HighlightOn(s);
    s.Write(line.highlighted);
    HighlightOff(s);
    s.Write(line.normal);
    for (int i = 0; i < line.lineEnds; ++i) s.NewLine();
  }
  s.MoveToColumn(kChoiceColumn);
  HighlightOn(s);
  s.Write("Alt-H is your on line HELP hot key");
  s.NewLine();
  HighlightOff(s);
  DrawFrame(s, COLOUR_RED, COLOUR_BLACK, kFrameTop, kFrameLeft, kFrameBottom, kFrameRight);
  HighlightOff(s);
}

}  // namespace

bool MainMenu(Context& c) {
  DrawMenu(c.screen);
  bool menuKeyValid = true;
  char key = '\0';
  {
    // The block ends before the switch, so this help topic's scope is closed when an activity
    // starts.
    HelpTopicScope help(c.help, HelpTopic::MainMenu);
    for (;;) {
      if (!menuKeyValid) Alert(c.bell);
      key = ReadKeyChar(c.keyboard);
      menuKeyValid = key != '\0' && std::string_view("IEPGQ").find(key) != std::string_view::npos;
      if (menuKeyValid) break;
    }
  }
  switch (key) {
    case 'Q':
      c.screen.Locate(kFarewellRow, 1);
      c.screen.Write("Program terminated...");
      c.screen.NewLine();
      c.files.CloseAll();
      return false;
    case 'I':
      RunInitialize(c);
      break;
    case 'E':
      RunQuestionEditor(c);
      break;
    case 'P':
      RunPrintChoice(c);
      break;
    case 'G':
      GradeTests(c);
      break;
  }
  // Reached only when an activity returns normally: Q returns earlier, and a thrown failure skips
  // this call on its way to RunMenuLoop.
  c.files.KeepCreatedFiles();
  return true;
}

void RunMenuLoop(Context& c) {
  // Row 25 belongs to the program (there is no function-key label line here).
  c.printer.SetWidth(kPrinterWidth);
  // Alt-H shows the program's own words from here on.
  c.help.UseBook(ProgramHelpBook());
  // The try stands inside the loop, so once OnRunTimeError returns the menu is drawn afresh.
  for (;;) {
    try {
      if (!MainMenu(c)) return;
    } catch (const Failure& failure) {
      OnRunTimeError(c, failure.failureNumber, failure.reason);
    } catch (const std::bad_alloc&) {
      OnRunTimeError(c, FAIL_OUT_OF_MEMORY);
    }
  }
}

}  // namespace kwz
