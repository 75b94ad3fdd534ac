// The field editor fed random keys over a random field set-up on a screen
// full of other cells. Every time the field asks for a key it must have kept
// to its window: no cell outside the window has changed, the text is no
// longer than its maximum length, the window shows that text from some
// position on, and the cursor stands in the window. F10 is always an exit
// key and ends the edit once the keys run out.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_rule.h"
#include "input/field_editor.h"
#include "platform/base/keyboard.h"
#include "platform/base/screen.h"
#include "support/test_rig.h"

namespace {

using kwz::KeyCode;

// The keys the field has a use for, so that a random stream edits often.
constexpr KeyCode kEditingKeys[] = {
    kwz::KEY_LEFT, kwz::KEY_RIGHT, kwz::KEY_HOME, kwz::KEY_END, kwz::KEY_TAB, kwz::KEY_SHIFT_TAB,
    kwz::KEY_BACKSPACE, kwz::KEY_DELETE, kwz::KEY_INSERT, kwz::KEY_CLEAR,
    kwz::KEY_ENTER, kwz::KEY_ESC, kwz::KEY_UP, kwz::KEY_DOWN, kwz::KEY_F1, kwz::KEY_UNKNOWN};
constexpr KeyCode kLastKey = kwz::KEY_F10;

struct Field {
  int maxLength = 1;
  int width = 1;
  int row = 1;
  int column = 1;
  int attribute = 0;
  int flags = 0;
  bool displayOnly = false;
  std::string allowed;
  std::string exitKeys;
  std::string text;
};

// Hands out the scripted keys and, each time, checks what the field has
// done to the screen so far.
class CheckingKeyboard : public kwz::Keyboard {
 public:
  CheckingKeyboard(const kwz::Screen& screen, const Field& field, const std::string& text,
                   std::vector<KeyCode> keys)
      : screen_(screen), field_(field), text_(text), keys_(std::move(keys)), before_(screen.Cells()) {}

  KeyCode PollKey() override { return Next(true); }
  KeyCode WaitKey() override { return Next(false); }
  int Asked() const { return asked_; }
  KeyCode LastHandedOut() const { return lastHandedOut_; }

  // While the field waits for a key its cursor is in the window; once the
  // edit is over it is hidden.
  void CheckScreen(bool editing) const {
    Check(static_cast<int>(text_.size()) <= field_.maxLength);
    const auto& cells = screen_.Cells();
    const std::size_t first = static_cast<std::size_t>((field_.row - 1) * kwz::kScreenColumns + field_.column - 1);
    const std::size_t end = first + static_cast<std::size_t>(field_.width);
    // While the field names a character it could not store, the row of the
    // words (25, or 24 for a field on row 25) is theirs; it is back as it was
    // at the next key and when the edit is over.
    std::array<kwz::Cell, kwz::kScreenCells> expected = before_;
    if (editing && noticeUp_) {
      const int row = field_.row == kwz::kScreenRows ? kwz::kScreenRows - 1 : kwz::kScreenRows;
      const std::size_t from = static_cast<std::size_t>((row - 1) * kwz::kScreenColumns);
      std::copy(cells.begin() + static_cast<std::ptrdiff_t>(from),
                cells.begin() + static_cast<std::ptrdiff_t>(from + kwz::kScreenColumns), expected.begin() + static_cast<std::ptrdiff_t>(from));
    }
    Check(std::equal(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(first), expected.begin()));
    Check(std::equal(cells.begin() + static_cast<std::ptrdiff_t>(end), cells.end(), expected.begin() + static_cast<std::ptrdiff_t>(end)));
    // The window is drawn by the time the field asks for a second key, and
    // always when it returns.
    if (editing && asked_ == 0) return;
    std::string window;
    for (std::size_t i = first; i < end; ++i) {
      Check(cells[i].attribute == static_cast<std::uint8_t>(field_.attribute));
      window += static_cast<char>(cells[i].character);
    }
    if (!editing) {
      Check(ShowsText(window, -1));
      return;
    }
    Check(screen_.CursorShown() && screen_.Row() == field_.row);
    const int offset = screen_.Column() - field_.column;
    Check(offset >= 0 && offset < field_.width);
    Check(ShowsText(window, offset));
  }

 private:
  int LastPosition() const {
    const bool pastEnd = !field_.displayOnly && (field_.flags & kwz::FIELD_CURSOR_PAST_END) != 0;
    return field_.maxLength + (pastEnd ? 1 : 0);
  }

  // True when the window shows the text from some position on, with the
  // cursor (`offset` cells into the window; -1 when it is hidden) on a
  // position the text allows: no gap after the text, not past the last
  // position.
  bool ShowsText(const std::string& window, int offset) const {
    const int length = static_cast<int>(text_.size());
    for (std::size_t from = 0; from <= text_.size(); ++from) {
      const int cursor = static_cast<int>(from) + 1 + offset;
      if (offset >= 0 && (cursor > length + 1 || cursor > LastPosition())) continue;
      if (Shows(window, from)) return true;
    }
    return false;
  }

  // The window holds the text from `from` (counted from 0) on, filled up with blanks.
  bool Shows(const std::string& window, std::size_t from) const {
    for (std::size_t k = 0; k < window.size(); ++k) {
      const char expected = from + k < text_.size() ? text_[from + k] : ' ';
      if (window[k] != expected) return false;
    }
    return true;
  }

  KeyCode Next(bool poll) {
    CheckScreen(true);
    ++asked_;
    while (next_ < keys_.size()) {
      const KeyCode key = keys_[next_++];
      if (key != kwz::KEY_NONE) noticeUp_ = kwz::IsUnstorableKey(key);
      if (key != kwz::KEY_NONE || poll) return lastHandedOut_ = key;  // a wait never returns "no key"
    }
    noticeUp_ = false;
    return lastHandedOut_ = kLastKey;
  }

  const kwz::Screen& screen_;
  const Field& field_;
  const std::string& text_;
  std::vector<KeyCode> keys_;
  std::size_t next_ = 0;
  int asked_ = 0;
  KeyCode lastHandedOut_ = kwz::KEY_NONE;
  bool noticeUp_ = false;  // the last key handed out was a character CP437 lacks
  const std::array<kwz::Cell, kwz::kScreenCells> before_;
};

KeyCode TakeKey(FuzzedDataProvider& in) {
  const std::uint8_t kind = in.ConsumeIntegral<std::uint8_t>();
  if (kind < 0x60) return in.ConsumeIntegralInRange<KeyCode>(32, 126);                   // plain text
  if (kind < 0xA0) return in.PickValueInArray(kEditingKeys);                             // named keys
  if (kind < 0xD0) return in.ConsumeIntegralInRange<KeyCode>(1, 254);                    // any character
  if (kind < 0xE0) return kwz::UnstorableKey(in.ConsumeIntegralInRange<char32_t>(0x80, 0x10FFFF));  // not in CP437 (mostly)
  if (kind < 0xF0) {
    // Any extended key but Alt-H, which opens the help over the whole screen
    // (and puts it back) before the field sees a key; its tests are its own.
    const KeyCode key = kwz::EXTENDED_BASE + in.ConsumeIntegralInRange<int>(1, 254);
    return key == kwz::KEY_ALT_H ? key + 1 : key;
  }
  return kwz::KEY_NONE;
}

Field TakeField(FuzzedDataProvider& in) {
  Field f;
  f.maxLength = in.ConsumeIntegralInRange<int>(1, 100);
  f.width = in.ConsumeIntegralInRange<int>(1, kwz::kScreenColumns);
  f.row = in.ConsumeIntegralInRange<int>(1, kwz::kScreenRows);
  f.column = in.ConsumeIntegralInRange<int>(1, kwz::kScreenColumns - f.width + 1);
  f.attribute = in.ConsumeIntegral<std::uint8_t>();
  constexpr int kFlags[] = {0, kwz::FIELD_KEEP_TEXT, kwz::FIELD_CURSOR_PAST_END,
                            kwz::FIELD_KEEP_TEXT + kwz::FIELD_CURSOR_PAST_END};
  f.flags = in.PickValueInArray(kFlags);
  f.displayOnly = in.ConsumeIntegralInRange<int>(0, 4) == 0;
  f.allowed = in.ConsumeRandomLengthString(16);
  f.exitKeys = in.ConsumeRandomLengthString(8) + kwz::ExitKeyList({kLastKey});
  f.text = in.ConsumeRandomLengthString(120);
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const Field field = TakeField(in);
  const bool overwrite = in.ConsumeBool();
  const bool colour = in.ConsumeBool();
  std::vector<KeyCode> keys;
  while (in.remaining_bytes() > 0) keys.push_back(TakeKey(in));

  kwz::Screen screen;
  for (int i = 0; i < kwz::kScreenCells; ++i)
    screen.PutCell(i, static_cast<std::uint8_t>(i * 7 + 1), static_cast<std::uint8_t>(i * 13 + 5));
  std::string text = field.text;
  CheckingKeyboard keyboard(screen, field, text, std::move(keys));
  kwz::test::CountingBell bell;
  kwz::FieldInputState input;
  input.overwriteMode = overwrite;

  const kwz::FieldSpec spec{.row = field.row,
                            .column = field.column,
                            .width = field.width,
                            .maxLength = field.maxLength,
                            .allowed = field.allowed,
                            .exitKeys = field.exitKeys,
                            .fieldAttribute = field.attribute,
                            .flags = field.flags,
                            .displayOnly = field.displayOnly};
  // The edit EditField runs, over the text the keyboard watches.
  kwz::FieldEditor editor(kwz::FieldSurroundings{screen, bell, input, colour}, spec, text);
  const KeyCode exitKey = editor.Run(keyboard);
  const bool changed = editor.Changed();

  keyboard.CheckScreen(false);
  const std::string entry = field.text.substr(0, static_cast<std::size_t>(field.maxLength));
  Check(changed == (text != entry));
  Check(!screen.CursorShown());
  // A display-only call draws and returns: it reads no key and sounds nothing.
  if (field.displayOnly) {
    Check(text == entry && exitKey == kwz::KEY_ENTER && keyboard.Asked() == 0 && bell.rings == 0);
  } else {
    // The edit ends on the key that ended it: none is read after it.
    Check(exitKey != kwz::KEY_NONE && exitKey == keyboard.LastHandedOut());
  }
  return 0;
}
