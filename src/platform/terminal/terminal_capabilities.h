#pragma once
// What the display needs to know of the terminal, as its terminfo entry
// describes it: the control strings (parameterised strings are kept in
// terminfo's own notation and expanded when used) and a few flags. Read
// once from the terminal description when the program starts; the tests
// fill one in from a recorded entry.
#include <string>

namespace kwz {

struct TerminalCapabilities {
  // Cursor movement.
  std::string cursorAddress;   // cup (row, column from 0)
  std::string columnAddress;   // hpa
  std::string rowAddress;      // vpa
  std::string cursorRight;     // cuf (n)
  std::string cursorLeft;      // cub (n)
  std::string cursorUp;        // cuu (n)
  std::string cursorDown;      // cud (n)
  std::string cursorRight1;    // cuf1
  std::string cursorLeft1;     // cub1
  std::string cursorUp1;       // cuu1
  std::string cursorDown1;     // cud1
  std::string carriageReturn;  // cr

  // Colours and attributes.
  int colours = 0;                  // colors; 0 when the terminal has none
  std::string setForeground;        // setaf: ANSI colour numbers
  std::string setBackground;        // setab
  std::string setForegroundPc;      // setf: PC colour numbers (blue 1, red 4)
  std::string setBackgroundPc;      // setb
  std::string bold;                 // bold
  std::string blink;                // blink
  std::string reverse;              // rev
  std::string exitAttributes;       // sgr0: the only way back to plain text

  // The cursor.
  std::string hideCursor;         // civis
  std::string showCursor;         // cnorm
  std::string veryVisibleCursor;  // cvvis
  std::string setCursorShape;     // Ss (DECSCUSR style: 2 block, 4 underline)
  std::string resetCursorShape;   // Se

  // The screen and the keypad.
  std::string enterFullScreen;  // smcup: the alternate screen
  std::string exitFullScreen;   // rmcup
  std::string clearScreen;      // clear (also homes the cursor)
  std::string keypadOn;         // smkx
  std::string keypadOff;        // rmkx
  std::string insertCharacter;   // ich1
  std::string insertCharacters;  // ich (n): the row's later cells move right
  std::string deleteCharacter;   // dch1
  std::string deleteCharacters;  // dch (n): the row's later cells move left
  std::string eraseCharacters;   // ech (n): blanks from the cursor on, which stays
  std::string clearToLineEnd;    // el: blanks from the cursor to the row's end
  std::string enterInsertMode;  // smir
  std::string exitInsertMode;   // rmir

  bool autoMargins = false;      // am: writing the last column wraps
  bool newlineGlitch = false;    // xenl: ... only when the next character comes
  bool backColourErase = false;  // bce: clearing fills with the current background
};

// The capabilities of the terminal description set up by curses (newterm).
TerminalCapabilities ReadTerminalCapabilities();

// A terminfo string without its padding ($<5>, $<2/>): delays for terminals
// of the past, which the program's one write per show does not keep anyway.
std::string WithoutPadding(const std::string& capability);

}  // namespace kwz
