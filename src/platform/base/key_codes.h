#pragma once
// Key codes: a plain key is its character code (CP437), an extended key is
// 255 plus its PC scan code, and 255 itself means that no key is waiting.
namespace kwz {

using KeyCode = int;

constexpr KeyCode KEY_BACKSPACE = 8;
constexpr KeyCode KEY_TAB = 9;
constexpr KeyCode KEY_ENTER = 13;
constexpr KeyCode KEY_CLEAR = 25;  // Ctrl-Y
constexpr KeyCode KEY_ESC = 27;
constexpr KeyCode KEY_NONE = 255;

constexpr KeyCode EXTENDED_BASE = 255;
constexpr KeyCode Extended(int scanCode) { return EXTENDED_BASE + scanCode; }

constexpr KeyCode KEY_SHIFT_TAB = Extended(15);
constexpr KeyCode KEY_F1 = Extended(59);
constexpr KeyCode KEY_F2 = Extended(60);
constexpr KeyCode KEY_F3 = Extended(61);
constexpr KeyCode KEY_F4 = Extended(62);
constexpr KeyCode KEY_F5 = Extended(63);
constexpr KeyCode KEY_F6 = Extended(64);
constexpr KeyCode KEY_F7 = Extended(65);
constexpr KeyCode KEY_F8 = Extended(66);
constexpr KeyCode KEY_F9 = Extended(67);
constexpr KeyCode KEY_F10 = Extended(68);
constexpr KeyCode KEY_HOME = Extended(71);
constexpr KeyCode KEY_UP = Extended(72);
constexpr KeyCode KEY_PAGE_UP = Extended(73);
constexpr KeyCode KEY_LEFT = Extended(75);
constexpr KeyCode KEY_RIGHT = Extended(77);
constexpr KeyCode KEY_END = Extended(79);
constexpr KeyCode KEY_DOWN = Extended(80);
constexpr KeyCode KEY_PAGE_DOWN = Extended(81);
constexpr KeyCode KEY_INSERT = Extended(82);
constexpr KeyCode KEY_DELETE = Extended(83);
// PC Alt-letter scan codes, indexed from 'A'.
constexpr int kAltScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                   49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr KeyCode AltLetter(char upper) { return Extended(kAltScanCodes[upper - 'A']); }
constexpr KeyCode KEY_ALT_H = Extended(35);
// A key that reached the program but has no PC form (an unknown escape
// sequence, a control character's glyph). No field or menu accepts it.
constexpr KeyCode KEY_UNKNOWN = Extended(254);

constexpr bool IsExtendedKey(KeyCode k) { return k > EXTENDED_BASE; }

// A character typed that CP437 lacks (or has only a look-alike of, as the
// sharp s for beta), so that a CP437 text cannot store it as it is: refused
// like an unknown key everywhere (it is an extended key past every scan
// code), but a field can say which character it was.
constexpr KeyCode UNSTORABLE_BASE = 0x1000000;
constexpr KeyCode UnstorableKey(char32_t ch) { return UNSTORABLE_BASE + static_cast<KeyCode>(ch & 0x1FFFFF); }
constexpr bool IsUnstorableKey(KeyCode k) { return k >= UNSTORABLE_BASE; }
constexpr char32_t UnstorableCharacter(KeyCode k) { return static_cast<char32_t>(k - UNSTORABLE_BASE); }

}  // namespace kwz
