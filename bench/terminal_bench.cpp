// What showing the screen on a terminal costs, in time and in bytes sent: a
// whole menu frame (every cell new, as when the menu is drawn afresh), a
// single changed cell, characters typed into a field, the cursor moved to
// the next field, a key in the middle of a field's text. The writer works
// for an xterm-256color terminal of 80 x 25, its description read from
// terminfo (or TERM names another: KWIZ_BENCH_TERM); the bytes go nowhere.
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/screen.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_curses.h"
#include "platform/terminal/terminal_writer.h"

namespace {

// A terminal on /dev/null for the whole benchmark run.
struct NullTerminal {
  NullTerminal() {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    out = std::fopen("/dev/null", "w");
    in = std::fopen("/dev/null", "r");
    const char* term = std::getenv("KWIZ_BENCH_TERM");
    screen = newterm(term && *term ? term : "xterm-256color", out, in);
    if (screen) capabilities = kwz::ReadTerminalCapabilities();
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
  kwz::TerminalCapabilities capabilities;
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
  state.SkipWithError("no description of the terminal");
  return true;
}

kwz::TerminalWriter Writer() { return kwz::TerminalWriter(Terminal().capabilities, false); }

// The first column after a field of the question editor (from 0), and
// after one that runs to the right margin.
constexpr int kEditorFieldEnd = 79;
constexpr int kMarginFieldEnd = 80;

// A question form: prompts and black-on-grey fields from column 9 to the
// column before `fieldEnd`, the cursor in the first.
kwz::Screen FormScreen(int fieldEnd = kEditorFieldEnd) {
  kwz::Screen s;
  s.SetColours(3, 0, 0);
  s.Clear();
  for (int row = 4; row <= 12; ++row) {
    s.Locate(row, 1);
    s.Write("Q.Pt 1:");
    for (int c = 8; c < fieldEnd; ++c) s.PutCell((row - 1) * 80 + c, ' ', 0x70);
  }
  s.SetCursorPosition(3, 8);
  return s;
}

// Shows `model`, the writer putting what it sends into `out`: the bytes sent.
std::size_t Shown(kwz::TerminalWriter& writer, const kwz::Screen& model, std::string& out) {
  out.clear();
  writer.Show(model, out);
  return out.size();
}

// Items (shows or keys, one an iteration) a second, and the bytes sent for each.
void ReportBytes(benchmark::State& state, const char* counter, std::size_t bytes) {
  state.SetItemsProcessed(state.iterations());
  state.counters[counter] = benchmark::Counter(static_cast<double>(bytes) / state.iterations());
}

void ShowMenuFrame(benchmark::State& state) {
  if (TerminalMissing(state)) return;
  const kwz::Screen menu = MenuScreen();
  kwz::TerminalWriter writer = Writer();
  std::string out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    // The menu on a terminal whose contents are unknown: cleared and drawn whole.
    writer.Forget();
    bytes += Shown(writer, menu, out);
    benchmark::DoNotOptimize(out.data());
  }
  ReportBytes(state, "bytes_per_show", bytes);
  state.SetLabel("per item: one frame");
}
BENCHMARK(ShowMenuFrame);

void ShowOneChangedCell(benchmark::State& state) {
  if (TerminalMissing(state)) return;
  kwz::Screen model = MenuScreen();
  kwz::TerminalWriter writer = Writer();
  std::string out;
  writer.Show(model, out);
  std::uint8_t ch = 'a';
  std::size_t bytes = 0;
  for (auto _ : state) {
    // A typed character in an input field, with the cursor after it.
    model.PutCell(11 * 80 + 40, ch, 0x70);
    model.SetCursorPosition(11, 41);
    model.SetCursorVisible(true);
    bytes += Shown(writer, model, out);
    ch = ch == 'z' ? 'a' : static_cast<std::uint8_t>(ch + 1);
  }
  ReportBytes(state, "bytes_per_show", bytes);
}
BENCHMARK(ShowOneChangedCell);

// Characters typed one by one along a field (the cursor after each, as in
// overwrite mode and in insert mode at the end of the text), the field
// emptied again when it is full.
void TypeIntoField(benchmark::State& state) {
  if (TerminalMissing(state)) return;
  const kwz::Screen empty = FormScreen();
  kwz::Screen model = empty;
  kwz::TerminalWriter writer = Writer();
  std::string out;
  writer.Show(model, out);
  int column = 8;
  std::size_t bytes = 0;
  for (auto _ : state) {
    if (column == 77) {  // the field's end: start again on an empty field
      state.PauseTiming();
      model = empty;
      out.clear();
      writer.Show(model, out);
      column = 8;
      state.ResumeTiming();
    }
    model.PutCell(3 * 80 + column, static_cast<std::uint8_t>('a' + column % 26), 0x70);
    model.SetCursorPosition(3, ++column);
    bytes += Shown(writer, model, out);
  }
  ReportBytes(state, "bytes_per_key", bytes);
}
BENCHMARK(TypeIntoField);

// Enter in the question form: the cursor goes to the start of the next field.
void MoveToNextField(benchmark::State& state) {
  if (TerminalMissing(state)) return;
  kwz::Screen model = FormScreen();
  kwz::TerminalWriter writer = Writer();
  std::string out;
  writer.Show(model, out);
  int row = 3;
  std::size_t bytes = 0;
  for (auto _ : state) {
    row = row == 11 ? 3 : row + 1;
    model.SetCursorPosition(row, 8);
    bytes += Shown(writer, model, out);
  }
  ReportBytes(state, "bytes_per_show", bytes);
}
BENCHMARK(MoveToNextField);

// The first field holding `text`, the cursor `cursor` characters into it.
void ShowText(kwz::Screen& model, int fieldEnd, const std::string& text, int cursor) {
  for (int c = 8; c < fieldEnd; ++c) {
    const std::size_t at = static_cast<std::size_t>(c - 8);
    model.PutCell(3 * 80 + c, at < text.size() ? static_cast<std::uint8_t>(text[at]) : ' ', 0x70);
  }
  model.SetCursorPosition(3, 8 + cursor);
}

enum class Edit { Insert, Backspace, Delete };

// One key in the middle of a 43-character text, the cursor 10 characters
// into it: a character inserted, the one before the cursor or the one under
// it deleted. Every key starts from the same text.
void EditInTheMiddle(benchmark::State& state, Edit edit, int fieldEnd) {
  if (TerminalMissing(state)) return;
  const std::string text = "Which river flows through the city of Rome?";
  constexpr int kCursor = 10;
  kwz::Screen model = FormScreen(fieldEnd);
  kwz::TerminalWriter writer = Writer();
  std::string out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ShowText(model, fieldEnd, text, kCursor);
    out.clear();
    writer.Show(model, out);
    state.ResumeTiming();
    std::string edited = text;
    int cursor = kCursor;
    switch (edit) {
      case Edit::Insert:
        edited.insert(static_cast<std::size_t>(cursor++), 1, 'x');
        break;
      case Edit::Backspace:
        edited.erase(static_cast<std::size_t>(--cursor), 1);
        break;
      case Edit::Delete:
        edited.erase(static_cast<std::size_t>(cursor), 1);
        break;
    }
    ShowText(model, fieldEnd, edited, cursor);
    bytes += Shown(writer, model, out);
  }
  ReportBytes(state, "bytes_per_key", bytes);
}
BENCHMARK_CAPTURE(EditInTheMiddle, InsertInTheEditor, Edit::Insert, kEditorFieldEnd);
BENCHMARK_CAPTURE(EditInTheMiddle, BackspaceInTheEditor, Edit::Backspace, kEditorFieldEnd);
BENCHMARK_CAPTURE(EditInTheMiddle, DeleteInTheEditor, Edit::Delete, kEditorFieldEnd);
BENCHMARK_CAPTURE(EditInTheMiddle, InsertToTheMargin, Edit::Insert, kMarginFieldEnd);
BENCHMARK_CAPTURE(EditInTheMiddle, BackspaceToTheMargin, Edit::Backspace, kMarginFieldEnd);
BENCHMARK_CAPTURE(EditInTheMiddle, DeleteToTheMargin, Edit::Delete, kMarginFieldEnd);

void ShowNothingChanged(benchmark::State& state) {
  if (TerminalMissing(state)) return;
  kwz::Screen model = MenuScreen();
  kwz::TerminalWriter writer = Writer();
  std::string out;
  writer.Show(model, out);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes += Shown(writer, model, out);
  }
  ReportBytes(state, "bytes_per_show", bytes);
}
BENCHMARK(ShowNothingChanged);

}  // namespace

BENCHMARK_MAIN();
