#pragma once
// Everything an activity works with: the platform services and the state
// that outlives one activity (the program's module-level values).
#include <string>

#include "assembly/assembly_state.h"
#include "editor/search_state.h"
#include "grading/sheet_state.h"
#include "input/field_state.h"
#include "kernel/help_keyboard.h"
#include "platform/clock.h"
#include "platform/machine.h"

namespace kwz {

struct DisplayState {
  int screenSegment = 0;  // B800 hex colour, B000 hex monochrome
  bool colourDisplay = false;
};

struct Context {
  explicit Context(const Machine& machine)
      : help(machine.keyboard),
        screen(machine.screen),
        keyboard(help),
        bell(machine.bell),
        clock(machine.clock),
        printer(machine.printer),
        files(machine.files) {
    help.Attach(*this);
  }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // Every key is read through it, so that Alt-H opens the help everywhere.
  HelpKeyboard help;
  Screen& screen;
  Keyboard& keyboard;
  Bell& bell;
  Clock& clock;
  Printer& printer;
  FileTable& files;

  DisplayState display;
  FieldInputState field;
  std::string bankName;  // the last bank named by I, E or P
  SearchState search;
  TestSetup setup;
  Tallies tallies;
  AnswerList answers;
  SheetState sheets;
  RandomFractions random;
};

}  // namespace kwz
