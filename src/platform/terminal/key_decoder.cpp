#include "platform/terminal/key_decoder.h"

#include "platform/base/cp437.h"
#include "platform/terminal/terminal_curses.h"

namespace kwz {

KeyCode KeyDecoder::TakeKey() {
  if (keys_.empty()) return KEY_NONE;
  KeyCode key = keys_.front();
  keys_.pop_front();
  return key;
}

KeyCode KeyDecoder::FromCursesKey(int k) {
  if (k >= KEY_F(1) && k <= KEY_F(10)) return KEY_F1 + (k - KEY_F(1));
  if (k == KEY_F(11)) return Extended(133);
  if (k == KEY_F(12)) return Extended(134);
  // Shifted F1 to F10 as the terminal reports them (F13 to F22).
  if (k >= KEY_F(13) && k <= KEY_F(22)) return Extended(84 + (k - KEY_F(13)));
  switch (k) {
    case curses_key::kBackspace: return KEY_BACKSPACE;
    case curses_key::kEnter: return KEY_ENTER;
    case curses_key::kUp: return KEY_UP;
    case curses_key::kDown: return KEY_DOWN;
    case curses_key::kLeft: return KEY_LEFT;
    case curses_key::kRight: return KEY_RIGHT;
    case curses_key::kHome:
    case KEY_A1:
    case KEY_FIND: return KEY_HOME;
    case curses_key::kEnd:
    case KEY_C1:
    case KEY_SELECT: return KEY_END;
    case KEY_PPAGE:
    case KEY_A3: return KEY_PAGE_UP;
    case KEY_NPAGE:
    case KEY_C3: return KEY_PAGE_DOWN;
    case KEY_IC: return KEY_INSERT;
    case KEY_DC: return KEY_DELETE;
    case KEY_BTAB: return KEY_SHIFT_TAB;
    default: return KEY_UNKNOWN;
  }
}

void KeyDecoder::Plain(char32_t ch) {
  switch (ch) {
    case 27:
      state_ = State::Escape;
      return;
    case 8:
    case 127:
      Emit(KEY_BACKSPACE);
      return;
    case 10:
    case 13:
      Emit(KEY_ENTER);
      return;
    case 0:  // Ctrl-Space: the PC gives it no plain character code
      Emit(KEY_UNKNOWN);
      return;
    default:
      break;
  }
  if (ch < 32) {
    Emit(static_cast<KeyCode>(ch));  // Tab, Ctrl-Y and the other control keys
    return;
  }
  int code = UnicodeToCp437(ch);
  // 255 is the code of "no key waiting": the non-breaking space reads as no
  // key at all and is passed over, without an alert.
  if (code == KEY_NONE) return;
  // The glyphs CP437 shows for the control codes are typed text, so they do
  // not become control keys (the arrow of 25 would clear a field).
  Emit(code < 32 ? KEY_UNKNOWN : code);
}

void KeyDecoder::FeedCharacter(char32_t ch) {
  switch (state_) {
    case State::Idle:
      Plain(ch);
      return;
    case State::Escape:
      state_ = State::Idle;
      if (ch == '[') {
        state_ = State::Csi;
      } else if (ch == 'O') {
        state_ = State::Ss3;
      } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) {
        Emit(AltLetter(UpperAscii(static_cast<char>(ch))));
      } else if (ch == 27) {
        Emit(KEY_ESC);  // the first Esc stands alone; the second may start something
        state_ = State::Escape;
      } else {
        Emit(KEY_UNKNOWN);  // Alt with a key the program has no code for
      }
      return;
    case State::Csi:
    case State::Ss3:
      // Parameter and intermediate bytes go on; a final byte ends the
      // sequence. Whatever it was, it is one key that nobody accepts.
      if (state_ == State::Csi && ch >= 0x20 && ch <= 0x3F) return;
      if (ch >= 0x40 && ch <= 0x7E) {
        state_ = State::Idle;
        Emit(KEY_UNKNOWN);
        return;
      }
      // Not part of a sequence: the broken sequence is one unknown key and
      // this character starts afresh.
      state_ = State::Idle;
      Emit(KEY_UNKNOWN);
      Plain(ch);
      return;
  }
}

void KeyDecoder::FeedKeyCode(int cursesKey) {
  if (state_ == State::Escape) {
    state_ = State::Idle;
    Emit(KEY_UNKNOWN);  // Alt with an extended key
    return;
  }
  if (state_ != State::Idle) {
    state_ = State::Idle;
    Emit(KEY_UNKNOWN);
  }
  Emit(FromCursesKey(cursesKey));
}

void KeyDecoder::Timeout() {
  switch (state_) {
    case State::Idle:
      return;
    case State::Escape:
      Emit(KEY_ESC);
      break;
    case State::Ss3:
      Emit(AltLetter('O'));  // Esc O and nothing after it: Alt-Shift-O
      break;
    case State::Csi:
      Emit(KEY_UNKNOWN);
      break;
  }
  state_ = State::Idle;
}

}  // namespace kwz
