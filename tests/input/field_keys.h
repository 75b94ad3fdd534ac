#pragma once
// Helpers for field tests: key scripts mixing typed text and named keys, a
// step of a field editor as EditField takes it, and the few things a field
// works with, without the rest of the program.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "input/field_editor.h"
#include "kernel/program_state.h"
#include "platform/base/cp437.h"
#include "platform/base/key_codes.h"
#include "platform/base/screen.h"
#include "support/test_rig.h"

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

// A field's surroundings: a screen, a script of keys, a bell that counts and
// the field input's memory, as they stand at program start.
struct FieldBench {
  FieldSurroundings Around() { return FieldSurroundings{screen, bell, input, colourDisplay}; }
  FieldAnswer Edit(const FieldSpec& spec, std::string text) { return EditField(keyboard, Around(), spec, text); }

  FieldBench& Type(std::string_view utf8) {
    keyboard.Type(utf8);
    return *this;
  }
  FieldBench& Press(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys) keyboard.Add(k);
    return *this;
  }
  FieldBench& Press(KeyCode key) { return Press({key}); }
  std::string Row(int row) const { return screen.RowText(row); }

  Screen screen;
  ScriptedKeyboard keyboard;
  CountingBell bell;
  FieldInputState input;
  bool colourDisplay = false;
};

}  // namespace kwz::test
