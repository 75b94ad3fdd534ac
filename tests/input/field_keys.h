#pragma once
// Helpers for field tests: key scripts mixing typed text and named keys, and
// a recorder of the field's state after every redraw.
#include <string>
#include <vector>

#include "input/field_editor_internal.h"
#include "platform/cp437.h"
#include "platform/key_codes.h"

namespace kwz::test {

// One piece of a key script: a UTF-8 text typed key by key, or one key.
struct KeyPiece {
  KeyPiece(const char* utf8) {
    for (char ch : Utf8ToCp437(utf8)) keys.push_back(static_cast<unsigned char>(ch));
  }
  KeyPiece(KeyCode key) : keys{key} {}
  std::vector<KeyCode> keys;
};

inline std::vector<KeyCode> Keys(std::initializer_list<KeyPiece> pieces) {
  std::vector<KeyCode> out;
  for (const KeyPiece& p : pieces) out.insert(out.end(), p.keys.begin(), p.keys.end());
  return out;
}

struct RecordedStep {
  KeyCode key;
  std::string text;
  int cursor;
  int lastPosition;
  int firstShown;
  bool firstKey;
  bool endWarned;
};

// Records every step of the EditField calls made while it lives.
class StepRecorder {
 public:
  StepRecorder() {
    internal::SetFieldObserver([this](const internal::FieldStep& s) {
      steps.push_back({s.key, s.text, s.cursor, s.lastPosition, s.firstShown, s.firstKey, s.endWarned});
      if (onStep) onStep(steps.back());
    });
  }
  ~StepRecorder() { internal::SetFieldObserver({}); }
  StepRecorder(const StepRecorder&) = delete;
  StepRecorder& operator=(const StepRecorder&) = delete;

  std::vector<RecordedStep> steps;
  std::function<void(const RecordedStep&)> onStep;
};

}  // namespace kwz::test
