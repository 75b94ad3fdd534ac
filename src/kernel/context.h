#pragma once
// The handle of activities and dialogues: the machine's services and the
// state that outlives one activity. Functions below the dialogues take only
// the services and the state they use.
#include <string>

#include "kernel/program_state.h"
#include "platform/clock.h"
#include "platform/machine.h"

namespace kwz {

// The services are the Machine's own members (c.screen, c.files, ...): a
// Context is the Machine it was made from, plus the program's state.
struct Context : Machine {
  explicit Context(const Machine& machine) : Machine(machine) {}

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
