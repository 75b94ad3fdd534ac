#include "platform/terminal/terminal_writer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/base/cp437.h"
#include "platform/terminal/terminal_curses.h"

namespace kwz {
namespace {

// PC colour numbers 0-7 (black, blue, green, cyan, red, magenta, brown,
// grey) as ANSI colour numbers, where red and blue trade places. The same
// table turns ANSI numbers back into PC ones for setf/setb.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The foreground of a blank on black: any colour shows it the same. In
// what the terminal holds, a blank whose ink is not known.
constexpr int kAnyInk = -2;

// The background of cells a terminal cleared in colours the writer cannot be
// sure of: it matches no cell of the model.
constexpr int kUnknownBackground = -3;

// Shifting a row's later cells (inserting or deleting characters) is tried
// for up to this many cells at a time: a few keys typed between two shows.
constexpr int kMostShiftedCells = 4;

// Fewer changed cells than this are written as they are: a shift costs
// more than writing them.
constexpr int kFewestShiftedChanges = 3;

// Changed blanks on black that are erased rather than written: to the end
// of the row (el costs 3 bytes), or within it (ech leaves the cursor where
// it was, so the way on costs too).
constexpr int kFewestErasedToTheEnd = 4;
constexpr int kFewestErasedWithin = 12;

// Moving by repeating a one-step move or by writing the cells again is
// only worth it over a few cells.
constexpr int kMostRepeatedSteps = 8;

// The bottom-right cell of the model.
constexpr int kLastCell = kScreenCells - 1;

// The shape the model asks for: overwrite mode is a block, insert mode an underline.
bool WantsBlockCursor(const Screen& screen) { return screen.GetCursorShape() == CursorShape::Block; }

std::string Expand(const std::string& pattern, int a) {
  if (pattern.empty()) return {};
  const char* s = tiparm(pattern.c_str(), a);
  return s ? s : "";
}

std::string Expand(const std::string& pattern, int a, int b) {
  if (pattern.empty()) return {};
  const char* s = tiparm(pattern.c_str(), a, b);
  return s ? s : "";
}

std::string Repeat(const std::string& step, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += step;
  return out;
}

// The shorter of two moves; an empty `candidate` is no move at all.
void KeepShorter(std::string& best, bool& haveBest, std::string candidate) {
  if (!haveBest || candidate.size() < best.size()) {
    best = std::move(candidate);
    haveBest = true;
  }
}

// One way to go `count` steps along a line or a column: the parameterised
// move or the one-step move repeated. Empty when the terminal has neither.
std::string Steps(const std::string& many, const std::string& one, int count) {
  std::string best;
  bool haveBest = false;
  if (!many.empty()) KeepShorter(best, haveBest, Expand(many, count));
  if (!one.empty() && count <= kMostRepeatedSteps) KeepShorter(best, haveBest, Repeat(one, count));
  return best;
}

}  // namespace

TerminalWriter::TerminalWriter(TerminalCapabilities capabilities, bool monochrome)
    : caps_(std::move(capabilities)), palette_(Palette::Monochrome) {
  const bool ansi = !caps_.setForeground.empty() && !caps_.setBackground.empty();
  const bool pc = !caps_.setForegroundPc.empty() && !caps_.setBackgroundPc.empty();
  if (!monochrome && caps_.colours >= 8 && (ansi || pc))
    palette_ = caps_.colours >= 16 && ansi ? Palette::Sixteen : Palette::Eight;
}

void TerminalWriter::SetSize(int columns, int rows) {
  if (columns != columns_ || rows != rows_) Forget();
  columns_ = columns;
  rows_ = rows;
}

bool TerminalWriter::TooSmall() const { return rows_ < kScreenRows || columns_ < kScreenColumns; }

void TerminalWriter::Forget() {
  cellsKnown_ = false;
  modelKnown_ = false;
  penKnown_ = false;
  cursorKnown_ = false;
  visibility_ = Visibility::Unknown;
  shapeKnown_ = false;
  noticeShown_ = false;
}

std::string TerminalWriter::EnterBytes() const { return caps_.enterFullScreen + caps_.keypadOn; }

std::string TerminalWriter::LeaveBytes() const {
  std::string out = caps_.exitAttributes + caps_.showCursor + caps_.resetCursorShape + caps_.keypadOff;
  // Without an alternate screen the program's screen stays: the shell goes on below it.
  if (caps_.exitFullScreen.empty()) out += Expand(caps_.cursorAddress, std::max(rows_, 1) - 1, 0);
  return out + caps_.exitFullScreen;
}

bool TerminalWriter::Shows(const Look& shown, const Look& want) {
  if (want.pen.foreground != kAnyInk) return shown == want;
  return shown.glyph == want.glyph && shown.pen.background == want.pen.background && !shown.pen.reverse;
}

// A blank on the black of the screen (plain in monochrome): its ink is seen
// nowhere but under the cursor.
bool TerminalWriter::InkUnseen(const Look& look) const {
  return look.glyph == U' ' && !look.pen.reverse && look.pen.background == (palette_ == Palette::Monochrome ? -1 : 0);
}

bool TerminalWriter::LastCellWraps() const {
  return caps_.autoMargins && !caps_.newlineGlitch && columns_ == kScreenColumns && rows_ == kScreenRows;
}

// A blank on black may take any ink, which saves colour changes. A blank
// on a coloured background (a field) keeps its own: many terminals draw
// the cursor in the ink of the cell under it.
TerminalWriter::Look TerminalWriter::LookOf(const Cell& cell) const {
  Look look = TrueLookOf(cell);
  if (InkUnseen(look)) {
    look.pen.foreground = kAnyInk;
    look.pen.bold = false;
    look.pen.blink = false;
  }
  return look;
}

TerminalWriter::Look TerminalWriter::TrueLookOf(const Cell& cell) const {
  Look look;
  look.glyph = cell.Shown();
  const int foreground = AttributeForeground(cell.attribute);
  const int background = AttributeBackground(cell.attribute);
  Pen& pen = look.pen;
  pen.blink = AttributeBlinks(cell.attribute);
  switch (palette_) {
    case Palette::Sixteen:
      pen.foreground = kPcToAnsi[foreground & 7] + (foreground & 8);
      pen.background = kPcToAnsi[background];
      break;
    case Palette::Eight:
      pen.foreground = kPcToAnsi[foreground & 7];
      pen.bold = (foreground & 8) != 0;
      pen.background = kPcToAnsi[background];
      break;
    case Palette::Monochrome:
      // As on a monochrome adapter: black on black shows nothing, a light
      // background (the input fields) is reverse video, bright is bold.
      if (foreground == 0 && background == 0) look.glyph = U' ';
      pen.reverse = background != 0;
      pen.bold = (foreground & 8) != 0;
      break;
  }
  return look;
}

std::string TerminalWriter::Colour(bool foreground, int colour) const {
  const std::string& ansi = foreground ? caps_.setForeground : caps_.setBackground;
  if (!ansi.empty()) return Expand(ansi, colour);
  return Expand(foreground ? caps_.setForegroundPc : caps_.setBackgroundPc, kPcToAnsi[colour & 7]);
}

namespace {

// The parameters of a "select graphic rendition" sequence (ESC [ params m)
// that is nothing else, or false.
bool RenditionParameters(const std::string& sequence, std::string& parameters) {
  if (sequence.size() < 3 || sequence.compare(0, 2, "\x1b[") != 0 || sequence.back() != 'm') return false;
  parameters = sequence.substr(2, sequence.size() - 3);
  return parameters.find_first_not_of("0123456789;") == std::string::npos;
}

// Appends the pen's sequences, renditions in a row joined into one (ESC [ 30 m
// ESC [ 47 m is ESC [ 30 ; 47 m): the same to the terminal, fewer bytes. A
// sequence that ends in a rendition (sgr0 may be ESC ( B ESC [ m) joins too.
void AppendJoined(const std::vector<std::string>& sequences, std::string& out) {
  std::string joined;  // parameters of the rendition being joined
  bool joining = false;
  auto flush = [&] {
    if (joining) out += "\x1b[" + joined + "m";
    joining = false;
  };
  for (const std::string& sequence : sequences) {
    const std::size_t last = sequence.rfind("\x1b[");
    std::string parameters;
    if (last == std::string::npos || !RenditionParameters(sequence.substr(last), parameters)) {
      flush();
      out += sequence;
      continue;
    }
    if (last > 0) {
      flush();
      out += sequence.substr(0, last);
    }
    if (parameters.empty()) parameters = "0";
    joined = joining ? joined + ";" + parameters : parameters;
    joining = true;
  }
  flush();
}

}  // namespace

// Only what differs is sent; an attribute can only be dropped by sgr0,
// which also drops the colours, so they are set again after it.
void TerminalWriter::SetPen(const Look& look, std::string& out) {
  const bool anyInk = look.pen.foreground == kAnyInk;
  Pen current = penKnown_ ? pen_ : Pen{};
  Pen want = look.pen;
  if (anyInk) {
    want.foreground = current.foreground;
    want.bold = current.bold;
    want.blink = current.blink;
  }
  if (penKnown_ && want == current) return;
  const bool reset = !penKnown_ || (current.bold && !want.bold) || (current.blink && !want.blink) ||
                     (current.reverse && !want.reverse) || (want.foreground == -1 && current.foreground != -1) ||
                     (want.background == -1 && current.background != -1);
  std::vector<std::string> sequences;
  if (reset) {
    sequences.push_back(caps_.exitAttributes);
    current = Pen{};
    if (anyInk) {
      want.foreground = -1;
      want.bold = false;
      want.blink = false;
    }
  }
  if (want.bold && !current.bold) sequences.push_back(caps_.bold);
  if (want.blink && !current.blink) sequences.push_back(caps_.blink);
  if (want.reverse && !current.reverse) sequences.push_back(caps_.reverse);
  if (want.foreground != current.foreground) sequences.push_back(Colour(true, want.foreground));
  if (want.background != current.background) sequences.push_back(Colour(false, want.background));
  AppendJoined(sequences, out);
  pen_ = want;
  penKnown_ = true;
}

// From `fromColumn` to `column` on row `row` (the cursor's row by then).
std::string TerminalWriter::Horizontal(int fromColumn, int row, int column) const {
  if (column == fromColumn) return {};
  std::string best;
  bool haveBest = false;
  if (!caps_.columnAddress.empty()) KeepShorter(best, haveBest, Expand(caps_.columnAddress, column));
  if (column > fromColumn) {
    const int count = column - fromColumn;
    std::string steps = Steps(caps_.cursorRight, caps_.cursorRight1, count);
    if (!steps.empty()) KeepShorter(best, haveBest, std::move(steps));
    std::string again;
    if (WriteAgain(row, fromColumn, column, again)) KeepShorter(best, haveBest, std::move(again));
  } else {
    std::string steps = Steps(caps_.cursorLeft, caps_.cursorLeft1, fromColumn - column);
    if (!steps.empty()) KeepShorter(best, haveBest, std::move(steps));
  }
  if (!caps_.carriageReturn.empty() && column < fromColumn) {
    std::string fromStart = column == 0 ? std::string() : Steps(caps_.cursorRight, caps_.cursorRight1, column);
    if (column == 0 || !fromStart.empty()) KeepShorter(best, haveBest, caps_.carriageReturn + fromStart);
  }
  // No relative way: the caller falls back on the full address.
  return haveBest ? best : Expand(caps_.cursorAddress, row, column);
}

// Writing the cells passed over again, when the pen in force shows them as
// they are (a blank on black takes the pen's ink: no one sees it).
bool TerminalWriter::WriteAgain(int row, int fromColumn, int column, std::string& again) const {
  if (!cellsKnown_ || !penKnown_ || column - fromColumn > kMostRepeatedSteps) return false;
  for (int c = fromColumn; c < column; ++c) {
    const Look& shown = cells_[row * kScreenColumns + c];
    const bool same = shown.pen == pen_ || (InkUnseen(shown) && shown.pen.background == pen_.background && !pen_.reverse);
    if (!same) return false;
    AppendUtf8(again, shown.glyph);
  }
  return true;
}

std::string TerminalWriter::CheapestMove(int row, int column) const {
  std::string best = Expand(caps_.cursorAddress, row, column);
  if (!cursorKnown_) return best;
  std::string vertical;
  bool haveVertical = row == cursorRow_;
  if (row > cursorRow_) {
    vertical = Steps(caps_.cursorDown, caps_.cursorDown1, row - cursorRow_);
    haveVertical = !vertical.empty();
  } else if (row < cursorRow_) {
    vertical = Steps(caps_.cursorUp, caps_.cursorUp1, cursorRow_ - row);
    haveVertical = !vertical.empty();
  }
  if (row != cursorRow_ && !caps_.rowAddress.empty()) {
    std::string address = Expand(caps_.rowAddress, row);
    if (!haveVertical || address.size() < vertical.size()) vertical = std::move(address);
    haveVertical = true;
  }
  if (!haveVertical) return best;
  std::string relative = vertical + Horizontal(cursorColumn_, row, column);
  return relative.size() < best.size() ? relative : best;
}

void TerminalWriter::MoveTo(int row, int column, std::string& out) {
  if (cursorKnown_ && row == cursorRow_ && column == cursorColumn_) return;
  const std::string move = CheapestMove(row, column);
  std::string again;
  if (cursorKnown_ && row == cursorRow_ && column > cursorColumn_ && WriteAgain(row, cursorColumn_, column, again) &&
      again == move) {
    // The blanks written again now have the pen's ink.
    for (int c = cursorColumn_; c < column; ++c) cells_[row * kScreenColumns + c].pen = pen_;
  }
  out += move;
  cursorKnown_ = true;
  cursorRow_ = row;
  cursorColumn_ = column;
}

void TerminalWriter::WriteCell(int index, const Look& look, std::string& out) {
  const int row = index / kScreenColumns;
  const int column = index % kScreenColumns;
  MoveTo(row, column, out);
  SetPen(look, out);
  AppendUtf8(out, look.glyph);
  cells_[index] = Look{look.glyph, pen_};
  if (column + 1 < columns_) {
    cursorColumn_ = column + 1;
  } else if (!caps_.autoMargins) {
    // Stays on the last column.
  } else if (caps_.newlineGlitch || row + 1 >= rows_) {
    cursorKnown_ = false;  // the wrap is pending: only a full address is sure
  } else {
    cursorRow_ = row + 1;
    cursorColumn_ = 0;
  }
}

// The bottom-right cell on a terminal that wraps (and so would scroll) as
// soon as it is written: the last glyph goes into the cell before it and is
// pushed into place by inserting that cell's own glyph in front of it.
void TerminalWriter::WriteLastCell(const Look& beforeLast, const Look& last, std::string& out) {
  if (caps_.insertCharacter.empty() && (caps_.enterInsertMode.empty() || caps_.exitInsertMode.empty())) {
    cells_[kLastCell] = last;  // no way to write it without scrolling: it is left as it is
    return;
  }
  const int row = kScreenRows - 1;
  const int column = kScreenColumns - 2;
  MoveTo(row, column, out);
  SetPen(last, out);
  AppendUtf8(out, last.glyph);
  const Look lastShown{last.glyph, pen_};
  cursorColumn_ = column + 1;
  MoveTo(row, column, out);
  const bool insertMode = !caps_.enterInsertMode.empty() && !caps_.exitInsertMode.empty();
  if (insertMode) {
    out += caps_.enterInsertMode;
  } else {
    out += caps_.insertCharacter;
  }
  SetPen(beforeLast, out);
  AppendUtf8(out, beforeLast.glyph);
  if (insertMode) out += caps_.exitInsertMode;
  cells_[kLastCell - 1] = Look{beforeLast.glyph, pen_};
  cells_[kLastCell] = lastShown;
  cursorColumn_ = column + 1;
}

void TerminalWriter::SetVisibility(Visibility visibility, std::string& out) {
  if (visibility == visibility_) return;
  switch (visibility) {
    case Visibility::Hidden:
      out += caps_.hideCursor;
      break;
    case Visibility::VeryVisible:
      if (!caps_.veryVisibleCursor.empty()) {
        out += caps_.veryVisibleCursor;
        break;
      }
      [[fallthrough]];
    case Visibility::Normal:
    case Visibility::Unknown:
      out += caps_.showCursor;
      break;
  }
  visibility_ = visibility;
}

void TerminalWriter::ShowCursor(const Screen& screen, std::string& out) {
  MoveTo(screen.Row() - 1, screen.Column() - 1, out);
  const CursorShape shape = WantsBlockCursor(screen) ? CursorShape::Block : CursorShape::Underline;
  if (!caps_.setCursorShape.empty()) {
    if (!shapeKnown_ || shape != shape_) out += Expand(caps_.setCursorShape, shape == CursorShape::Block ? 2 : 4);
    shape_ = shape;
    shapeKnown_ = true;
    SetVisibility(Visibility::Normal, out);
  } else {
    // Without a shape control a block is the terminal's "very visible" cursor.
    SetVisibility(shape == CursorShape::Block ? Visibility::VeryVisible : Visibility::Normal, out);
  }
}

void TerminalWriter::ClearAll(const Screen& screen, std::string& out) {
  Look blank;
  blank.pen.foreground = kAnyInk;
  if (palette_ != Palette::Monochrome && caps_.backColourErase) {
    // The screen is cleared to the background most of the model's cells have.
    int counts[16] = {};
    for (const Cell& cell : screen.Cells()) ++counts[LookOf(cell).pen.background & 15];
    blank.pen.background = static_cast<int>(std::max_element(std::begin(counts), std::end(counts)) - counts);
    penKnown_ = false;  // reset first, whatever the terminal had
    SetPen(blank, out);
  } else {
    out += caps_.exitAttributes;
    pen_ = Pen{};
    penKnown_ = true;
  }
  out += caps_.clearScreen;
  // Cleared in the pen just set: the terminal's own ink.
  blank.pen = pen_;
  cells_.fill(blank);
  cellsKnown_ = true;
  modelKnown_ = false;
  cursorKnown_ = true;
  cursorRow_ = 0;
  cursorColumn_ = 0;
}

std::string TerminalWriter::TooSmallNotice(int columns, int rows) {
  return "KWIZOMATIC needs a terminal of " + std::to_string(kScreenColumns) + " columns and " +
         std::to_string(kScreenRows) + " rows.\r\nThis window has " + std::to_string(columns) + " columns and " +
         std::to_string(rows) + " rows:\r\nenlarge the window to go on.";
}

void TerminalWriter::ShowNotice(std::string& out) {
  if (noticeShown_) return;
  out += caps_.exitAttributes + caps_.clearScreen + TooSmallNotice(columns_, rows_);
  pen_ = Pen{};
  penKnown_ = true;
  cellsKnown_ = false;
  modelKnown_ = false;
  cursorKnown_ = false;
  SetVisibility(Visibility::Hidden, out);
  noticeShown_ = true;
}

TerminalWriter::RowMemory TerminalWriter::Remember(int row) const {
  RowMemory memory{{}, penKnown_, pen_, cursorKnown_, cursorRow_, cursorColumn_};
  std::copy_n(cells_.begin() + row * kScreenColumns, kScreenColumns, memory.cells.begin());
  return memory;
}

void TerminalWriter::Recall(int row, const RowMemory& memory) {
  std::copy(memory.cells.begin(), memory.cells.end(), cells_.begin() + row * kScreenColumns);
  penKnown_ = memory.penKnown;
  pen_ = memory.pen;
  cursorKnown_ = memory.cursorKnown;
  cursorRow_ = memory.cursorRow;
  cursorColumn_ = memory.cursorColumn;
}

std::size_t TerminalWriter::CostToGoal(const CursorGoal& goal) const {
  if (!goal.shown || (cursorKnown_ && goal.row == cursorRow_ && goal.column == cursorColumn_)) return 0;
  return CheapestMove(goal.row, goal.column).size();
}

// A blank that inserting or deleting characters brings in: the background
// in force where the terminal erases in it (bce), else its own; the ink is
// not known.
TerminalWriter::Look TerminalWriter::ErasedLook() const {
  Look blank;
  blank.pen.foreground = kAnyInk;
  if (!penKnown_ || pen_.reverse) {
    blank.pen.background = kUnknownBackground;
  } else {
    blank.pen.background = caps_.backColourErase ? pen_.background : -1;
  }
  return blank;
}

void TerminalWriter::InsertCells(int row, int column, int count, std::string& out) {
  MoveTo(row, column, out);
  out += Steps(caps_.insertCharacters, caps_.insertCharacter, count);
  const auto begin = cells_.begin() + row * kScreenColumns;
  std::move_backward(begin + column, begin + kScreenColumns - count, begin + kScreenColumns);
  std::fill(begin + column, begin + column + count, ErasedLook());
}

void TerminalWriter::DeleteCells(int row, int column, int count, std::string& out) {
  MoveTo(row, column, out);
  out += Steps(caps_.deleteCharacters, caps_.deleteCharacter, count);
  const auto begin = cells_.begin() + row * kScreenColumns;
  std::move(begin + column + count, begin + kScreenColumns, begin + column);
  std::fill(begin + kScreenColumns - count, begin + kScreenColumns, ErasedLook());
}

bool TerminalWriter::CanShift(Shift shift, int end) const {
  const bool insert = !caps_.insertCharacters.empty() || !caps_.insertCharacter.empty();
  const bool remove = !caps_.deleteCharacters.empty() || !caps_.deleteCharacter.empty();
  if (end < kScreenColumns) return insert && remove;
  return shift == Shift::Right ? insert : remove;
}

// Moves the cells from `first` up to `end` of a row `count` cells right or
// left, leaving blanks where they were. The terminal moves everything up to
// the right margin, so a stretch that ends before it is closed again at the
// other end: cells beyond `end` keep their places.
void TerminalWriter::ShiftCells(int row, Shift shift, int first, int end, int count, std::string& out) {
  if (shift == Shift::Right) {
    if (end < kScreenColumns) DeleteCells(row, end - count, count, out);
    InsertCells(row, first, count, out);
  } else {
    DeleteCells(row, first, count, out);
    if (end < kScreenColumns) InsertCells(row, end - count, count, out);
  }
}

// A run of changed blanks on black from `column`, erased in the background
// in force where the terminal erases in it; answers how many cells it
// erased (none when writing them is cheaper or the terminal cannot).
int TerminalWriter::EraseBlanks(int row, int column, const RowLooks& wants, std::string& out) {
  const Look& want = wants[column];
  if (want.pen.foreground != kAnyInk) return 0;
  int end = column;
  int changed = 0;
  for (; end < kScreenColumns && wants[end].pen.foreground == kAnyInk &&
         wants[end].pen.background == want.pen.background;
       ++end)
    if (!Shows(cells_[row * kScreenColumns + end], wants[end])) ++changed;
  const bool toTheEnd = end == kScreenColumns && !caps_.clearToLineEnd.empty();
  if (toTheEnd ? changed < kFewestErasedToTheEnd : caps_.eraseCharacters.empty() || changed < kFewestErasedWithin)
    return 0;
  MoveTo(row, column, out);
  SetPen(want, out);  // the cell is written in this pen if it is not erased
  const Look erased = ErasedLook();
  if (erased.pen.background != want.pen.background) return 0;
  out += toTheEnd ? caps_.clearToLineEnd : Expand(caps_.eraseCharacters, end - column);
  std::fill(cells_.begin() + row * kScreenColumns + column, cells_.begin() + row * kScreenColumns + end, erased);
  return end - column;
}

void TerminalWriter::WriteChangedCells(int row, const RowLooks& wants, std::string& out) {
  for (int column = 0; column < kScreenColumns; ++column) {
    const int index = row * kScreenColumns + column;
    if (Shows(cells_[index], wants[column])) continue;
    if (const int erased = EraseBlanks(row, column, wants, out); erased > 0) {
      column += erased - 1;
      continue;
    }
    if (index == kLastCell && LastCellWraps()) {
      WriteLastCell(wants[column - 1], wants[column], out);
    } else {
      WriteCell(index, wants[column], out);
    }
  }
}

// A row whose cells changed: written cell by cell, or, where the terminal
// can insert and delete characters and that is cheaper (text typed or
// deleted in the middle of a field), its cells shifted first and what then
// still differs written. The bytes counted include the way to the cursor.
void TerminalWriter::ShowRow(int row, const RowLooks& wants, const CursorGoal& goal, bool tryShifts,
                             std::string& out) {
  const Look* shown = &cells_[row * kScreenColumns];
  int first = -1, last = -1, differing = 0;
  for (int column = 0; column < kScreenColumns; ++column) {
    if (Shows(shown[column], wants[column])) continue;
    if (first < 0) first = column;
    last = column;
    ++differing;
  }
  if (first < 0) return;
  if (!tryShifts || differing < kFewestShiftedChanges || !(CanShift(Shift::Right, kScreenColumns) || CanShift(Shift::Left, kScreenColumns))) {
    WriteChangedCells(row, wants, out);
    return;
  }
  const RowMemory before = Remember(row);
  std::string best;
  WriteChangedCells(row, wants, best);
  std::size_t bestCost = best.size() + CostToGoal(goal);
  const RowMemory written = Remember(row);
  bool shifted = false;
  RowMemory bestMemory;
  // The stretch shifted ends just after the last changed cell, or at the margin.
  std::vector<int> ends{last + 1};
  if (last + 1 < kScreenColumns) ends.push_back(kScreenColumns);
  for (const Shift shift : {Shift::Right, Shift::Left}) {
    for (const int end : ends) {
      if (!CanShift(shift, end)) continue;
      for (int count = 1; count <= kMostShiftedCells && first + count < end; ++count) {
        // Only a shift that puts more cells in place than it disturbs is worth writing out.
        RowLooks moved;
        std::copy_n(before.cells.begin(), kScreenColumns, moved.begin());
        auto from = moved.begin();
        if (shift == Shift::Right) {
          std::move_backward(from + first, from + end - count, from + end);
        } else {
          std::move(from + first + count, from + end, from + first);
        }
        int still = 0;
        for (int column = 0; column < kScreenColumns; ++column)
          if (!Shows(moved[column], wants[column])) ++still;
        if (still + count >= differing) continue;
        Recall(row, before);
        std::string trial;
        ShiftCells(row, shift, first, end, count, trial);
        WriteChangedCells(row, wants, trial);
        const std::size_t cost = trial.size() + CostToGoal(goal);
        if (cost < bestCost) {
          best = std::move(trial);
          bestCost = cost;
          bestMemory = Remember(row);
          shifted = true;
        }
      }
    }
  }
  Recall(row, shifted ? bestMemory : written);
  out += best;
}

// The cell under the cursor in its true ink, which many terminals give the cursor.
void TerminalWriter::ShowCursorCell(const Screen& screen, std::string& out) {
  const int row = screen.Row() - 1;
  const int column = screen.Column() - 1;
  if (row < 0 || row >= kScreenRows || column < 0 || column >= kScreenColumns) return;
  const int index = row * kScreenColumns + column;
  const Look want = TrueLookOf(screen.Cells()[index]);
  if (cells_[index] == want) return;
  if (index == kLastCell && LastCellWraps()) {
    WriteLastCell(TrueLookOf(screen.Cells()[index - 1]), want, out);
  } else {
    WriteCell(index, want, out);
  }
}

void TerminalWriter::Show(const Screen& screen, std::string& out) {
  if (TooSmall()) {
    ShowNotice(out);
    return;
  }
  // The notice leaves the cells unknown: the screen comes back whole.
  if (!cellsKnown_) {
    noticeShown_ = false;
    ClearAll(screen, out);
  }
  const bool cursorShown = screen.CursorShown();
  // Hidden before the cells change, shown after they have: no cursor flies across the screen.
  if (!cursorShown) SetVisibility(Visibility::Hidden, out);
  const CursorGoal goal{cursorShown, screen.Row() - 1, screen.Column() - 1};
  const auto& cells = screen.Cells();
  RowLooks wants;
  for (int row = 0; row < kScreenRows; ++row) {
    const auto begin = cells.begin() + row * kScreenColumns;
    if (modelKnown_ && std::equal(begin, begin + kScreenColumns, model_.begin() + row * kScreenColumns)) continue;
    for (int column = 0; column < kScreenColumns; ++column) wants[column] = LookOf(begin[column]);
    // After a full clear there is nothing on the terminal worth shifting.
    ShowRow(row, wants, goal, modelKnown_, out);
  }
  model_ = cells;
  modelKnown_ = true;
  if (cursorShown) {
    ShowCursorCell(screen, out);
    ShowCursor(screen, out);
  }
}

}  // namespace kwz
