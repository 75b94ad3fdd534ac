#pragma once
// Small routines every screen uses.
#include <array>
#include <string_view>
#include <vector>

#include "kernel/context.h"
#include "kernel/program_state.h"
#include "platform/base/bell.h"
#include "platform/base/code_page.h"
#include "platform/base/screen.h"

namespace kwz {

constexpr int COLOUR_BLACK = 0;
constexpr int COLOUR_CYAN = 3;
constexpr int COLOUR_RED = 4;
constexpr int COLOUR_LIGHT_GREY = 7;
constexpr int COLOUR_YELLOW = 14;
constexpr int COLOUR_WHITE = 15;
constexpr int BLINK = 16;  // added to a foreground

// A line of words on one row over what is there (a field's refusal, say),
// which gives the row back as it was once Clear is called (at the next key).
// The cursor does not move.
class RowNotice {
 public:
  void Show(Screen& screen, int row, std::string_view cp437);
  // The same of UTF-8 words: a character CP437 lacks is shown as itself.
  void ShowUtf8(Screen& screen, int row, std::string_view utf8);
  void Clear(Screen& screen);
  bool Shown() const { return row_ != 0; }

 private:
  void ShowCells(Screen& screen, int row, const std::vector<Cell>& cells);
  int row_ = 0;
  std::array<Cell, kScreenColumns> saved_{};
};

void DrawFrame(Screen& screen, int foreground, int background, int top, int left, int bottom, int right);
// The text's bytes are of `page` (a bank's text in its own page).
void CenterText(Screen& screen, int row, std::string_view text, CodePage page = CodePage::Cp437);
void HighlightOn(Screen& screen);
void HighlightOff(Screen& screen);
void Alert(Bell& bell);
void AlertTimes(Bell& bell, int times);  // a stronger warning: 15 or 30 alerts in a row
int GetVideoMode(const Screen& screen);
// Whether the display shows colours, from its video mode.
void DetectDisplay(const Screen& screen, DisplayState& display);


}  // namespace kwz
