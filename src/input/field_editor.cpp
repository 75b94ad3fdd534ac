#include "input/field_editor.h"

#include <algorithm>
#include <utility>

#include "kernel/screen_toolkit.h"
#include "input/field_editor_internal.h"
#include "input/screen_cells.h"

namespace kwz {
namespace {

internal::FieldObserver& Observer() {
  static internal::FieldObserver observer;
  return observer;
}

// The state of one EditField call.
struct FieldRun {
  int maxLength = 1;
  int width = 1;
  std::string_view allowed;
  int row = 1;
  int column = 1;
  int attribute = 0;
  std::string_view exitKeys;
  bool displayOnly = false;
  bool keepText = false;
  std::string* text = nullptr;

  int cursor = 1;
  int lastPosition = 1;
  int firstShown = 1;
  bool firstKey = true;
  bool endWarned = false;
  bool drawn = false;
  std::string lastDrawn;
  KeyCode exitKey = 0;
};

int Length(const FieldRun& f) { return static_cast<int>(f.text->size()); }

// Where the cursor goes at entry and on End: after the last non-space
// character, or on it when the field is full without room after it.
int EndPosition(const FieldRun& f) {
  const std::size_t last = f.text->find_last_not_of(' ');
  const int p = last == std::string::npos ? 0 : static_cast<int>(last) + 1;
  return p < f.lastPosition ? p + 1 : p;
}

bool IsExitKey(std::string_view exitKeys, KeyCode key) {
  if (IsExtendedKey(key)) {
    const char scan = static_cast<char>(key - EXTENDED_BASE);
    for (std::size_t i = 0; i + 1 < exitKeys.size(); ++i)
      if (exitKeys[i] == '\0' && exitKeys[i + 1] == scan) return true;
    return false;
  }
  // KEY_NONE is never an exit key: the edit must not end merely because the
  // teacher has not typed yet.
  if (key <= 0 || key >= KEY_NONE) return false;
  const std::size_t at = exitKeys.find(static_cast<char>(key));
  if (at == std::string_view::npos) return false;
  // A scan-code byte of an extended entry is not a typed character.
  return at == 0 || exitKeys[at - 1] != '\0';
}

// The other-case form of a letter; every other code is its own.
int OtherCase(int code) {
  if (code >= 'a' && code <= 'z') return code - 32;
  if (code >= 'A' && code <= 'Z') return code + 32;
  return code;
}

bool Accepted(std::string_view allowed, int code) {
  if (allowed.empty()) return true;
  return allowed.find(static_cast<char>(code)) != std::string_view::npos ||
         allowed.find(static_cast<char>(OtherCase(code))) != std::string_view::npos;
}

void Refuse(Context& c) { Alert(c); }

void TypeCharacter(Context& c, FieldRun& f, int code) {
  std::string& text = *f.text;
  const int length = Length(f);
  if (!f.firstKey) {
    const bool room = f.cursor <= f.maxLength &&
                      (c.field.overwriteMode || length < f.maxLength || (!text.empty() && text.back() == ' '));
    if (!room) return Refuse(c);
  }
  if (!Accepted(f.allowed, code)) return Refuse(c);

  if (f.firstKey && !f.keepText) {
    text.clear();
    f.cursor = 1;
    f.firstShown = 1;
  }
  f.firstKey = false;

  const std::size_t at = static_cast<std::size_t>(f.cursor - 1);
  std::string stored = text.substr(0, at);
  stored += static_cast<char>(code);
  if (!c.field.overwriteMode) {
    stored += text.substr(at);
  } else if (at + 1 < text.size()) {
    stored += text.substr(at + 1);
  }
  if (static_cast<int>(stored.size()) > f.maxLength) stored.resize(static_cast<std::size_t>(f.maxLength));
  text = std::move(stored);

  if (f.cursor < f.lastPosition) {
    ++f.cursor;
  } else if (f.endWarned) {
    Alert(c);  // stored all the same: the warning is that the field is full
  } else {
    f.endWarned = true;
  }
}

void HandleKey(Context& c, FieldRun& f, KeyCode key) {
  std::string& text = *f.text;
  const int length = Length(f);
  if (f.exitKey != 0) {
    f.firstKey = false;
    return;
  }
  switch (key) {
    case KEY_INSERT:
      c.field.overwriteMode = !c.field.overwriteMode;
      break;
    case KEY_LEFT:
      if (f.cursor <= 1) return Refuse(c);
      --f.cursor;
      break;
    case KEY_SHIFT_TAB:
      if (f.cursor > 1) f.cursor = std::max(f.cursor - 5, 1);
      break;
    case KEY_RIGHT:
      if (!(f.cursor <= length && f.cursor < f.lastPosition)) return Refuse(c);
      ++f.cursor;
      break;
    case KEY_TAB:
      if (f.cursor <= length && f.cursor < f.lastPosition)
        f.cursor = std::min({f.cursor + 5, length + 1, f.lastPosition});
      break;
    case KEY_BACKSPACE:
      if (f.cursor <= 1) return Refuse(c);
      --f.cursor;
      text.erase(static_cast<std::size_t>(f.cursor - 1), 1);
      if (f.firstShown > 1) --f.firstShown;
      break;
    case KEY_DELETE:
      if (f.cursor <= length) text.erase(static_cast<std::size_t>(f.cursor - 1), 1);
      if (f.cursor == f.lastPosition) f.endWarned = false;
      break;
    case KEY_CLEAR:
      text.clear();
      f.cursor = 1;
      break;
    case KEY_HOME:
      f.cursor = 1;
      break;
    case KEY_END:
      f.cursor = EndPosition(f);
      break;
    default:
      if (key >= 32 && key <= 254) return TypeCharacter(c, f, key);  // sets firstKey itself
      return Refuse(c);
  }
  f.firstKey = false;
}

void Redraw(Context& c, FieldRun& f) {
  while (f.cursor - f.firstShown + 1 > f.width) ++f.firstShown;
  while (f.cursor < f.firstShown) --f.firstShown;

  // Insert mode shows an underline, overwrite mode a block.
  const int lastScanLine = c.display.colourDisplay ? 7 : 13;
  const int firstScanLine = c.field.overwriteMode ? 0 : lastScanLine - 1;
  PlaceCursor(c, f.row, f.column + f.cursor - f.firstShown, 1, firstScanLine, lastScanLine);

  std::string window;
  const std::size_t from = static_cast<std::size_t>(f.firstShown - 1);
  if (from < f.text->size()) window = f.text->substr(from, static_cast<std::size_t>(f.width));
  window.resize(static_cast<std::size_t>(f.width), ' ');
  // Only a changed window is rewritten; otherwise the cursor alone moves.
  if (!f.drawn || window != f.lastDrawn) {
    DrawCells(c, f.row, f.column, 1, f.width, window,
              std::string(static_cast<std::size_t>(f.width), static_cast<char>(f.attribute)));
    f.lastDrawn = std::move(window);
    f.drawn = true;
  }
}

void Report(const FieldRun& f, KeyCode key) {
  const internal::FieldObserver& observer = Observer();
  if (observer)
    observer({key, *f.text, f.cursor, f.lastPosition, f.firstShown, f.firstKey, f.endWarned});
}

}  // namespace

namespace internal {
void SetFieldObserver(FieldObserver observer) { Observer() = std::move(observer); }
}  // namespace internal

std::string ExitKeyList(std::initializer_list<KeyCode> keys) {
  std::string list;
  for (KeyCode key : keys) {
    if (IsExtendedKey(key)) {
      list += '\0';
      list += static_cast<char>(key - EXTENDED_BASE);
    } else {
      list += static_cast<char>(key);
    }
  }
  return list;
}

void EditField(Context& c, int maxLength, int width, std::string_view allowed, int row, int column,
               int attribute, std::string_view exitKeys, int flags, std::string& text, bool& changed,
               KeyCode& exitKey) {
  FieldRun f;
  f.maxLength = std::max(maxLength, 1);
  f.width = std::max(width, 1);
  f.allowed = allowed;
  f.row = row;
  f.column = column;
  f.attribute = attribute;
  f.exitKeys = exitKeys;
  f.displayOnly = flags == FIELD_DISPLAY_ONLY;
  f.keepText = !f.displayOnly && (flags & FIELD_KEEP_TEXT) != 0;
  f.text = &text;

  f.lastPosition = f.maxLength;
  if (!f.displayOnly && (flags & FIELD_CURSOR_PAST_END) != 0) f.lastPosition = f.maxLength + 1;
  if (static_cast<int>(text.size()) > f.maxLength) text.resize(static_cast<std::size_t>(f.maxLength));
  const std::string entryText = text;
  f.cursor = EndPosition(f);
  f.firstShown = f.cursor <= f.width ? 1 : f.cursor - f.width + 1;
  f.endWarned = f.cursor <= f.maxLength;

  while (f.exitKey == 0) {
    KeyCode key = KEY_NONE;
    if (f.displayOnly) {
      key = KEY_ENTER;
      f.exitKey = KEY_ENTER;
    } else {
      key = PollKey(c);
      // Once the window is up there is nothing to do until a key comes: wait
      // for it rather than poll.
      if (key == KEY_NONE && f.drawn) key = WaitForKey(c);
      if (key != KEY_NONE && IsExitKey(f.exitKeys, key)) f.exitKey = key;
    }
    if (f.cursor < f.lastPosition) f.endWarned = false;
    const bool pressed = key != KEY_NONE;
    if (pressed) HandleKey(c, f, key);
    if (pressed || !f.drawn) {
      Redraw(c, f);
      Report(f, key);
    }
  }

  changed = text != entryText;
  exitKey = f.exitKey;
  PlaceCursor(c, -1, -1, 0, -1, -1);
}

}  // namespace kwz
