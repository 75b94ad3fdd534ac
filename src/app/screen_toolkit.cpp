/*
 * Draws frames and centred text, switches the text colours, rings the bell and tells whether the
 * display counts as colour. Everything acts on the screen, bell and display state of the Context
 * passed in, with rows and columns counted from 1. Colours set by a call stay in force for later
 * writing.
 */
#include "app/screen_toolkit.h"

#include <algorithm>
#include <utility>

#include "platform/bell.h"
#include "platform/screen.h"

namespace kwz {
namespace {

constexpr char kTopLeft = static_cast<char>(201);
constexpr char kTopRight = static_cast<char>(187);
constexpr char kBottomLeft = static_cast<char>(200);
constexpr char kBottomRight = static_cast<char>(188);
constexpr char kHorizontal = static_cast<char>(205);
constexpr char kVertical = static_cast<char>(186);
constexpr char kDividerLeft = static_cast<char>(204);
constexpr char kDividerRight = static_cast<char>(185);
constexpr char kDividerTop = static_cast<char>(203);
constexpr char kDividerBottom = static_cast<char>(202);
constexpr char kCrossing = static_cast<char>(206);

void Put(Context& c, int row, int column, char ch) {
  c.screen.Locate(row, column);
  c.screen.Write(std::string_view(&ch, 1));
}

}  // namespace

// The edges may come in either order and are swapped before they are held to rows 1 to 24 and
// columns 1 to 79: rows 30 and 20 become 20 and 24. A frame pressed flat becomes a divider line
// and one squeezed to a point a crossing, so rows 24 to 30 draw one line on row 24.
void DrawFrame(Context& c, int foreground, int background, int top, int left, int bottom, int right) {
  if (top > bottom) std::swap(top, bottom);
  top = std::clamp(top, 1, 24);
  bottom = std::clamp(bottom, 1, 24);
  if (left > right) std::swap(left, right);
  left = std::clamp(left, 1, 79);
  right = std::clamp(right, 1, 79);
  c.screen.SetColours(foreground, background);

  if (top != bottom && left != right) {
    Put(c, top, left, kTopLeft);
    for (int col = left + 1; col <= right - 1; ++col) Put(c, top, col, kHorizontal);
    Put(c, top, right, kTopRight);
    for (int row = top + 1; row <= bottom - 1; ++row) Put(c, row, right, kVertical);
    Put(c, bottom, right, kBottomRight);
    for (int col = right - 1; col >= left + 1; --col) Put(c, bottom, col, kHorizontal);
    Put(c, bottom, left, kBottomLeft);
    for (int row = bottom - 1; row >= top + 1; --row) Put(c, row, left, kVertical);
  } else if (top == bottom && left != right) {
    Put(c, top, left, kDividerLeft);
    for (int col = left + 1; col <= right - 1; ++col) Put(c, top, col, kHorizontal);
    Put(c, top, right, kDividerRight);
  } else if (left == right && top != bottom) {
    Put(c, top, left, kDividerTop);
    for (int row = top + 1; row <= bottom - 1; ++row) Put(c, row, left, kVertical);
    Put(c, bottom, left, kDividerBottom);
  } else {
    Put(c, top, left, kCrossing);
  }
}

void CenterText(Context& c, int row, std::string_view text) {
  // A text of 10 characters starts in column 35; from 80 characters on the result is 0 or less and
  // is raised to column 1.
  int column = 40 - static_cast<int>(text.size()) / 2;
  c.screen.Locate(row, std::max(column, 1));
  c.screen.Write(text);
}

void HighlightOn(Context& c) { c.screen.SetColours(COLOUR_YELLOW, COLOUR_BLACK, COLOUR_BLACK); }

// Sets fixed colours, not those in force before HighlightOn; a caller that used others must set
// them again.
void HighlightOff(Context& c) { c.screen.SetColours(COLOUR_CYAN, COLOUR_BLACK, COLOUR_BLACK); }

void Alert(Context& c) { c.bell.Ring(); }

void AlertTimes(Context& c, int times) {
  for (int i = 0; i < times; ++i) Alert(c);
}

int GetVideoMode(Context& c) { return c.screen.VideoMode() & 0xFF; }

void DetectDisplay(Context& c) {
  // Modes 0 to 6 count as colour, 7 and above do not.
  c.display.colourDisplay = GetVideoMode(c) < 7;
}

}  // namespace kwz
