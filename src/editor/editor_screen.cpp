/*
 * Paints the editor's screen in two parts: DrawEditorScreen clears it and lays down the key line,
 * the hints and their frame, and ShowRecordHeader then rewrites its own row for each record shown.
 */
#include "editor/editor_screen.h"

#include <string>

#include "kernel/number_text.h"
#include "kernel/screen_toolkit.h"
#include "platform/base/screen.h"

namespace kwz {
namespace {

struct FunctionKeyLabel {
  const char* name;
  const char* caption;
};

// F9 is shown with an empty caption: it does nothing in the editor.
constexpr FunctionKeyLabel kFunctionKeyLine[10] = {
    {"F1", ">FRST "}, {"F2", ">LAST "}, {"F3", ">SRCH "}, {"F4", ">PREV "}, {"F5", ">NEXT "},
    {"F6", ">GOTO "}, {"F7", ">DEL  "}, {"F8", ">INS  "}, {"F9", ">     "}, {"F0", ">QUIT"},
};

// The editor's only help: how the teacher fills a record for each type of question.
constexpr const char* kHintBox[] = {
    "  Alt-H is your Help hot key",
    "  True/False   <+ for True & - for False in CHOI field A and B>",
    "               <T or F in ANSWER field>",
    "  Multiple Ch.",
    "  Fill In      <ANSWER field must be more than 1 character>",
    "  Short Answer <X in ANSWER field>",
};

constexpr int kHintFirstRow = 17;
constexpr int kHintColumn = 10;
// The red frame around the hint box.
constexpr int kHintFrameTop = 16;
constexpr int kHintFrameLeft = 7;
// Six hint lines from row 17 end on row 22, just above this edge.
constexpr int kHintFrameBottom = 23;
// The longest hint line, 63 characters from column 10, ends in column 72, just inside.
constexpr int kHintFrameRight = 73;

}  // namespace

// The entries take 79 columns (ten names of 2, nine captions of 6, the last of 5), which stops
// short of column 80 on the bottom row.
void DrawFunctionKeyLine(Screen& s) {
  s.Locate(kFunctionKeyRow, 1);
  for (const FunctionKeyLabel& key : kFunctionKeyLine) {
    HighlightOn(s);
    s.Write(key.name);
    HighlightOff(s);
    s.Write(key.caption);
  }
}

void DrawEditorScreen(Screen& s, DisplayState& display) {
  s.Clear();
  DetectDisplay(s, display);

  DrawFunctionKeyLine(s);

  s.Locate(kHintFirstRow, 1);
  // Only the first hint line, the one about the help key, is highlighted.
  bool first = true;
  for (const char* line : kHintBox) {
    if (first) {
      HighlightOn(s);
    } else {
      HighlightOff(s);
    }
    first = false;
    s.MoveToColumn(kHintColumn);
    s.Write(line);
    s.NewLine();
  }

  DrawFrame(s, COLOUR_RED, COLOUR_BLACK, kHintFrameTop, kHintFrameLeft, kHintFrameBottom, kHintFrameRight);
  HighlightOff(s);
}

void ShowRecordHeader(Screen& s, long recordNumber) {
  HighlightOff(s);
  // A shorter header would leave the ends of a longer one standing, so 12 blanks go first: room
  // for the 8 characters of the label and a number of up to four.
  CenterText(s, kEditorMessageRow, std::string(12, ' '));
  CenterText(s, kEditorMessageRow, "Record #" + ShortNumberText(recordNumber));
}

}  // namespace kwz
