#pragma once
// The platform services every activity reaches the outside world through.
#include "platform/base/display.h"

namespace kwz {

class Screen;
class Keyboard;
class Bell;
class Clock;
class Printer;
class FileTable;

struct Machine {
  Screen& screen;
  Keyboard& keyboard;
  Bell& bell;
  Clock& clock;
  Printer& printer;
  FileTable& files;
  Display& view = NoDisplay();  // where the screen is seen
};

}  // namespace kwz
