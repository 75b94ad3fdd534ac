// What showing the screen on a terminal costs: a whole menu frame (every
// cell new, as when the menu is drawn afresh) and a single changed cell (a
// typed character in a field). ncurses writes to /dev/null as an
// xterm-256color terminal of 80 x 25.
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "platform/screen.h"
#include "platform/terminal_curses.h"
#include "platform/terminal_display.h"

namespace {

// A terminal on /dev/null for the whole benchmark run.
struct NullTerminal {
  NullTerminal() {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    out = std::fopen("/dev/null", "w");
    in = std::fopen("/dev/null", "r");
    screen = newterm("xterm-256color", out, in);
  }
  ~NullTerminal() {
    if (screen) {
      endwin();
      delscreen(screen);
    }
    if (out) std::fclose(out);
    if (in) std::fclose(in);
  }
  FILE* out = nullptr;
  FILE* in = nullptr;
  SCREEN* screen = nullptr;
};

NullTerminal& Terminal() {
  static NullTerminal terminal;
  return terminal;
}

// The main menu as the menu draws it: cyan text, yellow choice letters, a red frame.
kwz::Screen MenuScreen() {
  kwz::Screen s;
  s.SetColours(3, 0, 0);
  s.Clear();
  s.Locate(5, 20);
  s.Write("        KWIZOMATIC Version 1.0");
  const char* lines[][2] = {{"<I>", "nitialize a Test file."},
                            {"<E>", "dit or add questions."},
                            {"<P>", "rint (Test to an ASCII disk file)"},
                            {"<G>", "rade tests."},
                            {"<Q>", "uit!"}};
  int row = 8;
  for (auto& line : lines) {
    s.Locate(row, 20);
    s.SetColours(14);
    s.Write(line[0]);
    s.SetColours(3);
    s.Write(line[1]);
    row += 2;
  }
  s.SetColours(4);
  for (int c = 15; c <= 65; ++c) {
    s.PutCell(2 * 80 + c - 1, 205, s.TextAttribute());
    s.PutCell(21 * 80 + c - 1, 205, s.TextAttribute());
  }
  for (int r = 3; r <= 22; ++r) {
    s.PutCell((r - 1) * 80 + 14, 186, s.TextAttribute());
    s.PutCell((r - 1) * 80 + 64, 186, s.TextAttribute());
  }
  s.SetCursorVisible(false);
  return s;
}

// Every benchmark needs the xterm-256color description to show anything.
bool TerminalMissing(benchmark::State& state) {
  if (Terminal().screen) return false;
  state.SkipWithError("no xterm-256color terminal description");
  return true;
}

void ShowMenuFrame(benchmark::State& state) {
  if (TerminalMissing(state)) return;
  const kwz::Screen menu = MenuScreen();
  kwz::Screen blank;
  blank.SetColours(3, 0, 0);
  blank.Clear();
  kwz::Screen model;
  kwz::TerminalDisplay display(model, false, Terminal().out);
  for (auto _ : state) {
    // The menu on a cleared screen, then cleared again: two whole frames.
    model = menu;
    display.Show();
    model = blank;
    display.Show();
  }
  state.SetItemsProcessed(2 * state.iterations());
  state.SetLabel("per item: one frame");
}
BENCHMARK(ShowMenuFrame);

void ShowOneChangedCell(benchmark::State& state) {
  if (TerminalMissing(state)) return;
  kwz::Screen model = MenuScreen();
  kwz::TerminalDisplay display(model, false, Terminal().out);
  display.Show();
  std::uint8_t ch = 'a';
  for (auto _ : state) {
    // A typed character in an input field, with the cursor after it.
    model.PutCell(11 * 80 + 40, ch, 0x70);
    model.SetCursorPosition(11, 41);
    model.SetCursorVisible(true);
    display.Show();
    ch = ch == 'z' ? 'a' : static_cast<std::uint8_t>(ch + 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ShowOneChangedCell);

void ShowNothingChanged(benchmark::State& state) {
  if (TerminalMissing(state)) return;
  kwz::Screen model = MenuScreen();
  kwz::TerminalDisplay display(model, false, Terminal().out);
  display.Show();
  for (auto _ : state) display.Show();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ShowNothingChanged);

}  // namespace

BENCHMARK_MAIN();
