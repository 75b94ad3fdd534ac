#pragma once
// A look inside one EditField call, for the tests that check its rules after
// every key. Production code never sets an observer.
#include <functional>
#include <string>

#include "platform/key_codes.h"

namespace kwz::internal {

struct FieldStep {
  KeyCode key;  // the key just handled (KEY_NONE for the first drawing)
  const std::string& text;
  int cursor;
  int lastPosition;
  int firstShown;
  bool firstKey;
  bool endWarned;
};

using FieldObserver = std::function<void(const FieldStep&)>;

// Called after each redraw of every EditField call while set; an empty one stops it.
void SetFieldObserver(FieldObserver observer);

}  // namespace kwz::internal
