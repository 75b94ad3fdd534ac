#pragma once
// Small routines every screen uses.
#include <string_view>

#include "kernel/context.h"
#include "kernel/program_state.h"
#include "platform/bell.h"
#include "platform/screen.h"

namespace kwz {

constexpr int COLOUR_BLACK = 0;
constexpr int COLOUR_CYAN = 3;
constexpr int COLOUR_RED = 4;
constexpr int COLOUR_LIGHT_GREY = 7;
constexpr int COLOUR_YELLOW = 14;
constexpr int COLOUR_WHITE = 15;
constexpr int BLINK = 16;  // added to a foreground

void DrawFrame(Screen& screen, int foreground, int background, int top, int left, int bottom, int right);
void CenterText(Screen& screen, int row, std::string_view text);
void HighlightOn(Screen& screen);
void HighlightOff(Screen& screen);
void Alert(Bell& bell);
void AlertTimes(Bell& bell, int times);  // a stronger warning: 15 or 30 alerts in a row
int GetVideoMode(const Screen& screen);
// Whether the display shows colours, from its video mode.
void DetectDisplay(const Screen& screen, DisplayState& display);

// TRANSITION
inline void DrawFrame(Context& c, int f, int b, int t, int l, int bo, int r) { DrawFrame(c.screen, f, b, t, l, bo, r); }
inline void CenterText(Context& c, int row, std::string_view text) { CenterText(c.screen, row, text); }
inline void HighlightOn(Context& c) { HighlightOn(c.screen); }
inline void HighlightOff(Context& c) { HighlightOff(c.screen); }
inline void Alert(Context& c) { Alert(c.bell); }
inline void AlertTimes(Context& c, int times) { AlertTimes(c.bell, times); }
inline void DetectDisplay(Context& c) { DetectDisplay(c.screen, c.display); }

}  // namespace kwz
