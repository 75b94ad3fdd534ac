/*
 * Reads what the user types, as single keys or as an edited line echoed on the screen.
 * ReadLineOrEscape does the editing for every line entry; the entry functions write their prompt,
 * get the line from it, and pass the line to FirstItem or TextItem or return it whole.
 */
#include "kernel/console_entry.h"

#include <optional>

#include "kernel/number_text.h"
#include "kernel/screen_toolkit.h"
#include "platform/base/cp437.h"
#include "platform/base/failure_words.h"
#include "platform/base/keyboard.h"
#include "platform/base/screen.h"

namespace kwz {

char ReadKeyChar(Keyboard& keys) {
  KeyCode key = keys.WaitKey();
  if (IsExtendedKey(key)) return '\0';
  return UpperAscii(static_cast<char>(key));
}

char AskYesNo(Keyboard& keys, Bell& bell) {
  for (;;) {
    char k = ReadKeyChar(keys);
    if (k == 'Y' || k == 'N') return k;
    Alert(bell);
  }
}

void WaitAnyKey(Keyboard& keys) { keys.WaitKey(); }

void WaitForSpace(Keyboard& keys, Bell& bell) {
  bool valid = true;
  for (;;) {
    if (!valid) Alert(bell);
    valid = ReadKeyChar(keys) == ' ';
    if (valid) return;
  }
}

namespace {

// The typed line, or nothing when `escapeLeaves` and the teacher pressed Esc.
std::optional<std::string> ReadLineOrEscape(Context& c, bool escapeLeaves, CodePage page) {
  Screen& s = c.screen;
  // Both ways out of the loop put this back.
  const bool wasVisible = s.CursorVisible();
  s.SetCursorVisible(true);
  std::string line;
  RowNotice notice;  // which character could not be stored, until the next key
  for (;;) {
    KeyCode key = c.keyboard.WaitKey();
    notice.Clear(s);
    if (key == KEY_ENTER) break;
    if (key == KEY_ESC && escapeLeaves) {
      s.NewLine();
      s.SetCursorVisible(wasVisible);
      return std::nullopt;
    }
    if (key == KEY_BACKSPACE) {
      // Nothing typed is left, so the prompt before the line is not erased.
      if (line.empty()) continue;
      line.pop_back();
      int row = s.Row();
      // With a wrap pending the last character stands in the final column and the cursor has not
      // moved past it; otherwise the character is one column to the left.
      int column = s.WrapPending() ? kScreenColumns : s.Column() - 1;
      // From column 1 the result is 0: the character is at the end of the row above. On row 1
      // there is no row above, so only the stored line gets shorter.
      if (column < 1) {
        if (row == 1) continue;
        --row;
        column = kScreenColumns;
      }
      s.Locate(row, column);
      s.Write(" ");
      s.Locate(row, column);
      continue;
    }
    // A character goes in as the line's page has it (a look-alike CP437 has,
    // beta for the sharp s, as it), or is named.
    const int code = TypedByteInPage(key, page);
    if (code < 0) {
      // A key that stands for no character is passed over silently.
      if (TypedCharacter(key) != 0) {
        // The notice takes the last row, or the one above it when the typing itself is on the last
        // row.
        const int row = s.Row() == kScreenRows ? kScreenRows - 1 : kScreenRows;
        notice.ShowUtf8(s, row, UnstorableCharacterNotice(TypedCharacter(key), page));
        Alert(c.bell);
      }
      continue;
    }
    key = code;
    if (line.size() >= kMaxEntryLength) {
      Alert(c.bell);
      continue;
    }
    char ch = static_cast<char>(key);
    line += ch;
    s.Write(std::string_view(&ch, 1), page);
  }
  s.NewLine();
  s.SetCursorVisible(wasVisible);
  return line;
}

}  // namespace

// Nothing is returned only when escapeLeaves is set, so there is a value to dereference here.
std::string ReadTypedLine(Context& c) { return *ReadLineOrEscape(c, false, CodePage::Cp437); }

std::string FirstItem(std::string_view line) {
  std::size_t i = line.find_first_not_of(' ');
  if (i == std::string_view::npos) return "";
  line.remove_prefix(i);
  if (line.front() == '"') {
    line.remove_prefix(1);
    // Without a closing quote find gives npos, and substr then takes the rest of the line.
    return std::string(line.substr(0, line.find('"')));
  }
  // Blanks before the comma stay: B1 , X gives B1 with one blank after it.
  return std::string(line.substr(0, line.find(',')));
}

std::string TextItem(std::string_view line) {
  std::size_t i = line.find_first_not_of(' ');
  if (i == std::string_view::npos) return "";
  line.remove_prefix(i);
  if (line.front() == '"') return FirstItem(line);
  return std::string(line);
}

std::string WithoutOuterBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') + 1 - first));
}

std::string ItemEntry(Context& c, std::string_view prompt) {
  c.screen.Write(prompt);
  c.screen.Write("? ");
  return FirstItem(ReadTypedLine(c));
}

std::string TextEntry(Context& c, std::string_view prompt, CodePage page) {
  c.screen.Write(prompt);
  c.screen.Write("? ");
  return TextItem(*ReadLineOrEscape(c, false, page));
}

std::optional<std::string> TextEntryOrEscape(Context& c, std::string_view prompt) {
  c.screen.Write(prompt);
  c.screen.Write("? ");
  std::optional<std::string> line = ReadLineOrEscape(c, true, CodePage::Cp437);
  if (!line) return std::nullopt;
  return TextItem(*line);
}

int NumericItemEntry(Context& c, std::string_view prompt) {
  return ToWholeNumber(NumberAtStart(ItemEntry(c, prompt)));
}

std::string LineEntry(Context& c, std::string_view prompt) {
  c.screen.Write(prompt);
  return ReadTypedLine(c);
}

}  // namespace kwz
