#pragma once
#include "platform/base/key_codes.h"

namespace kwz {

// The keyboard as the program sees it: keys already decoded into KeyCodes.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The waiting key, or KEY_NONE at once when none waits. Never blocks.
  virtual KeyCode PollKey() = 0;
  // Blocks until a key arrives (the screen is shown first); never KEY_NONE.
  virtual KeyCode WaitKey() = 0;
};

}  // namespace kwz
