#pragma once
// Everything an activity works with: the platform services and the state
// that outlives one activity (the program's module-level values).
#include <string>

#include "assembly/assembly_state.h"
#include "editor/search_state.h"
#include "grading/sheet_state.h"
#include "input/field_state.h"
#include "platform/clock.h"
#include "platform/machine.h"

namespace kwz {

struct DisplayState {
  bool colourDisplay = false;  // video mode below 7; chooses the field cursor's scan lines
};

struct Context {
  explicit Context(const Machine& machine)
      : screen(machine.screen),
        keyboard(machine.keyboard),
        bell(machine.bell),
        clock(machine.clock),
        printer(machine.printer),
        files(machine.files) {}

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
