/*
 * Loads the terminfo entry curses has set up into one plain struct. Terminal's constructor
 * therefore calls this after newterm. Strings lose their padding on the way in, and a capability
 * the terminal lacks becomes an empty string, zero or false; the constructor refuses a terminal
 * whose cup or clear is empty.
 */
#include "platform/terminal/terminal_capabilities.h"

#include "platform/terminal/terminal_curses.h"

namespace kwz {
namespace {

std::string String(const char* name) {
  char* value = tigetstr(name);
  // Null means the entry lacks the capability; -1 as a pointer means the name is no string
  // capability, and must not be read through.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return WithoutPadding(value);
}

bool Flag(const char* name) { return tigetflag(name) > 0; }

}  // namespace

std::string WithoutPadding(const std::string& capability) {
  std::string out;
  for (std::size_t i = 0; i < capability.size(); ++i) {
    if (capability.compare(i, 2, "$<") == 0) {
      const std::size_t end = capability.find('>', i);
      // An unclosed "$<" is ordinary text and is copied.
      if (end != std::string::npos) {
        // Stops on the '>' because the loop's ++i steps past it: in "ab$<5>c" i goes from 2 to 5,
        // then 6, giving "abc".
        i = end;
        continue;
      }
    }
    out += capability[i];
  }
  return out;
}

TerminalCapabilities ReadTerminalCapabilities() {
  TerminalCapabilities c;
  c.cursorAddress = String("cup");
  c.columnAddress = String("hpa");
  c.rowAddress = String("vpa");
  c.cursorRight = String("cuf");
  c.cursorLeft = String("cub");
  c.cursorUp = String("cuu");
  c.cursorDown = String("cud");
  c.cursorRight1 = String("cuf1");
  c.cursorLeft1 = String("cub1");
  c.cursorUp1 = String("cuu1");
  c.cursorDown1 = String("cud1");
  c.carriageReturn = String("cr");

  const int colours = tigetnum("colors");
  // tigetnum reports a missing number as a negative value.
  c.colours = colours > 0 ? colours : 0;
  c.setForeground = String("setaf");
  c.setBackground = String("setab");
  c.setForegroundPc = String("setf");
  c.setBackgroundPc = String("setb");
  c.bold = String("bold");
  c.blink = String("blink");
  c.reverse = String("rev");
  c.exitAttributes = String("sgr0");

  c.hideCursor = String("civis");
  c.showCursor = String("cnorm");
  c.veryVisibleCursor = String("cvvis");
  c.setCursorShape = String("Ss");
  c.resetCursorShape = String("Se");

  c.enterFullScreen = String("smcup");
  c.exitFullScreen = String("rmcup");
  c.clearScreen = String("clear");
  c.keypadOn = String("smkx");
  c.keypadOff = String("rmkx");
  c.insertCharacter = String("ich1");
  c.insertCharacters = String("ich");
  c.deleteCharacter = String("dch1");
  c.deleteCharacters = String("dch");
  c.eraseCharacters = String("ech");
  c.clearToLineEnd = String("el");
  c.enterInsertMode = String("smir");
  c.exitInsertMode = String("rmir");

  c.autoMargins = Flag("am");
  c.newlineGlitch = Flag("xenl");
  c.backColourErase = Flag("bce");
  return c;
}

}  // namespace kwz
