#include "platform/terminal_display.h"

#include "platform/cp437.h"
#include "platform/terminal_curses.h"

namespace kwz {
namespace {

// PC colour numbers 0-7 (black, blue, green, cyan, red, magenta, brown,
// grey) in curses order, where red and blue trade places.
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

std::string Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

}  // namespace

TerminalDisplay::TerminalDisplay(const Screen& screen, bool monochrome, std::FILE* output)
    : screen_(screen), output_(output), palette_(Palette::Monochrome) {
  if (!monochrome && has_colors() && start_color() == OK) palette_ = COLORS >= 16 ? Palette::Sixteen : Palette::Eight;
  shapeSet_ = Capability("Ss");
  shapeReset_ = Capability("Se");
}

// A sequence curses does not send itself (the cursor shape), to the
// terminal's output at once; curses has nothing buffered between updates.
void TerminalDisplay::Send(const char* sequence) {
  if (sequence == nullptr || output_ == nullptr) return;
  std::fputs(sequence, output_);  // the shape sequences have no padding
  std::fflush(output_);
}

short TerminalDisplay::PairFor(int foreground, int background) {
  auto key = std::make_pair(foreground, background);
  auto it = pairs_.find(key);
  if (it != pairs_.end()) return it->second;
  if (nextPair_ < COLOR_PAIRS && nextPair_ < 32767) {
    short pair = nextPair_++;
    init_pair(pair, static_cast<short>(foreground), static_cast<short>(background));
    pairs_[key] = pair;
    return pair;
  }
  // Every pair is taken (terminals with few pairs): a pair already made
  // with the same background keeps fields and frames readable; a pair is
  // never changed, since cells on the screen still use it.
  for (const auto& [made, pair] : pairs_)
    if (made.second == background) return pair;
  return pairs_.empty() ? 0 : pairs_.begin()->second;
}

void TerminalDisplay::DrawCell(int index, const Cell& cell) {
  const int foreground = AttributeForeground(cell.attribute);
  const int background = AttributeBackground(cell.attribute);
  wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.character)), 0};
  attr_t attributes = AttributeBlinks(cell.attribute) ? A_BLINK : A_NORMAL;
  short pair = 0;
  switch (palette_) {
    case Palette::Sixteen:
      pair = PairFor(kPcToCurses[foreground & 7] + (foreground & 8), kPcToCurses[background]);
      break;
    case Palette::Eight:
      pair = PairFor(kPcToCurses[foreground & 7], kPcToCurses[background]);
      if (foreground & 8) attributes |= A_BOLD;
      break;
    case Palette::Monochrome:
      // As on a monochrome adapter: black on black shows nothing, a light
      // background (the input fields) is reverse video, bright is bold.
      if (foreground == 0 && background == 0) glyph[0] = L' ';
      if (background != 0) attributes |= A_REVERSE;
      if (foreground & 8) attributes |= A_BOLD;
      break;
  }
  cchar_t out;
  setcchar(&out, glyph, attributes, pair, nullptr);
  mvwadd_wch(stdscr, index / kScreenColumns, index % kScreenColumns, &out);
}

bool TerminalDisplay::TooSmall() const { return LINES < kScreenRows || COLS < kScreenColumns; }

void TerminalDisplay::ShowNotice() {
  if (noticeShown_) return;
  werase(stdscr);
  wattrset(stdscr, A_NORMAL);
  mvwprintw(stdscr, 0, 0, kTooSmallNotice, COLS, LINES);
  if (cursorVisibility_ != 0) {
    curs_set(0);
    cursorVisibility_ = 0;
  }
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  noticeShown_ = true;
  shownValid_ = false;
}

void TerminalDisplay::Show() {
  if (TooSmall()) {
    ShowNotice();
    return;
  }
  if (noticeShown_ || !shownValid_) {
    werase(stdscr);
    clearok(curscr, TRUE);
    noticeShown_ = false;
  }
  const auto& cells = screen_.Cells();
  for (int i = 0; i < kScreenCells; ++i) {
    if (shownValid_ && cells[i] == shown_[i]) continue;
    DrawCell(i, cells[i]);
    shown_[i] = cells[i];
  }
  shownValid_ = true;

  const bool visible = screen_.CursorShown();
  const Shape shape = screen_.CursorFirstScanLine() == 0 ? Shape::Block : Shape::Underline;
  int visibility = 0;
  if (visible) visibility = shapeSet_.empty() ? (shape == Shape::Block ? 2 : 1) : 1;
  // Hidden before the cells change, shown after they have: no cursor flies across the screen.
  if (visibility == 0 && cursorVisibility_ != 0) {
    curs_set(0);
    cursorVisibility_ = 0;
  }
  if (visible && !shapeSet_.empty() && shape != shape_) {
    Send(tiparm(shapeSet_.c_str(), shape == Shape::Block ? 2 : 4));
    shape_ = shape;
  }
  wmove(stdscr, screen_.Row() - 1, screen_.Column() - 1);
  wnoutrefresh(stdscr);
  doupdate();
  if (visibility != 0 && cursorVisibility_ != visibility) {
    curs_set(visibility);
    cursorVisibility_ = visibility;
  }
}

void TerminalDisplay::Invalidate() {
  shownValid_ = false;
  noticeShown_ = false;
}

void TerminalDisplay::RestoreCursorShape() {
  if (shape_ != Shape::Unknown && !shapeReset_.empty()) Send(shapeReset_.c_str());
  shape_ = Shape::Unknown;
}

}  // namespace kwz
