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

namespace {

// The PC keys of the final letters of Esc [ and Esc O sequences.
KeyCode FromFinalLetter(char32_t final) {
  switch (final) {
    case 'A': return KEY_UP;
    case 'B': return KEY_DOWN;
    case 'C': return KEY_RIGHT;
    case 'D': return KEY_LEFT;
    case 'H': return KEY_HOME;
    case 'F': return KEY_END;
    case 'P': return KEY_F1;
    case 'Q': return KEY_F2;
    case 'R': return KEY_F3;
    case 'S': return KEY_F4;
    default: return KEY_UNKNOWN;
  }
}

// The PC keys of Esc [ n ~: the VT220's editing keys (Find, Insert Here,
// Remove, Select, Prev, Next) as the PC's, rxvt's Home and End, and the
// function keys (11 to 15 for F1 to F5 where a terminal sends them so).
KeyCode FromTildeNumber(int n) {
  switch (n) {
    case 1:
    case 7: return KEY_HOME;
    case 2: return KEY_INSERT;
    case 3: return KEY_DELETE;
    case 4:
    case 8: return KEY_END;
    case 5: return KEY_PAGE_UP;
    case 6: return KEY_PAGE_DOWN;
    case 23: return Extended(133);  // F11
    case 24: return Extended(134);  // F12
    default: break;
  }
  if (n >= 11 && n <= 15) return KEY_F1 + (n - 11);
  if (n >= 17 && n <= 21) return KEY_F6 + (n - 17);
  return KEY_UNKNOWN;
}

// Shifted F1 to F10 have PC codes of their own; other keys with Shift, Ctrl
// or Alt held (a modifier after ";") have none here.
KeyCode WithModifier(KeyCode key, int modifier) {
  constexpr int kUnmodified = 1;
  constexpr int kShift = 2;
  constexpr int kShiftedF1 = 84;
  if (modifier == kUnmodified) return key;
  if (modifier == kShift && key >= KEY_F1 && key <= KEY_F10) return Extended(kShiftedF1 + (key - KEY_F1));
  return KEY_UNKNOWN;
}

// "n" or "n;m" with n and m of at most three digits; false for anything else.
bool ReadParameters(const std::string& text, int& number, int& modifier) {
  number = -1;
  modifier = 1;
  int* into = &number;
  int digits = 0;
  for (char c : text) {
    if (c == ';' && into == &number) {
      if (digits == 0) number = 1;  // "; m" stands for "1;m"
      into = &modifier;
      *into = 0;
      digits = 0;
    } else if (c >= '0' && c <= '9' && digits < 3) {
      *into = (digits == 0 ? 0 : *into * 10) + (c - '0');
      ++digits;
    } else {
      return false;
    }
  }
  return into == &number || digits > 0;
}

}  // namespace

KeyCode KeyDecoder::FromSequence(State kind, const std::string& parameters, char32_t final) {
  if (kind == State::LinuxF) return final >= 'A' && final <= 'E' ? KEY_F1 + static_cast<int>(final - 'A') : KEY_UNKNOWN;
  if (kind == State::Ss3) return FromFinalLetter(final);
  if (final == 'Z' && parameters.empty()) return KEY_SHIFT_TAB;
  int number = 0;
  int modifier = 1;
  if (!ReadParameters(parameters, number, modifier)) return KEY_UNKNOWN;
  if (final == '~') return number < 0 ? KEY_UNKNOWN : WithModifier(FromTildeNumber(number), modifier);
  // Esc [ A, or Esc [ 1 ; m A with a modifier.
  if (number != -1 && number != 1) return KEY_UNKNOWN;
  return WithModifier(FromFinalLetter(final), modifier);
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
  if (code < 0) {
    // Typographic quotes, dashes and the ellipsis (typed, or pasted from a
    // word processor) are typed as what CP437 has for them; any other
    // character it lacks is a key that says which character it was.
    const std::string_view lookAlike = Cp437LookAlike(ch);
    for (char c : lookAlike) Emit(static_cast<unsigned char>(c));
    if (lookAlike.empty()) Emit(UnstorableKey(ch));
    return;
  }
  // A look-alike (beta for the sharp s) is the character itself, which a
  // field of another code page may hold; a CP437 field takes its look-alike.
  if (Cp437ToUnicode(static_cast<std::uint8_t>(code)) != ch) {
    Emit(UnstorableKey(ch));
    return;
  }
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
    case State::LinuxF:
      if (state_ == State::Csi && ch == '[' && parameters_.empty()) {
        state_ = State::LinuxF;
        return;
      }
      // Parameter and intermediate bytes go on; a final byte ends the
      // sequence: a key when it is one of the known ones, else one key
      // that nobody accepts.
      if (state_ == State::Csi && ch >= 0x20 && ch <= 0x3F) {
        // No key has more; a longer run is kept short and marked as none.
        constexpr std::size_t kLongestParameters = 16;
        if (parameters_.size() < kLongestParameters) {
          parameters_ += static_cast<char>(ch);
        } else {
          parameters_.back() = '?';
        }
        return;
      }
      if (ch >= 0x40 && ch <= 0x7E) {
        const State kind = state_;
        state_ = State::Idle;
        Emit(FromSequence(kind, parameters_, ch));
        parameters_.clear();
        return;
      }
      parameters_.clear();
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
    parameters_.clear();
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
    case State::LinuxF:
      Emit(KEY_UNKNOWN);
      break;
  }
  state_ = State::Idle;
  parameters_.clear();
}

}  // namespace kwz
