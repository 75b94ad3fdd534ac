#pragma once
// Turns what the terminal's keyboard reader delivers (a character, or a key
// code for a key the terminal description names) into the PC key codes the
// program compares with. An Esc may start an Alt-letter or an escape
// sequence, so the decoder can ask for more input within the escape delay.
// Where the terminal description has no entry for a key (TERM=vt100 names
// no F5 to F10), the sequence arrives as characters and is decoded here as
// xterm, the VT220 and the Linux console send it.
// Pure: no terminal is touched, so every sequence can be fed in a test.
#include <cstdint>
#include <deque>
#include <string>

#include "platform/base/key_codes.h"

namespace kwz {

class KeyDecoder {
 public:
  // A character (wget_wch returned OK). Controls come as their code (Enter 13 or 10, Del 127).
  void FeedCharacter(char32_t ch);
  // A key code (wget_wch returned KEY_CODE_YES): KEY_F(1), KEY_UP, KEY_BACKSPACE ...
  void FeedKeyCode(int cursesKey);
  // Nothing more arrived within the escape delay.
  void Timeout();

  // True when the input so far may continue (an Esc, a part of a sequence):
  // the reader should wait the escape delay for more, then call Timeout.
  bool NeedsMore() const { return state_ != State::Idle; }
  // Decoded keys, oldest first.
  bool HasKey() const { return !keys_.empty(); }
  KeyCode TakeKey();

  // The PC key code of a curses key code (KEY_UNKNOWN for keys with no PC form).
  static KeyCode FromCursesKey(int cursesKey);

 private:
  // Csi: after Esc [; LinuxF: after the Linux console's Esc [ [ (F1 to F5).
  enum class State { Idle, Escape, Csi, Ss3, LinuxF };
  void Emit(KeyCode key) { keys_.push_back(key); }
  void Plain(char32_t ch);
  // A whole sequence the terminal description did not name, as xterm, the
  // VT220 and the Linux console send it: the key, or KEY_UNKNOWN.
  static KeyCode FromSequence(State kind, const std::string& parameters, char32_t final);

  State state_ = State::Idle;
  std::string parameters_;  // the parameter bytes of the open sequence
  std::deque<KeyCode> keys_;
};

}  // namespace kwz
