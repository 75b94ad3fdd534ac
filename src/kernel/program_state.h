#pragma once
// The state that outlives one activity, as plain data: what the dialogues
// leave for the steps after them. Nothing here reads the screen, the keyboard
// or a file; the activities fill it and pass it on.
#include <string>

namespace kwz {

// A test has at most this many questions; the lists below are indexed 1..300.
constexpr int kMaxQuestions = 300;

enum class QuestionType { TrueFalse = 0, MultipleChoice = 1, FillInTheBlank = 2, ShortAnswer = 3 };
constexpr int kQuestionTypes = 4;

struct DisplayState {
  bool colourDisplay = false;  // video mode below 7; chooses the field cursor's scan lines
};

// The last values given to PlaceCursor; all 0 at program start.
struct CursorMemory {
  int row = 0;
  int column = 0;
  int visible = 0;
  int firstScanLine = 0;
  int lastScanLine = 0;
};

// Field input state that lives for the whole run.
struct FieldInputState {
  bool overwriteMode = false;  // only Insert toggles it, in any field
  CursorMemory cursor;
};

// The editor's search, kept for the whole run, across editor runs and banks.
struct SearchState {
  std::string lastSearchText;  // upper case, at most 20 characters
  int searchResumePoint = 0;   // 0 before the first search of the run
};

}  // namespace kwz
