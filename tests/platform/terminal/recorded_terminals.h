#pragma once
// Terminal descriptions recorded from `infocmp -1` (ncurses 6.4), as the
// display reads them: the strings are terminfo's own, with \E written as
// \x1b. Tests of the writer run against these, not against the machine's
// terminfo, so every expected byte is fixed.
#include "platform/terminal/terminal_capabilities.h"

namespace kwz::test {

// xterm-256color: 256 colours, back colour erase, wraps late (xenl), cursor shapes.
inline TerminalCapabilities RecordedXterm256() {
  TerminalCapabilities c;
  c.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
  c.columnAddress = "\x1b[%i%p1%dG";
  c.rowAddress = "\x1b[%i%p1%dd";
  c.cursorRight = "\x1b[%p1%dC";
  c.cursorLeft = "\x1b[%p1%dD";
  c.cursorUp = "\x1b[%p1%dA";
  c.cursorDown = "\x1b[%p1%dB";
  c.cursorRight1 = "\x1b[C";
  c.cursorLeft1 = "\b";
  c.cursorUp1 = "\x1b[A";
  c.cursorDown1 = "\n";
  c.carriageReturn = "\r";
  c.colours = 256;
  c.setForeground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  c.setBackground = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  c.bold = "\x1b[1m";
  c.blink = "\x1b[5m";
  c.reverse = "\x1b[7m";
  c.exitAttributes = "\x1b(B\x1b[m";
  c.hideCursor = "\x1b[?25l";
  c.showCursor = "\x1b[?12l\x1b[?25h";
  c.veryVisibleCursor = "\x1b[?12;25h";
  c.setCursorShape = "\x1b[%p1%d q";
  c.resetCursorShape = "\x1b[2 q";
  c.enterFullScreen = "\x1b[?1049h\x1b[22;0;0t";
  c.exitFullScreen = "\x1b[?1049l\x1b[23;0;0t";
  c.clearScreen = "\x1b[H\x1b[2J";
  c.keypadOn = "\x1b[?1h\x1b=";
  c.keypadOff = "\x1b[?1l\x1b>";
  c.insertCharacters = "\x1b[%p1%d@";
  c.deleteCharacter = "\x1b[P";
  c.deleteCharacters = "\x1b[%p1%dP";
  c.eraseCharacters = "\x1b[%p1%dX";
  c.clearToLineEnd = "\x1b[K";
  c.enterInsertMode = "\x1b[4h";
  c.exitInsertMode = "\x1b[4l";
  c.autoMargins = true;
  c.newlineGlitch = true;
  c.backColourErase = true;
  return c;
}

// xterm: the same terminal with 8 colours.
inline TerminalCapabilities RecordedXterm8() {
  TerminalCapabilities c = RecordedXterm256();
  c.colours = 8;
  c.setForeground = "\x1b[3%p1%dm";
  c.setBackground = "\x1b[4%p1%dm";
  return c;
}

// linux (the console): 8 colours, no cursor shape control, no alternate screen.
inline TerminalCapabilities RecordedLinux() {
  TerminalCapabilities c = RecordedXterm8();
  c.exitAttributes = "\x1b[m\x0f";
  c.hideCursor = "\x1b[?25l\x1b[?1c";
  c.showCursor = "\x1b[?25h\x1b[?0c";
  c.veryVisibleCursor = "\x1b[?25h\x1b[?8c";
  c.setCursorShape.clear();
  c.resetCursorShape.clear();
  c.enterFullScreen.clear();
  c.exitFullScreen.clear();
  c.clearScreen = "\x1b[H\x1b[J";
  c.keypadOn.clear();
  c.keypadOff.clear();
  c.insertCharacter = "\x1b[@";
  return c;
}

}  // namespace kwz::test
