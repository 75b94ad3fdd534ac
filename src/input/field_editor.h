#pragma once
// The one way the user types a value: a single line of text edited in a
// window of cells on one row, ended by one of the caller's exit keys.
#include <initializer_list>
#include <string>
#include <string_view>

#include "kernel/program_state.h"
#include "kernel/screen_toolkit.h"
#include "platform/base/code_page.h"
#include "platform/base/bell.h"
#include "platform/base/key_codes.h"
#include "platform/base/keyboard.h"
#include "platform/base/screen.h"

namespace kwz {

// The field's flags, added together.
constexpr int FIELD_KEEP_TEXT = 1;        // the first character typed does not empty the text
constexpr int FIELD_CURSOR_PAST_END = 2;  // the cursor may stand after a full text
// A request to stop the program ends the edit with KEY_STOP and the text as
// typed, for a screen that keeps it; without it the stop goes on as
// TerminalStop, the field's text given up.
constexpr int FIELD_STOP_ENDS_EDIT = 4;

// The end of an edit that a request to stop cut short (FIELD_STOP_ENDS_EDIT):
// no key, so no exit-key list can hold it.
constexpr KeyCode KEY_STOP = -1;

constexpr int ATTR_PROMPT = 3;    // cyan on black
constexpr int ATTR_FIELD = 112;   // black on light grey

// A field as a screen asks for it, written with designated initialisers:
//   FieldSpec{.row = 2, .column = 20, .width = 4, .maxLength = 3, .allowed = "0123456789",
//             .exitKeys = ExitKeyList({KEY_ENTER}), .flags = FIELD_KEEP_TEXT}
// A field that is only shown (`displayOnly`) is drawn once and reads no key;
// its flags do not count then.
struct FieldSpec {
  int row = 1;
  int column = 1;             // the window's first cell; for PromptField the prompt's
  int width = 1;              // cells of the window
  int maxLength = 1;          // most characters the text may hold
  std::string allowed = {};   // characters accepted when typed; empty: every one
  std::string exitKeys = {};  // as ExitKeyList makes it
  int promptAttribute = ATTR_PROMPT;
  int fieldAttribute = ATTR_FIELD;
  int flags = 0;              // FIELD_KEEP_TEXT, FIELD_CURSOR_PAST_END, FIELD_STOP_ENDS_EDIT
  bool displayOnly = false;
  // The code page of the text: a bank's field holds the bank's bytes, shown
  // and typed as that page has them.
  CodePage codePage = CodePage::Cp437;
};

// What a field works with: the screen it is drawn on, the bell that refuses
// a key, the field input's memory (insert mode and the cursor, kept from one
// field to the next) and the display's kind, which sets the cursor's lines.
struct FieldSurroundings {
  Screen& screen;
  Bell& bell;
  FieldInputState& input;
  bool colourDisplay = false;
};

// What a field gives back: the edited text (not trimmed), whether it differs
// from the text the edit started from, and the key that ended the edit.
struct FieldAnswer {
  std::string text;
  bool changed = false;
  KeyCode exitKey = KEY_ENTER;
  int stopSignal = 0;  // with KEY_STOP: the signal that asked the program to stop
};

// The exit-key list of the given keys: a plain key as its byte, an extended
// key as a zero byte and its scan code.
std::string ExitKeyList(std::initializer_list<KeyCode> keys);

// One edit of a field, fed one key at a time. `text` is the caller's and is
// edited in place; it is cut to maxLength at once, and the cut text is the
// text the edit started from.
class FieldEditor {
 public:
  static constexpr KeyCode kGoOn = 0;

  FieldEditor(const FieldSurroundings& around, const FieldSpec& spec, std::string& text);

  // Handles one key (KEY_NONE: none has come yet). Answers kGoOn, or the exit
  // key that ends the edit; a field that is only shown ends on the first call
  // with KEY_ENTER, whatever the key.
  KeyCode Feed(KeyCode key);
  // Scrolls the window to the cursor, shows and shapes the cursor, and writes
  // the window's cells when they are not on the screen yet or have changed.
  void Draw();
  // Feeds the keys of `keys` and draws after each until the edit ends, then
  // hides the cursor; answers the exit key. A field that is only shown reads
  // no key.
  KeyCode Run(Keyboard& keys);

  bool Changed() const { return text_ != entryText_; }
  const std::string& Text() const { return text_; }
  // Text position (from 1) where the next character goes.
  int Cursor() const { return cursor_; }
  int LastPosition() const { return lastPosition_; }
  // Text position shown in the window's first cell.
  int FirstShown() const { return firstShown_; }
  bool FirstKey() const { return firstKey_; }
  // The next character stored at the last position sounds the alert.
  bool EndWarned() const { return endWarned_; }

 private:
  int Length() const { return static_cast<int>(text_.size()); }
  int EndPosition() const;
  void Refuse();
  void HandleKey(KeyCode key);
  void TypeCharacter(int code);
  void TypeKey(KeyCode key);
  void ShowUnstorable(char32_t ch);

  FieldSurroundings around_;
  FieldSpec spec_;
  std::string& text_;
  std::string entryText_;
  bool displayOnly_ = false;
  bool keepText_ = false;

  int cursor_ = 1;
  int lastPosition_ = 1;
  int firstShown_ = 1;
  bool firstKey_ = true;
  bool endWarned_ = false;
  bool drawn_ = false;
  std::string lastDrawn_;
  RowNotice notice_;  // which character could not be stored, until the next key
};

// Edits `text` with the keys read from `keys` until one of the field's exit
// keys (or, for a field that is only shown, just draws it); the cursor is
// hidden at return.
FieldAnswer EditField(Keyboard& keys, const FieldSurroundings& around, const FieldSpec& field, std::string text);

}  // namespace kwz
