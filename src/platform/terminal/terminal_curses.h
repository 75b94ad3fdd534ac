#pragma once
// ncurses for the terminal backend, without the macros that would clash with
// the program's own names: curses calls its keys KEY_ENTER, KEY_HOME, KEY_UP
// ... with other values than the PC key codes of key_codes.h. The curses
// values the backend needs are kept here under names of their own; include
// this header instead of <curses.h>.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS 1
#endif
#include <curses.h>

namespace kwz::curses_key {
constexpr int kBackspace = KEY_BACKSPACE;
constexpr int kEnter = KEY_ENTER;
constexpr int kHome = KEY_HOME;
constexpr int kEnd = KEY_END;
constexpr int kUp = KEY_UP;
constexpr int kDown = KEY_DOWN;
constexpr int kLeft = KEY_LEFT;
constexpr int kRight = KEY_RIGHT;
constexpr int kClear = KEY_CLEAR;
}  // namespace kwz::curses_key

#undef KEY_BACKSPACE
#undef KEY_ENTER
#undef KEY_HOME
#undef KEY_END
#undef KEY_UP
#undef KEY_DOWN
#undef KEY_LEFT
#undef KEY_RIGHT
#undef KEY_CLEAR
