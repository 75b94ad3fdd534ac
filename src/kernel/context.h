#pragma once
// The handle of activities and dialogues: the machine's services and the
// state that outlives one activity. Functions below the dialogues take only
// the services and the state they use.
#include <string>

#include "kernel/help_keyboard.h"
#include "kernel/program_state.h"
#include "platform/base/clock.h"
#include "platform/base/machine.h"

namespace kwz {

// Every key is read through the help keyboard, so that Alt-H opens the help
// everywhere; it is built before the Machine that hands it out.
struct HelpKeys {
  explicit HelpKeys(Keyboard& keys) : help(keys) {}
  HelpKeyboard help;
};

// The services are the Machine's own members (c.screen, c.files, ...): a
// Context is the Machine it was made from, with the help keyboard as its
// keyboard, plus the program's state.
struct Context : HelpKeys, Machine {
  explicit Context(const Machine& machine)
      : HelpKeys(machine.keyboard),
        Machine{machine.screen, help, machine.bell, machine.clock, machine.printer, machine.files, machine.view} {
    help.Attach(*this);
  }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  DisplayState display;
  FieldInputState field;
  std::string bankName;  // the last bank named by I, E or P
  SearchState search;
  RandomFractions random;
};

}  // namespace kwz
