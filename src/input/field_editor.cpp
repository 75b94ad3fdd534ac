#include "input/field_editor.h"

#include <algorithm>
#include <utility>

#include "input/screen_cells.h"
#include "kernel/screen_toolkit.h"
#include "platform/base/cp437.h"
#include "platform/base/failure_words.h"
#include "platform/base/terminal_signals.h"

namespace kwz {
namespace {

bool IsExitKey(std::string_view exitKeys, KeyCode key) {
  if (IsUnstorableKey(key)) return false;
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

}  // namespace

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

FieldEditor::FieldEditor(const FieldSurroundings& around, const FieldSpec& spec, std::string& text)
    : around_(around), spec_(spec), text_(text) {
  spec_.maxLength = std::max(spec_.maxLength, 1);
  spec_.width = std::max(spec_.width, 1);
  displayOnly_ = spec_.displayOnly;
  keepText_ = !displayOnly_ && (spec_.flags & FIELD_KEEP_TEXT) != 0;

  lastPosition_ = spec_.maxLength;
  if (!displayOnly_ && (spec_.flags & FIELD_CURSOR_PAST_END) != 0) lastPosition_ = spec_.maxLength + 1;
  if (Length() > spec_.maxLength) text_.resize(static_cast<std::size_t>(spec_.maxLength));
  entryText_ = text_;
  cursor_ = EndPosition();
  firstShown_ = cursor_ <= spec_.width ? 1 : cursor_ - spec_.width + 1;
  endWarned_ = cursor_ <= spec_.maxLength;
}

// Where the cursor goes at entry and on End: after the last non-space
// character, or on it when the field is full without room after it.
int FieldEditor::EndPosition() const {
  const std::size_t last = text_.find_last_not_of(' ');
  const int p = last == std::string::npos ? 0 : static_cast<int>(last) + 1;
  return p < lastPosition_ ? p + 1 : p;
}

void FieldEditor::Refuse() { Alert(around_.bell); }

KeyCode FieldEditor::Feed(KeyCode key) {
  if (key != KEY_NONE) notice_.Clear(around_.screen);
  KeyCode exitKey = kGoOn;
  if (displayOnly_) {
    key = KEY_ENTER;
    exitKey = KEY_ENTER;
  } else if (key != KEY_NONE && IsExitKey(spec_.exitKeys, key)) {
    exitKey = key;
  }
  if (cursor_ < lastPosition_) endWarned_ = false;
  if (exitKey != kGoOn) {
    firstKey_ = false;  // the exit key itself neither moves the cursor nor changes the text
  } else if (key != KEY_NONE) {
    HandleKey(key);
  }
  return exitKey;
}

void FieldEditor::HandleKey(KeyCode key) {
  const int length = Length();
  switch (key) {
    case KEY_INSERT:
      around_.input.overwriteMode = !around_.input.overwriteMode;
      break;
    case KEY_LEFT:
      if (cursor_ <= 1) return Refuse();
      --cursor_;
      break;
    case KEY_SHIFT_TAB:
      if (cursor_ > 1) cursor_ = std::max(cursor_ - 5, 1);
      break;
    case KEY_RIGHT:
      if (!(cursor_ <= length && cursor_ < lastPosition_)) return Refuse();
      ++cursor_;
      break;
    case KEY_TAB:
      if (cursor_ <= length && cursor_ < lastPosition_) cursor_ = std::min({cursor_ + 5, length + 1, lastPosition_});
      break;
    case KEY_BACKSPACE:
      if (cursor_ <= 1) return Refuse();
      --cursor_;
      text_.erase(static_cast<std::size_t>(cursor_ - 1), 1);
      if (firstShown_ > 1) --firstShown_;
      break;
    case KEY_DELETE:
      if (cursor_ <= length) text_.erase(static_cast<std::size_t>(cursor_ - 1), 1);
      if (cursor_ == lastPosition_) endWarned_ = false;
      break;
    case KEY_CLEAR:
      text_.clear();
      cursor_ = 1;
      break;
    case KEY_HOME:
      cursor_ = 1;
      break;
    case KEY_END:
      cursor_ = EndPosition();
      break;
    default:
      if ((key >= 32 && key <= 254) || IsUnstorableKey(key)) return TypeKey(key);  // sets firstKey itself
      return Refuse();
  }
  firstKey_ = false;
}

// A typed character (its CP437 code, or the character itself when CP437
// lacks it) goes in as the field's code page has it, or is named and refused.
void FieldEditor::TypeKey(KeyCode key) {
  const int code = TypedByteInPage(key, spec_.codePage);
  if (code >= 0) return TypeCharacter(code);
  ShowUnstorable(TypedCharacter(key));
  Refuse();
}

// Which character it was, on row 25 (row 24 for a field on row 25) until the next key.
void FieldEditor::ShowUnstorable(char32_t ch) {
  notice_.ShowUtf8(around_.screen, spec_.row == kScreenRows ? kScreenRows - 1 : kScreenRows,
                   UnstorableCharacterNotice(ch, spec_.codePage));
}

void FieldEditor::TypeCharacter(int code) {
  const int length = Length();
  const bool overwrite = around_.input.overwriteMode;
  if (!firstKey_) {
    const bool room = cursor_ <= spec_.maxLength &&
                      (overwrite || length < spec_.maxLength || (!text_.empty() && text_.back() == ' '));
    if (!room) return Refuse();
  }
  if (!Accepted(spec_.allowed, code)) return Refuse();

  if (firstKey_ && !keepText_) {
    text_.clear();
    cursor_ = 1;
    firstShown_ = 1;
  }
  firstKey_ = false;

  const std::size_t at = static_cast<std::size_t>(cursor_ - 1);
  std::string stored = text_.substr(0, at);
  stored += static_cast<char>(code);
  if (!overwrite) {
    stored += text_.substr(at);
  } else if (at + 1 < text_.size()) {
    stored += text_.substr(at + 1);
  }
  if (static_cast<int>(stored.size()) > spec_.maxLength) stored.resize(static_cast<std::size_t>(spec_.maxLength));
  text_ = std::move(stored);

  if (cursor_ < lastPosition_) {
    ++cursor_;
  } else if (endWarned_) {
    Alert(around_.bell);  // stored all the same: the warning is that the field is full
  } else {
    endWarned_ = true;
  }
}

void FieldEditor::Draw() {
  while (cursor_ - firstShown_ + 1 > spec_.width) ++firstShown_;
  while (cursor_ < firstShown_) --firstShown_;

  // Insert mode shows an underline, overwrite mode a block.
  const int lastScanLine = around_.colourDisplay ? 7 : 13;
  const int firstScanLine = around_.input.overwriteMode ? 0 : lastScanLine - 1;
  PlaceCursor(around_.screen, around_.input.cursor, spec_.row, spec_.column + cursor_ - firstShown_, 1,
              firstScanLine, lastScanLine);

  std::string window;
  const std::size_t from = static_cast<std::size_t>(firstShown_ - 1);
  if (from < text_.size()) window = text_.substr(from, static_cast<std::size_t>(spec_.width));
  window.resize(static_cast<std::size_t>(spec_.width), ' ');
  // Only a changed window is rewritten; otherwise the cursor alone moves.
  if (!drawn_ || window != lastDrawn_) {
    DrawCells(around_.screen, spec_.row, spec_.column, 1, spec_.width, window,
              std::string(static_cast<std::size_t>(spec_.width), static_cast<char>(spec_.fieldAttribute)),
              spec_.codePage);
    lastDrawn_ = std::move(window);
    drawn_ = true;
  }
}

KeyCode FieldEditor::Run(Keyboard& keys) {
  KeyCode end = kGoOn;
  while (end == kGoOn) {
    KeyCode key = KEY_ENTER;
    if (!displayOnly_) {
      key = PollKey(keys);
      // Once the window is up there is nothing to do until a key comes: wait
      // for it rather than poll.
      if (key == KEY_NONE && drawn_) key = WaitForKey(keys);
    }
    end = Feed(key);
    Draw();
  }
  notice_.Clear(around_.screen);
  PlaceCursor(around_.screen, around_.input.cursor, -1, -1, 0, -1, -1);
  return end;
}

FieldAnswer EditField(Keyboard& keys, const FieldSurroundings& around, const FieldSpec& field, std::string text) {
  FieldEditor editor(around, field, text);
  KeyCode end = KEY_NONE;
  int stopSignal = 0;
  try {
    end = editor.Run(keys);
  } catch (const TerminalStop& stop) {
    // The wait for a key was cut short: the edit ends here, as if by a key.
    if ((field.flags & FIELD_STOP_ENDS_EDIT) == 0) throw;
    end = KEY_STOP;
    stopSignal = stop.signalNumber;
  }
  const bool changed = editor.Changed();
  return FieldAnswer{.text = std::move(text), .changed = changed, .exitKey = end, .stopSignal = stopSignal};
}

}  // namespace kwz
