#pragma once
// Small routines every screen uses.
#include <string_view>

#include "kernel/context.h"

namespace kwz {

constexpr int COLOUR_BLACK = 0;
constexpr int COLOUR_CYAN = 3;
constexpr int COLOUR_RED = 4;
constexpr int COLOUR_LIGHT_GREY = 7;
constexpr int COLOUR_YELLOW = 14;
constexpr int COLOUR_WHITE = 15;
constexpr int BLINK = 16;  // added to a foreground

void DrawFrame(Context& c, int foreground, int background, int top, int left, int bottom, int right);
void CenterText(Context& c, int row, std::string_view text);
void HighlightOn(Context& c);
void HighlightOff(Context& c);
void Alert(Context& c);
void AlertTimes(Context& c, int times);  // a stronger warning: 15 or 30 alerts in a row
int GetVideoMode(Context& c);
void DetectDisplay(Context& c);

}  // namespace kwz
