// The bytes of a show, against recorded terminal descriptions: what one
// keystroke, a colour change, a cursor move, a run of cells, the last cell
// and an edit in the middle of a field cost, that the pen and the cursor
// are tracked across shows, and that a terminal fed the bytes holds the
// model's cells in their true colours.
#include "platform/terminal/terminal_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/base/cp437.h"
#include "platform/terminal/recorded_terminals.h"
#include "platform/terminal/replay_terminal.h"

namespace kwz {
namespace {

using test::RecordedLinux;
using test::RecordedXterm256;
using test::RecordedXterm8;

constexpr const char* kSgr0 = "\x1b(B\x1b[m";
// sgr0 joined with the renditions that follow it.
constexpr const char* kSgr0To = "\x1b(B\x1b[0;";
// sgr0 and a black background, then clear: the start of every full draw.
constexpr const char* kClearToBlack = "\x1b(B\x1b[0;40m\x1b[H\x1b[2J";
constexpr const char* kClear = "\x1b[H\x1b[2J";
constexpr const char* kHide = "\x1b[?25l";
constexpr const char* kShow = "\x1b[?12l\x1b[?25h";

int Index(int row0, int column0) { return row0 * kScreenColumns + column0; }

// Two prompts and fields as the editor draws them: cyan prompts, black on
// grey fields from column 9 to 78, the cursor at the start of the first.
Screen FormScreen() {
  Screen s;
  s.SetColours(3, 0, 0);
  s.Clear();
  for (int row = 4; row <= 5; ++row) {
    s.Locate(row, 1);
    s.Write(row == 4 ? "Q.Pt 1:" : "Q.Pt 2:");
    for (int column0 = 8; column0 < 78; ++column0) s.PutCell(Index(row - 1, column0), ' ', 0x70);
  }
  s.SetCursorPosition(3, 8);
  return s;
}

// A screen cleared to cyan on black with one text on it and the cursor hidden.
Screen TextScreen(int row, int column, const std::string& text) {
  Screen s;
  s.SetColours(3, 0, 0);
  s.Clear();
  s.Locate(row, column);
  s.Write(text);
  s.SetCursorVisible(false);
  return s;
}

std::string Show(TerminalWriter& writer, const Screen& screen) {
  std::string out;
  writer.Show(screen, out);
  return out;
}

// A writer that has shown `screen` once, so that only what changes next is sent.
TerminalWriter Settled(const Screen& screen, TerminalCapabilities caps = RecordedXterm256()) {
  TerminalWriter writer(std::move(caps), false);
  Show(writer, screen);
  return writer;
}

TEST(TerminalWriter, TypedCharactersCostOneByteEachOnceTheFieldColoursAreSet) {
  Screen form = FormScreen();
  TerminalWriter writer = Settled(form);
  // The field's blanks were drawn in the field's own black on grey, which
  // stays in force: every letter is itself and the cursor follows by the
  // terminal's own advance.
  const char* expected[] = {"h", "e", "l", "l", "o"};
  int column0 = 8;
  for (const char* bytes : expected) {
    form.PutCell(Index(3, column0), static_cast<std::uint8_t>(bytes[std::string(bytes).size() - 1]), 0x70);
    form.SetCursorPosition(3, ++column0);
    EXPECT_EQ(Show(writer, form), bytes);
  }
  EXPECT_EQ(Show(writer, form), "") << "nothing changed, nothing sent";
}

TEST(TerminalWriter, AChangedColourIsSetBeforeTheCell) {
  Screen form = FormScreen();
  TerminalWriter writer = Settled(form);
  form.PutCell(Index(3, 8), '*', 0x0E);  // yellow on black
  form.SetCursorPosition(3, 9);
  EXPECT_EQ(Show(writer, form), "\x1b[93;40m*");
  // The next cell in the same colours needs no colour at all.
  form.PutCell(Index(3, 9), '+', 0x0E);
  form.SetCursorPosition(3, 10);
  EXPECT_EQ(Show(writer, form), "+");
}

TEST(TerminalWriter, TheCursorTakesTheCheapestMove) {
  struct Case {
    int fromRow, fromColumn, toRow, toColumn;
    const char* expected;
  };
  const Case cases[] = {
      {3, 8, 3, 8, ""},                // already there
      {3, 8, 4, 8, "\n"},              // the next field, straight below
      {3, 8, 2, 8, "\x1b[A\x1b[36;40m \b"},  // one row up, onto a blank written again in its cyan ink
      {3, 8, 3, 5, "\b\b\b"},          // a few cells back
      {3, 8, 3, 0, "\r"},              // the line's start
      {3, 8, 3, 10, "  "},             // over two blanks of the colours in force: write them again
      {3, 8, 3, 40, "\x1b[41G"},       // far along the line: the column's address
      {3, 8, 20, 60, "\x1b[21;61H\x1b[36;40m \b"},  // elsewhere: the full address (and the ink)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.toRow) + "," + std::to_string(c.toColumn));
    Screen form = FormScreen();
    form.SetCursorPosition(c.fromRow, c.fromColumn);
    TerminalWriter writer = Settled(form);
    form.SetCursorPosition(c.toRow, c.toColumn);
    EXPECT_EQ(Show(writer, form), c.expected);
  }
}

TEST(TerminalWriter, ARunOfCellsIsOneMoveAndOneColour) {
  Screen form = FormScreen();
  form.SetCursorVisible(false);
  TerminalWriter writer = Settled(form);
  for (int i = 0; i < 4; ++i) form.PutCell(Index(1, 10 + i), "KWIZ"[i], 0x03);
  // The terminal's cursor was left after the last field cell drawn; the
  // run needs cyan ink on black, the field's black on grey being in force.
  EXPECT_EQ(Show(writer, form), "\x1b[2;11H\x1b[36;40mKWIZ");
}

TEST(TerminalWriter, TheLastCellIsWrittenWithoutScrolling) {
  // A terminal that wraps late (xenl): the glyph itself, after which only a
  // full address is sure.
  Screen form = FormScreen();
  form.SetCursorVisible(false);
  TerminalWriter late = Settled(form);
  form.PutCell(kScreenCells - 1, '#', 0x0E);
  EXPECT_EQ(Show(late, form), "\x1b[25;80H\x1b[93;40m#");
  form.SetCursorVisible(true);
  EXPECT_EQ(Show(late, form), std::string("\x1b[4;9H\x1b[4 q") + kShow);

  // One that wraps (and would scroll) at once: the glyph goes in the cell
  // before and is pushed into place by inserting that cell in front of it.
  TerminalCapabilities wraps = RecordedXterm256();
  wraps.newlineGlitch = false;
  Screen plain = FormScreen();
  plain.SetCursorVisible(false);
  TerminalWriter early = Settled(plain, wraps);
  plain.PutCell(kScreenCells - 1, '#', 0x0E);
  // (The cursor was left on the column before the last, 20 rows up.)
  EXPECT_EQ(Show(early, plain), "\x1b[20B\x1b[93;40m#\b\x1b[4h \x1b[4l");
}

TEST(TerminalWriter, AFullDrawClearsToTheCommonBackgroundAndSkipsItsBlanks) {
  const Screen s = TextScreen(5, 20, "Hi");
  TerminalWriter writer(RecordedXterm256(), false);
  EXPECT_EQ(Show(writer, s), std::string(kClearToBlack) + kHide + "\x1b[5;20H\x1b[36mHi");
  // Forgotten (after a resize or a stop): everything again.
  writer.Forget();
  EXPECT_EQ(Show(writer, s), std::string(kClearToBlack) + kHide + "\x1b[5;20H\x1b[36mHi");
}

TEST(TerminalWriter, BrightOnEightColoursIsBoldAndOnlyTheResetDropsIt) {
  Screen s;
  s.SetColours(3, 0, 0);
  s.Clear();
  s.PutCell(0, 'Y', 0x0E);  // yellow: bold brown
  s.PutCell(1, 'c', 0x03);  // cyan
  s.SetCursorVisible(false);
  TerminalWriter writer(RecordedXterm8(), false);
  EXPECT_EQ(writer.Colours(), TerminalWriter::Palette::Eight);
  EXPECT_EQ(Show(writer, s), std::string(kClearToBlack) + kHide + "\x1b[1;33mY" + kSgr0To + "36;40mc");
  // Bold again in a later show, then plain: the reset is sent again. (The
  // blanks on the way are written again: cheaper than a move.)
  s.PutCell(5, 'B', 0x0C);
  s.PutCell(7, 'p', 0x04);
  EXPECT_EQ(Show(writer, s), std::string("   \x1b[1;31mB ") + kSgr0To + "31;40mp");
}

TEST(TerminalWriter, MonochromeShowsFieldsReversedAndBrightAsBold) {
  Screen s;
  s.SetColours(0, 0, 0);
  s.Clear();
  s.PutCell(0, 'F', 0x70);  // an input field: black on light grey
  s.PutCell(1, 'H', 0x0E);  // highlighted: yellow on black
  s.PutCell(2, 'x', 0x00);  // black on black shows nothing
  s.SetCursorVisible(false);
  TerminalWriter writer(RecordedXterm256(), true);
  EXPECT_EQ(writer.Colours(), TerminalWriter::Palette::Monochrome);
  EXPECT_EQ(Show(writer, s), std::string(kSgr0) + kClear + kHide + "\x1b[7mF" + kSgr0To + "1mH");
}

TEST(TerminalWriter, ColoursMapPcOrderToTerminalOrder) {
  struct Case {
    std::uint8_t attribute;
    const char* expected;
  };
  // PC 1 blue is terminal 4, PC 4 red is terminal 1; bright is colour 8-15.
  const Case cases[] = {
      {0x04, "\x1b[31mC"},
      {0x01, "\x1b[34mC"},
      {0x0E, "\x1b[93mC"},
      {0x17, "\x1b[37;44mC"},
      {0x6F, "\x1b[97;43mC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.attribute));
    Screen s;
    s.SetCursorVisible(false);
    TerminalWriter writer = Settled(s);
    s.PutCell(Index(0, 1), 'C', c.attribute);
    EXPECT_EQ(Show(writer, s), std::string(" ") + c.expected);  // the blank before it is cheaper than a move
  }
}

TEST(TerminalWriter, CursorShapeAndVisibilityAreSentOnlyWhenTheyChange) {
  Screen s;
  TerminalWriter writer = Settled(s);
  s.SetCursorShape(CursorShape::Underline);  // insert mode (the shape was already one)
  s.SetCursorPosition(4, 9);
  EXPECT_EQ(Show(writer, s), "\x1b[5;10H \b") << "the blank under the cursor in its grey ink";
  s.SetCursorShape(CursorShape::Block);  // overwrite mode
  EXPECT_EQ(Show(writer, s), "\x1b[2 q");
  s.SetCursorPosition(43, 9);  // parked below the screen: hidden, not moved
  EXPECT_EQ(Show(writer, s), kHide);
  s.SetCursorPosition(4, 9);
  EXPECT_EQ(Show(writer, s), kShow);

  // Without a shape control a block is the "very visible" cursor.
  Screen console;
  console.SetCursorShape(CursorShape::Block);
  TerminalWriter linux(RecordedLinux(), false);
  EXPECT_EQ(Show(linux, console).substr(std::string("\x1b[m\x0f\x1b[40m\x1b[H\x1b[J").size()),
            "\x1b[37m \b\x1b[?25h\x1b[?8c");
  console.SetCursorShape(CursorShape::Underline);
  EXPECT_EQ(Show(linux, console), "\x1b[?25h\x1b[?0c");
}

TEST(TerminalWriter, TooSmallTerminalShowsTheNoticeUntilEnlarged) {
  Screen s = FormScreen();
  TerminalWriter writer(RecordedXterm256(), false);
  writer.SetSize(60, 20);
  EXPECT_EQ(Show(writer, s), std::string(kSgr0) + kClear +
                                 "KWIZOMATIC needs a terminal of 80 columns and 25 rows.\r\n"
                                 "This window has 60 columns and 20 rows:\r\n"
                                 "enlarge the window to go on." +
                                 kHide);
  EXPECT_EQ(Show(writer, s), "");
  writer.SetSize(70, 20);  // still too small: the notice gives the size now
  EXPECT_NE(Show(writer, s).find("This window has 70 columns and 20 rows:"), std::string::npos);
  writer.SetSize(80, 25);
  const std::string redrawn = Show(writer, s);
  EXPECT_EQ(redrawn.rfind(kClearToBlack, 0), 0u) << redrawn;
  EXPECT_NE(redrawn.find("Q.Pt 1:"), std::string::npos) << redrawn;
}

// A field of the question editor's width on row 4 (columns 9 to 79, the
// 80th black), or one that runs to the right margin, holding `text` with
// the cursor `cursor` characters into it.
constexpr int kEditorFieldEnd = 79;
constexpr int kMarginFieldEnd = 80;
void ShowText(Screen& s, int fieldEnd, const std::string& text, int cursor) {
  for (int column0 = 8; column0 < fieldEnd; ++column0) {
    const std::size_t at = static_cast<std::size_t>(column0 - 8);
    s.PutCell(Index(3, column0), at < text.size() ? static_cast<std::uint8_t>(text[at]) : ' ', 0x70);
  }
  s.SetCursorPosition(3, 8 + cursor);
}

Screen FieldScreen(int fieldEnd, const std::string& text, int cursor) {
  Screen s;
  s.SetColours(3, 0, 0);
  s.Clear();
  s.Locate(4, 1);
  s.Write("Q.Pt 1:");
  ShowText(s, fieldEnd, text, cursor);
  return s;
}

// The PC's colour numbers as terminal colour numbers.
int TerminalColour(int pc) {
  constexpr int kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kOrder[pc & 7] + (pc & 8);
}

// What a terminal fed every byte shows is the model: each glyph and
// background, the ink of every cell but a blank on black, the ink of the
// cell under the cursor too, and the cursor's place.
void ExpectTerminalShows(const test::ReplayTerminal& terminal, const Screen& s, bool eightColours) {
  for (int index = 0; index < kScreenCells; ++index) {
    const int row0 = index / kScreenColumns, column0 = index % kScreenColumns;
    const Cell& cell = s.Cells()[index];
    const test::ReplayTerminal::Cell& shown = terminal.At(row0, column0);
    const int ink = AttributeForeground(cell.attribute);
    const int paper = AttributeBackground(cell.attribute);
    const char32_t glyph = Cp437ToUnicode(cell.character);
    SCOPED_TRACE("row " + std::to_string(row0 + 1) + ", column " + std::to_string(column0 + 1));
    ASSERT_EQ(shown.glyph, glyph);
    ASSERT_EQ(shown.background, TerminalColour(paper));
    const bool underCursor = row0 == s.Row() - 1 && column0 == s.Column() - 1;
    if (glyph == U' ' && paper == 0 && !underCursor) continue;
    ASSERT_EQ(shown.foreground, eightColours ? TerminalColour(ink & 7) : TerminalColour(ink));
    if (eightColours) {
      ASSERT_EQ(shown.bold, (ink & 8) != 0);
    }
  }
  EXPECT_EQ(terminal.Row(), s.Row() - 1);
  EXPECT_EQ(terminal.Column(), s.Column() - 1);
}

const std::string kQuestion = "Which river flows through the city of Rome?";  // 43 characters

enum class Edit { Insert, Backspace, Delete };

// `kQuestion` with the cursor 10 characters in, then one key.
Screen Edited(int fieldEnd, Edit edit) {
  std::string text = kQuestion;
  int cursor = 10;
  if (edit == Edit::Insert) text.insert(static_cast<std::size_t>(cursor++), 1, 'x');
  if (edit == Edit::Backspace) text.erase(static_cast<std::size_t>(--cursor), 1);
  if (edit == Edit::Delete) text.erase(static_cast<std::size_t>(cursor), 1);
  return FieldScreen(fieldEnd, text, cursor);
}

TEST(TerminalWriter, AKeyInTheMiddleOfAFieldShiftsTheRestOfTheRow) {
  struct Case {
    const char* what;
    int fieldEnd;
    Edit edit;
    const char* expected;
  };
  // The text ends in column 51 (44 after an insert). Where the field ends
  // before the margin, the stretch up to the end of the text is closed at
  // its far end (a character deleted there before one is inserted at the
  // cursor, or one inserted there after one is deleted at the cursor), so
  // that the cells after the field keep their places; a blank brought in
  // inside the field gets the field's ink.
  const Case cases[] = {
      {"insert", kEditorFieldEnd, Edit::Insert, "\x1b[52G\x1b[P\x1b[19G\x1b[1@x"},
      {"Backspace", kEditorFieldEnd, Edit::Backspace, "\b\x1b[P\x1b[51G\x1b[1@ \x1b[18G"},
      {"Delete", kEditorFieldEnd, Edit::Delete, "\x1b[P\x1b[51G\x1b[1@ \x1b[19G"},
      // To the margin: an insert is the insertion and the character alone.
      {"insert to the margin", kMarginFieldEnd, Edit::Insert, "\x1b[1@x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalWriter writer = Settled(FieldScreen(c.fieldEnd, kQuestion, 10));
    const Screen edited = Edited(c.fieldEnd, c.edit);
    EXPECT_EQ(Show(writer, edited), c.expected);
  }
}

TEST(TerminalWriter, WithoutInsertAndDeleteTheRestOfTheTextIsWrittenAgain) {
  TerminalCapabilities plain = RecordedXterm256();
  plain.insertCharacters.clear();
  plain.deleteCharacter.clear();
  plain.deleteCharacters.clear();
  TerminalWriter writer = Settled(FieldScreen(kEditorFieldEnd, kQuestion, 10), plain);
  const std::string sent = Show(writer, Edited(kEditorFieldEnd, Edit::Insert));
  EXPECT_EQ(sent, "x" + kQuestion.substr(10) + "\x1b[20G");
}

// Every byte shown fed to a terminal: after every show it holds the model,
// whatever was typed, deleted or moved, in fields that end before the
// margin and at it, on 16 and on 8 colours (bright as bold).
TEST(TerminalWriter, ATerminalFedEveryShowHoldsTheModel) {
  struct Case {
    const char* what;
    TerminalCapabilities caps;
    bool eightColours;
  };
  const Case cases[] = {{"xterm-256color", RecordedXterm256(), false}, {"linux", RecordedLinux(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::mt19937 random(7);
    auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    Screen s = FieldScreen(kEditorFieldEnd, "", 0);
    s.Locate(5, 1);
    s.Write("Choi A:");
    std::string texts[2] = {"Paris", "Rome, on the Tiber"};
    TerminalWriter writer(c.caps, false);
    test::ReplayTerminal terminal;
    for (int step = 0; step < 400; ++step) {
      const int field = pick(2);  // the editor's field on row 4, one to the margin on row 5
      std::string& text = texts[field];
      const int width = field == 0 ? 71 : 72;
      int cursor = pick(static_cast<int>(text.size()) + 1);
      switch (pick(6)) {
        case 0:
        case 1:
          if (static_cast<int>(text.size()) + 3 < width) {
            const int count = 1 + pick(3);  // a few keys between two shows
            text.insert(static_cast<std::size_t>(cursor), std::string(count, static_cast<char>('a' + pick(26))));
            cursor += count;
          }
          break;
        case 2:
          if (cursor > 0) text.erase(static_cast<std::size_t>(--cursor), 1);
          break;
        case 3:
          text.erase(static_cast<std::size_t>(cursor), 1 + pick(2));
          break;
        case 4:
          if (cursor < static_cast<int>(text.size())) text[static_cast<std::size_t>(cursor)] = '*';
          break;
        default:
          text.clear();
          cursor = 0;
      }
      for (int column0 = 8; column0 < 8 + width; ++column0) {
        const std::size_t at = static_cast<std::size_t>(column0 - 8);
        s.PutCell(Index(3 + field, column0), at < text.size() ? static_cast<std::uint8_t>(text[at]) : ' ', 0x70);
      }
      s.PutCell(Index(10, pick(80)), static_cast<std::uint8_t>('A' + pick(26)), static_cast<std::uint8_t>(1 + pick(15)));
      if (pick(3) == 0) {  // a message on a row of its own, or a stretch of it blanked
        const int row0 = 20 + pick(5), from = pick(80), length = 1 + pick(80 - from);
        const bool blanks = pick(2) == 0;
        for (int column0 = from; column0 < from + length; ++column0)
          s.PutCell(Index(row0, column0), blanks ? ' ' : static_cast<std::uint8_t>('a' + pick(26)),
                    static_cast<std::uint8_t>(pick(2) == 0 ? 0x03 : 0x0E));
      }
      s.SetCursorPosition(3 + field, 8 + cursor);
      terminal.Feed(Show(writer, s));
      SCOPED_TRACE("step " + std::to_string(step));
      ExpectTerminalShows(terminal, s, c.eightColours);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(TerminalWriter, ChangedBlanksOnBlackAreErasedWhenThatIsCheaper) {
  const Screen s = TextScreen(21, 5, "Printed to the file QUIZ.TXT, with the key after it");
  TerminalWriter writer = Settled(s);
  // The message taken away: its row erased from its start to the end (the
  // cursor was left on that row).
  Screen cleared = s;
  cleared.Locate(21, 5);
  cleared.Write(std::string(51, ' '));
  EXPECT_EQ(Show(writer, cleared), "\x1b[5G\x1b[K");
  // A long stretch within a row: erased, and the way on to what follows.
  Show(writer, s);
  Screen middle = s;
  middle.Locate(21, 9);
  middle.Write(std::string(40, ' '));
  middle.Locate(21, 55);
  middle.Write("!");
  EXPECT_EQ(Show(writer, middle), "\x1b[9G\x1b[40X\x1b[55G!");
  // A few blanks are written as they are.
  Show(writer, s);
  Screen few = s;
  few.Locate(21, 5);
  few.Write("   ");
  EXPECT_EQ(Show(writer, few), "\x1b[5G   ");
}

TEST(TerminalWriter, TheCellUnderTheCursorAndEveryFieldCellCarryTheirInk) {
  // At the start of the question editor the cursor is on the field's first
  // blank, right after the cyan prompt: the blank is drawn in the field's
  // black, not left in the prompt's cyan.
  Screen form = FormScreen();
  TerminalWriter writer(RecordedXterm256(), false);
  test::ReplayTerminal terminal;
  terminal.Feed(Show(writer, form));
  ExpectTerminalShows(terminal, form, false);
  EXPECT_EQ(terminal.At(3, 8).foreground, 0);
  EXPECT_EQ(terminal.At(4, 77).foreground, 0) << "the field's last blank, far from the cursor";
  // The cursor moved onto a blank on black: written again in its own cyan.
  form.SetCursorPosition(1, 30);
  const std::string sent = Show(writer, form);
  terminal.Feed(sent);
  EXPECT_EQ(sent, "\x1b[2;31H\x1b[36;40m \b");
  EXPECT_EQ(terminal.At(1, 30).foreground, 6);
  // Back on it after its ink is known: only the move.
  form.SetCursorPosition(3, 8);
  EXPECT_EQ(Show(writer, form), "\x1b[4;9H");
  form.SetCursorPosition(1, 30);
  EXPECT_EQ(Show(writer, form), "\x1b[2;31H");
}

TEST(TerminalWriter, LeavingGivesTheTerminalItsOwnState) {
  EXPECT_EQ(TerminalWriter(RecordedXterm256(), false).LeaveBytes(),
            std::string(kSgr0) + kShow + "\x1b[2 q\x1b[?1l\x1b>\x1b[?1049l\x1b[23;0;0t");
  EXPECT_EQ(TerminalWriter(RecordedXterm256(), false).EnterBytes(), "\x1b[?1049h\x1b[22;0;0t\x1b[?1h\x1b=");
  // No alternate screen: the shell goes on below the program's last screen.
  EXPECT_EQ(TerminalWriter(RecordedLinux(), false).LeaveBytes(), "\x1b[m\x0f\x1b[?25h\x1b[?0c\x1b[25;1H");
}

}  // namespace
}  // namespace kwz
