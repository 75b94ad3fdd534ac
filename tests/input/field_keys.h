#pragma once
// Helpers for field tests: key scripts mixing typed text and named keys, and
// a step of a field editor as EditField takes it.
#include <vector>

#include "input/field_editor.h"
#include "platform/base/cp437.h"
#include "platform/base/key_codes.h"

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

// One key fed to the field and the field drawn, as EditField does after
// every key; the answer is Feed's.
inline KeyCode Step(FieldEditor& field, KeyCode key) {
  const KeyCode answer = field.Feed(key);
  field.Draw();
  return answer;
}

}  // namespace kwz::test
