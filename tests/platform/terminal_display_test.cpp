// The screen model shown on a curses terminal whose output is a file, so
// that the bytes a terminal would get can be read back.
#include "platform/terminal_display.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/terminal_curses.h"

namespace kwz {
namespace {

// Owns a curses screen and its two files for the length of a test: check Started, hand Output to
// the display, then call Take after a Show. It is declared before the display, so that the display
// is destroyed first, with the file still open.
class FileTerminal {
 public:
  FileTerminal(const char* term, int columns, int rows) {
    // Set before newterm, as curses goes by the locale to write characters outside ASCII.
    std::setlocale(LC_ALL, "C.UTF-8");
    // The output is a file and has no window size to ask for, so curses takes the size from these
    // two; they too must be set before newterm.
    setenv("LINES", std::to_string(rows).c_str(), 1);
    setenv("COLUMNS", std::to_string(columns).c_str(), 1);
    out_ = std::tmpfile();
    in_ = std::fopen("/dev/null", "r");
    screen_ = newterm(term, out_, in_);
  }
  ~FileTerminal() {
    // endwin still writes to the output, so the files are closed after it. newterm gives null when
    // it fails, and then there is no screen to end.
    if (screen_) {
      endwin();
      delscreen(screen_);
    }
    std::fclose(out_);
    std::fclose(in_);
    unsetenv("LINES");
    unsetenv("COLUMNS");
  }
  bool Started() const { return screen_ != nullptr; }
  std::FILE* Output() const { return out_; }
  // What was written since the last call.
  std::string Take() {
    // The flush comes first so that the file's end is known, and the bytes from taken_ to there
    // are read. The position then goes back to the end, because the next show must add to the
    // file. If 300 bytes were taken and the file now has 340, 40 are returned.
    std::fflush(out_);
    long end = std::ftell(out_);
    std::string bytes(static_cast<std::size_t>(end - taken_), '\0');
    std::fseek(out_, taken_, SEEK_SET);
    std::size_t n = std::fread(bytes.data(), 1, bytes.size(), out_);
    bytes.resize(n);
    std::fseek(out_, 0, SEEK_END);
    taken_ = end;
    return bytes;
  }

 private:
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  SCREEN* screen_ = nullptr;
  long taken_ = 0;
};

TEST(TerminalDisplay, SendsOnlyTheCellsThatChanged) {
  FileTerminal terminal("xterm-256color", 80, 25);
  ASSERT_TRUE(terminal.Started());
  Screen model;
  model.SetColours(3, 0, 0);
  model.Clear();
  model.Locate(5, 20);
  model.Write("KWIZOMATIC Version 1.0");
  model.SetCursorVisible(false);
  TerminalDisplay display(model, false, terminal.Output());
  display.Show();
  // Take also uses up the first draw, so that the checks below see only the update.
  EXPECT_NE(terminal.Take().find("KWIZOMATIC Version 1.0"), std::string::npos);

  // Index 920 is row 12, column 41, away from the text, and X occurs nowhere in that text.
  model.PutCell(11 * 80 + 40, 'X', 0x70);
  display.Show();
  std::string update = terminal.Take();
  EXPECT_NE(update.find('X'), std::string::npos) << update;
  EXPECT_EQ(update.find("KWIZ"), std::string::npos) << "unchanged cells were sent again";
  EXPECT_LT(update.size(), 80u) << "one cell, not a screen: " << update;

  display.Show();
  EXPECT_EQ(terminal.Take().find('X'), std::string::npos) << "nothing changed, nothing to send";

  display.Invalidate();  // after a resize: everything again
  display.Show();
  EXPECT_NE(terminal.Take().find("KWIZOMATIC Version 1.0"), std::string::npos);
}

TEST(TerminalDisplay, CursorShapeFollowsTheScanLinesAndIsSentOnlyWhenItChanges) {
  FileTerminal terminal("xterm-256color", 80, 25);
  ASSERT_TRUE(terminal.Started());
  Screen model;
  TerminalDisplay display(model, false, terminal.Output());
  model.SetCursorShape(6, 7);  // insert mode: an underline
  model.SetCursorPosition(4, 9);
  display.Show();
  std::string first = terminal.Take();
  EXPECT_NE(first.find("\x1b[4 q"), std::string::npos) << first;

  model.SetCursorShape(0, 7);  // overwrite mode: a block
  display.Show();
  std::string block = terminal.Take();
  EXPECT_NE(block.find("\x1b[2 q"), std::string::npos) << block;

  display.Show();
  std::string again = terminal.Take();
  // The space and q end the shape control whatever its number, so this catches any shape sent.
  EXPECT_EQ(again.find(" q"), std::string::npos) << "the same shape is not sent twice: " << again;

  model.SetCursorPosition(43, 9);  // parked below the screen: hidden
  display.Show();
  EXPECT_NE(terminal.Take().find("\x1b[?25l"), std::string::npos);

  display.RestoreCursorShape();
  EXPECT_NE(terminal.Take().find(display.CursorShapeReset()), std::string::npos);
  // The find above would succeed with an empty reset too, so this is checked as well.
  EXPECT_FALSE(display.CursorShapeReset().empty());
}

TEST(TerminalDisplay, MonochromeShowsFieldsReversedAndBrightAsBold) {
  FileTerminal terminal("xterm-256color", 80, 25);
  ASSERT_TRUE(terminal.Started());
  Screen model;
  model.SetColours(0, 0, 0);
  model.Clear();
  model.PutCell(0, 'F', 0x70);  // an input field: black on light grey
  model.PutCell(1, 'H', 0x0E);  // highlighted: yellow on black
  model.SetCursorVisible(false);
  TerminalDisplay display(model, true, terminal.Output());
  EXPECT_EQ(display.Colours(), TerminalDisplay::Palette::Monochrome);
  display.Show();
  std::string out = terminal.Take();
  // ncurses writes the attributes as "ESC [ 0 ; 7 m" (reset, then reverse).
  EXPECT_NE(out.find(";7mF"), std::string::npos) << out;
  EXPECT_NE(out.find(";1mH"), std::string::npos) << out;
  // The foreground colours 30 to 37, and 38, start with these bytes.
  EXPECT_EQ(out.find("\x1b[3"), std::string::npos) << "no colour in monochrome: " << out;
}

TEST(TerminalDisplay, ColoursMapPcOrderToTerminalOrder) {
  struct Case {
    const char* term;
    std::uint8_t attribute;
    const char* expected;
  };
  // PC 1 blue is terminal 4, PC 4 red is terminal 1; bright is colour 8-15
  // on a 16-colour terminal and bold on an 8-colour one.
  const Case cases[] = {
      {"xterm-256color", 0x04, "\x1b[31m"},
      {"xterm-256color", 0x01, "\x1b[34m"},
      {"xterm-256color", 0x0E, "\x1b[93m"},
      {"xterm-256color", 0x17, "\x1b[44m"},
      {"xterm", 0x0E, ";1m\x1b[33m"},
      {"xterm", 0x0C, ";1m\x1b[31m"},
      {"xterm", 0x04, "\x1b[31m"},
  };
  // Each case gets a new terminal and display, so that what is read is a full first draw.
  // Attribute 0x0E is ink 14: 14 & 7 = 6 is terminal 3, which bright makes 11, sent as 90 + 3 =
  // 93; on 8 colours it is bold and 33.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " attribute " + std::to_string(c.attribute));
    FileTerminal terminal(c.term, 80, 25);
    ASSERT_TRUE(terminal.Started());
    Screen model;
    model.PutCell(0, 'C', c.attribute);
    model.SetCursorVisible(false);
    TerminalDisplay display(model, false, terminal.Output());
    display.Show();
    std::string out = terminal.Take();
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
  }
}

TEST(TerminalDisplay, TooSmallTerminalShowsTheNoticeInstead) {
  FileTerminal terminal("xterm-256color", 60, 20);
  ASSERT_TRUE(terminal.Started());
  Screen model;
  model.Write("KWIZOMATIC Version 1.0");
  TerminalDisplay display(model, false, terminal.Output());
  display.Show();
  std::string out = terminal.Take();
  for (const char* line : {"KWIZOMATIC needs a terminal of 80 columns and 25 rows.",
                           "This window has 60 columns and 20 rows:", "enlarge the window to go on."})
    EXPECT_NE(out.find(line), std::string::npos) << line << " in " << out;
  // This word stands only in the model's text; the program's name is in the notice too and would
  // prove nothing.
  EXPECT_EQ(out.find("Version"), std::string::npos) << out;
}

}  // namespace
}  // namespace kwz
